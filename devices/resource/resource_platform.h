#pragma once
// What the resource device asks of the system, so that its rules run against
// a fake in tests. The Windows form is Win32ResourcePlatform.
#include <cstdint>
#include <vector>

#include "plugin/resource.h"

class ResourcePlatform {
 public:
  virtual ~ResourcePlatform() = default;

  // The host window (any thread).
  virtual void SendToWindow(uint32_t message, uintptr_t wParam, uint32_t lParam) = 0;
  virtual bool ClientSize(uint32_t* width, uint32_t* height) = 0;

  // The host window's input context, on the main thread.
  virtual bool ImeOpenStatus() = 0;
  // Opening sets the composition font (the LOGFONTA at font, or the default
  // font's when null) and a composition window at (0, 0) first.
  virtual void SwitchIme(bool open, const void* font) = 0;
  virtual void MoveComposition(int32_t x, int32_t y) = 0;
  // The composition's result string as UTF-16 units.
  virtual std::vector<uint16_t> ResultString() = 0;

  // Every Shift-JIS typeface of the screen, as enumerated.
  virtual std::vector<FontLogFont> ShiftJisTypefaces() = 0;

  // Text in the system code page.
  virtual int NarrowBytes(uint16_t unit) = 0;  // bytes of one UTF-16 unit
  virtual int ToWideChar(const char* text, wchar_t* out) = 0;
};
