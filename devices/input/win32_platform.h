#pragma once
// InputPlatform over Win32 and the host's services: the key states, the host
// window, the cursor, and the pending cursor in the host's WindowRecord.
#include <windows.h>

#include "devices/input/input_platform.h"

class Win32Platform final : public InputPlatform {
 public:
  explicit Win32Platform(HINSTANCE module) : module_(module) {}

  uint16_t AsyncKeyState(int key) override;
  bool WindowInFront() override;
  ScreenRect ClientArea() override;
  ScreenPoint CursorPosition() override;
  void MoveCursor(ScreenPoint to) override;
  void Clip(const ScreenRect* area) override;
  void YieldTimeSlice() override;
  void SwapCursor(bool hide) override;

 private:
  HINSTANCE module_;        // holds the blank cursor
  HCURSOR saved_ = nullptr;  // copy of the cursor that was pending when hidden
  HCURSOR blank_ = nullptr;  // the blank cursor last made pending
};
