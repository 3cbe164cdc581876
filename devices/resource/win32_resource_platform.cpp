/*
 * Carries out the resource device's requests with Win32 and IMM32 calls. The host window is looked
 * up afresh for each operation, and IME work borrows its input context through InputContext, which
 * gives it back at scope end. Without a window or context, messages and IME changes are dropped
 * and queries report false or an empty result.
 */
#include "devices/resource/win32_resource_platform.h"

#include <windows.h>
#include <imm.h>

#include <cstring>

#include "devices/resource/base_font.h"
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
  // Declared before context_ because members are initialised in this order and context_ is
  // obtained from window_.
  HWND window_;
  HIMC context_;
};

// The two records are copied bytewise into each other, and SwitchIme reads a font pointer as
// LOGFONTA, so their sizes must agree.
static_assert(sizeof(LOGFONTA) == sizeof(FontLogFont));

// The composition font when the game names none: the defaults of a new font.
LOGFONTA DefaultFont() {
  const FontLogFont defaults = DefaultLogFont();
  LOGFONTA font;
  std::memcpy(&font, &defaults, sizeof font);
  return font;
}

int CALLBACK AddTypeface(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
  FontLogFont face;
  std::memcpy(&face, font, sizeof face);
  reinterpret_cast<std::vector<FontLogFont>*>(list)->push_back(face);
  // Nonzero continues the enumeration; 0 would end it after this face.
  return 1;
}

void PlaceComposition(HIMC context, int32_t x, int32_t y) {
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = {x, y};
  ImmSetCompositionWindow(context, &form);
}

}  // namespace

// SendMessageA returns only after the window procedure has handled the message, so a font address
// in wParam need only stay valid for this call. A calling game thread waits for the main thread
// meanwhile.
void Win32ResourcePlatform::SendToWindow(uint32_t message, uintptr_t wParam, uint32_t lParam) {
  if (HWND window = HostWindow()) SendMessageA(window, message, WPARAM(wParam), LPARAM(lParam));
}

bool Win32ResourcePlatform::ClientSize(uint32_t* width, uint32_t* height) {
  RECT client{};
  HWND window = HostWindow();
  // A client rectangle starts at (0, 0), so right and bottom are its width and height.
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
    // A local copy, since the IMM call takes a non-const pointer. Closing ignores the font.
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
  // The length is in bytes even for the wide call: 6 bytes make 3 units. Zero is an empty result
  // and a negative value an error.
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
  // Any other outcome, a failed conversion included, counts as one byte.
  return n == 2 && narrow[1] != 0 ? 2 : 1;
}

int Win32ResourcePlatform::ToWideChar(const char* text, wchar_t* out) {
  // With -1 the count includes the terminator, so "ab" gives 3. A caller can pass a null out to
  // learn the size, then a buffer of at least that many units.
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (out && length > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, out, length);
  return length;
}

std::vector<FontLogFont> Win32ResourcePlatform::ShiftJisTypefaces() {
  std::vector<FontLogFont> faces;
  HDC screen = GetDC(nullptr);
  if (!screen) return faces;
  LOGFONTA wanted{};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  // The enumeration finishes before returning, so the callback can fill the local vector by
  // address.
  EnumFontFamiliesExA(screen, &wanted, AddTypeface, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, screen);
  return faces;
}
