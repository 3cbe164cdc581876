#pragma once
// The resource device's platform on Win32: the host window through the
// service table, IMM32 on its input context, and code page conversion.
#include "devices/resource/resource_platform.h"

class Win32ResourcePlatform final : public ResourcePlatform {
 public:
  void SendToWindow(uint32_t message, uintptr_t wParam, uint32_t lParam) override;
  bool ClientSize(uint32_t* width, uint32_t* height) override;
  bool ImeOpenStatus() override;
  void SwitchIme(bool open, const void* font) override;
  void MoveComposition(int32_t x, int32_t y) override;
  std::vector<uint16_t> ResultString() override;
  std::vector<FontLogFont> ShiftJisTypefaces() override;
  int NarrowBytes(uint16_t unit) override;
  int ToWideChar(const char* text, wchar_t* out) override;
};
