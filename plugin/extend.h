#pragma once
// An extend module's root and its call objects.
#include <cstdarg>
#include <cstdint>

struct LayerRecord;

class _IRefExtend {
 public:
  virtual int Destroy() = 0;              // 0
  virtual int GetKey(uint32_t* out) = 0;  // 1: class in the high 16 bits
  virtual int CreateCall(void** out) = 0;  // 2
  virtual int TickAll() = 0;              // 3
};

#if defined(__i386__)
#define EXTEND_THISCALL __attribute__((thiscall))
#define EXTEND_CDECL __attribute__((cdecl))
#else
#define EXTEND_THISCALL
#define EXTEND_CDECL
#endif

// A call object's table, laid out by hand: Command (slot 4) is no member slot
// but takes the call object on the stack before the command and the va_list,
// and its caller removes all three; the other slots are ordinary member slots.
struct ExtendCallTable {
  int(EXTEND_THISCALL* Destroy)(void* call);                          // 0
  int(EXTEND_THISCALL* Release)(void* call);                          // 1
  int(EXTEND_THISCALL* AttachLayer)(void* call, LayerRecord* layer);  // 2
  int(EXTEND_THISCALL* DetachLayer)(void* call, LayerRecord* layer);  // 3
  int(EXTEND_CDECL* Command)(void* call, int command, va_list arguments);  // 4
  int(EXTEND_THISCALL* IsRunning)(void* call, int* out);              // 5
  int(EXTEND_THISCALL* Control)(void* call, uint32_t mode);           // 6: 0 start, 1 stop, 2 finish
  int(EXTEND_THISCALL* OnFrame)(void* call, LayerRecord* layer);      // 7
  int(EXTEND_THISCALL* Tick)(void* call);                             // 8
};
static_assert(sizeof(ExtendCallTable) == 9 * sizeof(void*));

// A call object as its users see it: its first word is its table.
class _IExtendCall {
 public:
  int Destroy() { return table_->Destroy(this); }
  int Release() { return table_->Release(this); }
  int AttachLayer(LayerRecord* layer) { return table_->AttachLayer(this, layer); }
  int DetachLayer(LayerRecord* layer) { return table_->DetachLayer(this, layer); }
  int Command(int command, va_list arguments) { return table_->Command(this, command, arguments); }
  int IsRunning(int* out) { return table_->IsRunning(this, out); }
  int Control(uint32_t mode) { return table_->Control(this, mode); }
  int OnFrame(LayerRecord* layer) { return table_->OnFrame(this, layer); }
  int Tick() { return table_->Tick(this); }

 protected:
  explicit _IExtendCall(const ExtendCallTable* table) : table_(table) {}

 private:
  const ExtendCallTable* table_;
};
static_assert(sizeof(_IExtendCall) == sizeof(void*));

// Base of an extend's call class CALL: the table's slots call CALL's members
// of the slots' names (Destroy, Release, AttachLayer, DetachLayer, Command,
// IsRunning, Control, OnFrame, Tick), which CALL declares as ordinary members.
template <class Call>
class ExtendCallObject : public _IExtendCall {
 protected:
  ExtendCallObject() : _IExtendCall(&kTable) {}

 private:
  static Call* Self(void* call) { return static_cast<Call*>(static_cast<_IExtendCall*>(call)); }
  static int EXTEND_THISCALL SlotDestroy(void* call) { return Self(call)->Destroy(); }
  static int EXTEND_THISCALL SlotRelease(void* call) { return Self(call)->Release(); }
  static int EXTEND_THISCALL SlotAttachLayer(void* call, LayerRecord* layer) {
    return Self(call)->AttachLayer(layer);
  }
  static int EXTEND_THISCALL SlotDetachLayer(void* call, LayerRecord* layer) {
    return Self(call)->DetachLayer(layer);
  }
  static int EXTEND_CDECL SlotCommand(void* call, int command, va_list arguments) {
    return Self(call)->Command(command, arguments);
  }
  static int EXTEND_THISCALL SlotIsRunning(void* call, int* out) { return Self(call)->IsRunning(out); }
  static int EXTEND_THISCALL SlotControl(void* call, uint32_t mode) { return Self(call)->Control(mode); }
  static int EXTEND_THISCALL SlotOnFrame(void* call, LayerRecord* layer) { return Self(call)->OnFrame(layer); }
  static int EXTEND_THISCALL SlotTick(void* call) { return Self(call)->Tick(); }

  static constexpr ExtendCallTable kTable = {&SlotDestroy,   &SlotRelease, &SlotAttachLayer,
                                             &SlotDetachLayer, &SlotCommand, &SlotIsRunning,
                                             &SlotControl,   &SlotOnFrame, &SlotTick};
};

inline constexpr uint32_t kExtendClassMask = 0xFFFF0000u;

// Extends of the transition class are ticked once per rendered frame.
inline constexpr uint32_t kExtendClassTransition = 0x10000u;
inline constexpr uint32_t kMaskExtendKey = 0x10101u;

// Control modes of a transition call object.
inline constexpr uint32_t kTransitionStart = 0;
inline constexpr uint32_t kTransitionStop = 1;    // the layer shows without mask
inline constexpr uint32_t kTransitionFinish = 2;  // every value at the target, mask kept

// Commands of the mask extend's call objects; the arguments follow the op.
inline constexpr int kMaskCommandLoad = 0;       // const char* pattern name
inline constexpr int kMaskCommandDirection = 1;  // int: not 0 appears, 0 vanishes
inline constexpr int kMaskCommandSpeed = 2;      // int: threshold increase per step
