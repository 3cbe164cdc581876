#pragma once
// The input device's interfaces (service table 0x28, 0x2C, 0x30; device root
// +0, +4, +8) and the records they fill. Slots in table order; slot 0 of
// _IInput and _IMouse is the destructor, declared as an ordinary member.
#include <cstddef>
#include <cstdint>

#include "plugin/device_slots.h"

// Bits of a key or button state byte.
inline constexpr uint8_t kKeyDown = 0x80;
inline constexpr uint8_t kKeyReleased = 0x01;     // released since the last read
inline constexpr uint8_t kKeyDoubleClick = 0x02;  // buttons only, since the last read

// What _IMouse::GetState fills; the game's input record begins with it.
struct MouseState {
  int32_t x;      // client coordinates
  int32_t y;
  int32_t wheel;  // -1, 0 or +1 since the last read
  uint8_t left;
  uint8_t right;
  uint8_t middle;
  uint8_t unused;  // never written
};
static_assert(sizeof(MouseState) == 16);
static_assert(offsetof(MouseState, wheel) == 8);
static_assert(offsetof(MouseState, left) == 12);
static_assert(offsetof(MouseState, right) == 13);
static_assert(offsetof(MouseState, middle) == 14);

// One entry of the list GetKeys fills in place: the caller names the key.
struct KeyPair {
  uint8_t key;  // virtual key
  uint8_t state;
};
static_assert(sizeof(KeyPair) == 2);

class _IInput {
 public:
  virtual int Destroy() = 0;       // 0
  virtual int Reset() = 0;         // 1: keys down now read as up until pressed again
  virtual int Enable(int on) = 0;  // 2
};

class _IMouse {
 public:
  virtual int Destroy() = 0;                    // 0
  virtual int GetState(MouseState* out) = 0;    // 1: null only asks whether input is available
  virtual int SetPosition(int x, int y) = 0;    // 2: client coordinates
  virtual int ClipCursor(int on) = 0;           // 3
  virtual int HideCursor(int hide) = 0;         // 4
};

// A second interface of the device: no destructor slot.
class _IKeyboard {
 public:
  // 0: -1 input not available, -2 count 0, -3 a mouse button was asked.
  virtual int GetKeys(KeyPair* pairs, uint32_t count) = 0;
};

static_assert(SlotWordsMatch<&_IInput::Destroy, &_IInput::Reset, &_IInput::Enable>(device_slots::kInput));
static_assert(SlotWordsMatch<&_IMouse::Destroy, &_IMouse::GetState, &_IMouse::SetPosition, &_IMouse::ClipCursor,
                             &_IMouse::HideCursor>(device_slots::kMouse));
static_assert(SlotWordsMatch<&_IKeyboard::GetKeys>(device_slots::kKeyboard));
