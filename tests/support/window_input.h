#pragma once
// Keys and clicks sent to a program's window the way a player gives them,
// each followed by a short pause so the program's next frames can take it.
#include <windows.h>

namespace testsupport {

// Sends one input event, then waits 100 ms.
void SendAndWait(INPUT input);
// Presses and releases KEY.
void PressKey(WORD key);
// Moves the cursor to (x, y) of WINDOW's client area, waits 200 ms and
// clicks the left or the right button there.
void ClickAt(HWND window, int x, int y);
void RightClickAt(HWND window, int x, int y);

}  // namespace testsupport
