/*
 * Turns raw device records into answers about single input codes. Poll refreshes the stored mouse
 * and key records, and the queries read only those, so their answers stay the same until the next
 * Poll or Reset. The calls that enable input or move and clip the cursor go to the device and do
 * not change the stored records.
 */
#include "game/system/input_state.h"

#include <cstring>

// The index is the input code, so the order must stay: slot 10 holds 27, the Esc key.
const uint8_t kInputKeys[kInputKeyCount] = {
    8, 9, 12, 13, 16, 17, 18, 19, 20, 21,                                    // 0-9
    27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43, 44, 45, 46, 47,          // 10-25
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57,                                  // 26-35: digits
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77,                      // 36-61: letters
    78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,                      //
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,  // 62-77: pad
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,              // 78-101: F1-F24
    124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135,              //
    144, 145, 91, 92, 93, 160, 161, 162, 163, 164, 165,                      // 102-112
};

namespace {

InputEntries Device() { return InputStateEntries(); }

}  // namespace

// The key column is written once here; Reset and Poll rely on it staying in place.
_INPUTSTATE::_INPUTSTATE() : mouse{}, keys{}, spare{} {
  for (int slot = 0; slot < kInputKeyCount; ++slot) keys[slot].key = kInputKeys[slot];
  Device().input->Reset();
}

int _INPUTSTATE::Poll() {
  // An unavailable mouse zeroes its bytes; the answer is not needed.
  Device().mouse->GetState(&mouse);
  // Each entry carries its key in and gets its state back.
  Device().keyboard->GetKeys(keys, kInputKeyCount);
  return 1;
}

int _INPUTSTATE::Reset() {
  const int answer = Device().input->Reset();
  std::memset(&mouse, 0, sizeof mouse);
  // Clears only the state, since the next Poll still needs the key.
  for (KeyPair& pair : keys) pair.state = 0;
  return answer == 0 ? 1 : 0;
}

// Wheel codes and unknown codes, negatives included, read as 0.
uint8_t _INPUTSTATE::State(int code) const {
  if (code >= 0 && code < kInputKeyCount) return keys[code].state;
  switch (code) {
    case kInputRightButton:
      return mouse.right;
    case kInputLeftButton:
      return mouse.left;
    case kInputMiddleButton:
      return mouse.middle;
  }
  return 0;
}

// Answers the masked bit, so test for nonzero, not for 1.
int _INPUTSTATE::IsDown(int code) const { return State(code) & kKeyDown; }

int _INPUTSTATE::WasReleased(int code) const { return State(code) & kKeyReleased; }

int _INPUTSTATE::WasDoubleClicked(int code) const {
  // Relies on the three button codes being consecutive, 113 to 115.
  return code >= kInputRightButton && code <= kInputMiddleButton ? State(code) & kKeyDoubleClick : 0;
}

int _INPUTSTATE::IsWheel(int code) const {
  if (code == kInputWheelUp) return mouse.wheel == 1 ? 1 : 0;
  if (code == kInputWheelDown) return mouse.wheel == -1 ? 1 : 0;
  return 0;
}

int _INPUTSTATE::GetPosition(int* x, int* y) const {
  if (x) *x = mouse.x;
  if (y) *y = mouse.y;
  return 1;
}

int _INPUTSTATE::Enable(int on) { return Device().input->Enable(on) == 0 ? 1 : 0; }

int _INPUTSTATE::ClipCursor(int on) { return Device().mouse->ClipCursor(on) == 0 ? 1 : 0; }

int _INPUTSTATE::SetPosition(int x, int y) { return Device().mouse->SetPosition(x, y) == 0 ? 1 : 0; }
