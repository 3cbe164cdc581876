#include "devices/resource/win32_resource_platform.h"

#include <windows.h>
#include <imm.h>

#include <cstring>

#include "plugin/module_entry.h"

namespace {

HWND HostWindow() {
  void* window = nullptr;
  if (ServiceTable* services = Host().services) services->Window()->GetHandle(&window);
  return static_cast<HWND>(window);
}

// The host window's input context for the length of one operation.
class InputContext {
 public:
  InputContext() : window_(HostWindow()), context_(window_ ? ImmGetContext(window_) : nullptr) {}
  ~InputContext() {
    if (context_) ImmReleaseContext(window_, context_);
  }
  InputContext(const InputContext&) = delete;
  InputContext& operator=(const InputContext&) = delete;
  HIMC Get() const { return context_; }

 private:
  HWND window_;
  HIMC context_;
};

// The composition font when the game names none: the defaults of a new font
// object (16 high, normal weight, Shift-JIS, TrueType, proof quality, fixed
// pitch, the Gothic face).
LOGFONTA DefaultFont() {
  LOGFONTA font;
  std::memset(&font, 0, sizeof font);
  font.lfHeight = 16;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = FIXED_PITCH;
  static const char kFace[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
  std::memcpy(font.lfFaceName, kFace, sizeof kFace);
  return font;
}

void PlaceComposition(HIMC context, int32_t x, int32_t y) {
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = {x, y};
  ImmSetCompositionWindow(context, &form);
}

}  // namespace

void Win32ResourcePlatform::SendToWindow(uint32_t message, uintptr_t wParam, uint32_t lParam) {
  if (HWND window = HostWindow()) SendMessageA(window, message, WPARAM(wParam), LPARAM(lParam));
}

bool Win32ResourcePlatform::ClientSize(uint32_t* width, uint32_t* height) {
  RECT client{};
  HWND window = HostWindow();
  if (!window || !GetClientRect(window, &client)) return false;
  *width = uint32_t(client.right);
  *height = uint32_t(client.bottom);
  return true;
}

bool Win32ResourcePlatform::ImeOpenStatus() {
  InputContext context;
  return context.Get() && ImmGetOpenStatus(context.Get());
}

void Win32ResourcePlatform::SwitchIme(bool open, const void* font) {
  InputContext context;
  if (!context.Get()) return;
  if (open) {
    LOGFONTA composition = font ? *static_cast<const LOGFONTA*>(font) : DefaultFont();
    ImmGetProperty(GetKeyboardLayout(0), IGP_PROPERTY);
    ImmSetCompositionFontA(context.Get(), &composition);
    PlaceComposition(context.Get(), 0, 0);
  }
  ImmSetOpenStatus(context.Get(), open);
}

void Win32ResourcePlatform::MoveComposition(int32_t x, int32_t y) {
  InputContext context;
  if (context.Get()) PlaceComposition(context.Get(), x, y);
}

std::vector<uint16_t> Win32ResourcePlatform::ResultString() {
  InputContext context;
  if (!context.Get()) return {};
  const LONG bytes = ImmGetCompositionStringW(context.Get(), GCS_RESULTSTR, nullptr, 0);
  if (bytes <= 0) return {};
  std::vector<uint16_t> units(size_t(bytes) / 2);
  ImmGetCompositionStringW(context.Get(), GCS_RESULTSTR, units.data(), DWORD(units.size() * 2));
  return units;
}

int Win32ResourcePlatform::NarrowBytes(uint16_t unit) {
  const wchar_t text = wchar_t(unit);
  char narrow[2] = {};
  const int n = WideCharToMultiByte(CP_ACP, 0, &text, 1, narrow, sizeof narrow, nullptr, nullptr);
  return n == 2 && narrow[1] != 0 ? 2 : 1;
}

int Win32ResourcePlatform::ToWideChar(const char* text, wchar_t* out) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (out && length > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, out, length);
  return length;
}
