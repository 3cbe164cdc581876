#pragma once
// What the input device asks of the system, so that its rules run against a
// fake in tests. The Windows form is Win32Platform.
#include <cstdint>

struct ScreenRect {
  int32_t left, top, right, bottom;
};

struct ScreenPoint {
  int32_t x, y;
};

class InputPlatform {
 public:
  virtual ~InputPlatform() = default;
  virtual uint16_t AsyncKeyState(int key) = 0;  // as GetAsyncKeyState answers
  virtual bool WindowInFront() = 0;             // the host window is the foreground window
  virtual ScreenRect ClientArea() = 0;          // the host window's client area on the screen
  virtual ScreenPoint CursorPosition() = 0;
  virtual void MoveCursor(ScreenPoint to) = 0;
  virtual void Clip(const ScreenRect* area) = 0;  // null releases the clip
  virtual void YieldTimeSlice() = 0;                       // _ITimer::Sleep(0)
  virtual void SwapCursor(bool hide) = 0;         // the pending cursor: blank, or the one saved
};
