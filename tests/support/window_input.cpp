/*
 * Builds key and mouse events and sends them through the system's input queue, pausing after each.
 * The events name no window, so keys go to whichever has the focus and callers bring theirs to the
 * front first. Clicks go where the cursor stands.
 */
#include "tests/support/window_input.h"

namespace testsupport {
namespace {

void ClickWith(HWND window, int x, int y, DWORD down, DWORD up) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
  Sleep(200);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down;
  SendAndWait(input);
  // The same event with only its flags changed; the pause in between holds the button down about
  // 100 ms.
  input.mi.dwFlags = up;
  SendAndWait(input);
}

}  // namespace

void SendAndWait(INPUT input) {
  SendInput(1, &input, sizeof input);
  Sleep(100);
}

void PressKey(WORD key) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  SendAndWait(input);
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  SendAndWait(input);
}

void ClickAt(HWND window, int x, int y) { ClickWith(window, x, y, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }

void RightClickAt(HWND window, int x, int y) {
  ClickWith(window, x, y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

}  // namespace testsupport
