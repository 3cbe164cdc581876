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

class _IExtendCall {
 public:
  virtual int Destroy() = 0;                                  // 0
  virtual int Release() = 0;                                  // 1
  virtual int AttachLayer(LayerRecord* layer) = 0;            // 2
  virtual int DetachLayer(LayerRecord* layer) = 0;            // 3
  virtual int Command(int command, va_list arguments) = 0;    // 4
  virtual int IsRunning(int* out) = 0;                        // 5
  virtual int Control(uint32_t mode) = 0;                     // 6: 0 start, 1 stop, 2 finish
  virtual int OnFrame(LayerRecord* layer) = 0;                // 7
  virtual int Tick() = 0;                                     // 8
};

inline constexpr uint32_t kExtendClassMask = 0xFFFF0000u;
