/*
 * Sets up what the graphics tests draw with: a window, a device bound to it, pictures to upload
 * and a switch that hides a library from a program. DeviceOnWindow ties the first two together and
 * undoes its steps on destruction, so a test only needs to declare it after the graphics object.
 * The host is global state, replaced on construction and reset to null at the end, so two such
 * devices should not overlap.
 */
#include "tests/driver/graphics/graphics_window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace graphicstest {

namespace {

const char kClassName[] = "graphics test window";

ATOM RegisterTestClass() {
  // The static initialiser registers the class once per process; registering the same name again
  // would fail.
  static ATOM atom = [] {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    return RegisterClassExA(&windowClass);
  }();
  return atom;
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace

HWND MakeWindow(int clientWidth, int clientHeight, int x, int y) {
  RegisterTestClass();
  HWND window = CreateWindowExA(0, kClassName, "graphics test", WS_POPUP | WS_VISIBLE, x, y,
                                clientWidth, clientHeight, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  PumpMessages();
  return window;
}

DeviceOnWindow::DeviceOnWindow(DirectGraphics* graphics, int clientWidth, int clientHeight, int x,
                               int y)
    : graphics_(graphics) {
  host.window = MakeWindow(clientWidth, clientHeight, x, y);
  // The host must be in place, with its window set, before Initialize and CreateDevice run.
  ReplaceGraphicsHost(&host);
  initialized = graphics_->Initialize();
  // If Initialize fails, created keeps its -99.
  if (initialized == 0) created = graphics_->CreateDevice(0);
  PumpMessages();
}

// The device is shut down while its window still exists. The host is a member, so it is unhooked
// before its memory goes.
DeviceOnWindow::~DeviceOnWindow() {
  graphics_->Shutdown();
  DestroyWindow(host.window);
  PumpMessages();
  ReplaceGraphicsHost(nullptr);
}

Picture::Picture(int w, int h, int b) : width(w), height(h), bits(b) {
  pixels.assign(size_t(w) * h * (b / 8), 0);
  std::memset(&info, 0, sizeof info);
  info.header.biSize = sizeof info.header;
  info.header.biWidth = w;
  info.header.biHeight = h;
  info.header.biPlanes = 1;
  info.header.biBitCount = WORD(b);
  // BI_BITFIELDS makes the three masks count: five bits of red, six of green, five of blue.
  info.header.biCompression = b == 16 ? BI_BITFIELDS : BI_RGB;
  if (b == 16) {
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
  }
}

void Picture::Fill(uint32_t bgra) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Set(x, y, bgra);
}

void Picture::Set(int x, int y, uint32_t bgra) {
  // Copies the low bytes only, so a 16-bit picture needs a value already packed as R5G6B5.
  std::memcpy(&pixels[(size_t(y) * width + x) * (bits / 8)], &bgra, bits / 8);
}

DisabledLibrary::DisabledLibrary(const std::string& program, const char* library)
    : key_("Software\\Wine\\AppDefaults\\" + program + "\\DllOverrides") {
  HKEY overrides = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &overrides, nullptr),
            ERROR_SUCCESS);
  if (!overrides) return;
  // An empty value disables the library.
  RegSetValueExA(overrides, library, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
  RegCloseKey(overrides);
}

DisabledLibrary::~DisabledLibrary() { RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str()); }

}  // namespace graphicstest
