#pragma once
// _INPUTSTATE: the game's snapshot of the mouse and of 113 keys, polled once
// a frame and asked by input code. Released and double-click bits show in
// exactly one poll (the input device reports each edge once).
#include <cstddef>
#include <cstdint>

#include "plugin/input.h"

// The input device's entries of the host's service table, as the record
// calls them: found through the module's binding in the game
// (input_state_host.cpp), a device over a fake system in tests.
struct InputEntries {
  _IInput* input;
  _IMouse* mouse;
  _IKeyboard* keyboard;
};
InputEntries InputStateEntries();

inline constexpr int kInputKeyCount = 113;

// Input codes: 0-112 a key slot, then the buttons and the wheel.
inline constexpr int kInputRightButton = 113;
inline constexpr int kInputLeftButton = 114;
inline constexpr int kInputMiddleButton = 115;
inline constexpr int kInputWheelUp = 116;    // a turn away from the user
inline constexpr int kInputWheelDown = 117;

// Key slots the game names.
inline constexpr int kInputTab = 1;
inline constexpr int kInputEnter = 3;
inline constexpr int kInputCtrl = 5;
inline constexpr int kInputEsc = 10;
inline constexpr int kInputSpace = 11;
inline constexpr int kInputPageUp = 12;
inline constexpr int kInputPageDown = 13;
inline constexpr int kInputEnd = 14;
inline constexpr int kInputHome = 15;
inline constexpr int kInputLeft = 16;
inline constexpr int kInputUp = 17;
inline constexpr int kInputRight = 18;
inline constexpr int kInputDown = 19;
inline constexpr int kInputF12 = 89;

// The virtual key of each slot.
extern const uint8_t kInputKeys[kInputKeyCount];

class _INPUTSTATE {
 public:
  _INPUTSTATE();  // writes the key column and resets the device

  int Poll();   // 1
  int Reset();  // 1 when the device reset, else 0; every state reads 0
  int IsDown(int code) const;
  int WasReleased(int code) const;
  int WasDoubleClicked(int code) const;  // buttons only
  int IsWheel(int code) const;           // 1 / 0
  int GetPosition(int* x, int* y) const;  // 1

  // Each 1 when the device answered 0.
  int Enable(int on);
  int ClipCursor(int on);
  int SetPosition(int x, int y);

  MouseState mouse;                // bytes 0-15 as _IMouse::GetState fills them
  KeyPair keys[kInputKeyCount];    // filled in place by _IKeyboard::GetKeys
  uint8_t spare[2];

 private:
  uint8_t State(int code) const;   // 0 for codes that are no key or button
};
static_assert(sizeof(_INPUTSTATE) == 244);
static_assert(offsetof(_INPUTSTATE, mouse) == 0);
static_assert(offsetof(_INPUTSTATE, keys) == 16);
static_assert(offsetof(_INPUTSTATE, spare) == 242);
