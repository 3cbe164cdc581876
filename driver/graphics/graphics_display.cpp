// The graphics device and the display: the colour-depth check at start-up,
// display-mode changes and full screen with its keyboard hook.
#include <vector>

#include "driver/graphics/direct_graphics.h"
#include "driver/graphics/display_modes.h"
#include "driver/graphics/graphics_host.h"
#include "driver/graphics/refresh_rate.h"

namespace {

constexpr DWORD kDevModeSize = 156;
constexpr DWORD kNoRefresh = DWORD(-1);

// Non-null only while the full-screen hook is in place; SetFullScreen alone sets and clears it,
// and tests it so that a second hook is not installed over the first.
HHOOK keyboardHook = nullptr;

bool IsWindowsNt() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

struct ScreenValues {
  int width, height, bits, refresh;
};

// Reads the mode in force at the moment of the call, so the desktop's values must be taken before
// the switch to full screen.
ScreenValues ReadScreen() {
  HDC screen = GetDC(nullptr);
  ScreenValues values{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
                      GetDeviceCaps(screen, BITSPIXEL), GetDeviceCaps(screen, VREFRESH)};
  ReleaseDC(nullptr, screen);
  return values;
}

// A display mode of this size, with the depth when bits is not 0 and the
// refresh rate when it is not kNoRefresh.
DEVMODEA MakeMode(DWORD width, DWORD height, DWORD bits, DWORD refresh) {
  DEVMODEA mode{};
  mode.dmSize = kDevModeSize;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  // dmFields tells Windows which members to read: a depth or rate left out here is not part of the
  // request, instead of being asked for as 0.
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  if (bits) {
    mode.dmBitsPerPel = bits;
    mode.dmFields |= DM_BITSPERPEL;
  }
  if (refresh != kNoRefresh) {
    mode.dmDisplayFrequency = refresh;
    mode.dmFields |= DM_DISPLAYFREQUENCY;
  }
  return mode;
}

// A full-screen switch tries Reset this often, 100 ms apart, before it leaves
// the restore to the main loop's RestoreDevice.
constexpr int kFullScreenResetTries = 20;

// The refresh rate for a full-screen mode of display device `device`.
DWORD RefreshRateFor(const char* device, DWORD width, DWORD height, DWORD bits) {
  std::vector<DisplayModeEntry> modes;
  DEVMODEA mode{};
  mode.dmSize = kDevModeSize;
  for (DWORD i = 0; EnumDisplaySettingsA(device, i, &mode); ++i)
    modes.push_back({mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel, mode.dmDisplayFrequency});
  return ChooseRefreshRate(modes, width, height, bits, DWORD(ReadScreen().refresh));
}

// Holds the device mutex for a scope, so each early return in SetFullScreen gives it back. A null
// mutex means no locking at all.
class DeviceLock {
 public:
  explicit DeviceLock(HANDLE mutex) : mutex_(mutex) {
    if (mutex_) WaitForSingleObject(mutex_, INFINITE);
  }
  ~DeviceLock() {
    if (mutex_) ReleaseMutex(mutex_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  HANDLE mutex_;
};

}  // namespace

// Returning 1 swallows the key. That stops Ctrl+Esc, the Windows keys and Alt combinations such as
// Alt+Tab from leaving full screen, while Alt+F4 and Alt+Enter still pass. Windows calls a
// low-level hook on the thread that installed it, so that thread must keep pumping messages.
LRESULT CALLBACK FullScreenKeyboardHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (message == WM_KEYDOWN) {
      const bool controlEscape = key->vkCode == VK_ESCAPE && GetAsyncKeyState(VK_CONTROL) < 0;
      if (controlEscape || key->vkCode == VK_LWIN || key->vkCode == VK_RWIN) return 1;
    } else if (message == WM_SYSKEYDOWN && (key->flags & LLKHF_ALTDOWN)) {
      if (key->vkCode != VK_F4 && key->vkCode != VK_RETURN) return 1;
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

bool FullScreenKeyboardHookInstalled() { return keyboardHook != nullptr; }

LONG DirectGraphics::ChangeDisplayMode(DEVMODEA* mode, DWORD flags) {
  return ChangeDisplaySettingsA(mode, flags);
}

HRESULT DirectGraphics::ResetDevice() { return state_.device->Reset(&state_.presentParameters); }

void DirectGraphics::ChangeMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags) {
  DEVMODEA mode = MakeMode(width, height, bits, refresh);
  ChangeDisplayMode(&mode, flags);
}

// Returns 0 to go on and -1 to give up. A 24-bit desktop, for example, is neither 32 nor 16, so 16
// bits is first tested and then offered to the user.
int DirectGraphics::ColourDepthCheck() {
  const ScreenValues screen = ReadScreen();
  const int bits = ReadDesktopBits();
  if (bits == 32 || bits == 16) return 0;
  const DWORD refresh = screen.refresh == -1 ? kNoRefresh : DWORD(screen.refresh);
  DEVMODEA mode = MakeMode(screen.width, screen.height, 16, refresh);
  // CDS_TEST asks whether the mode would work without switching to it, so the user is not offered
  // a depth the display lacks.
  if (ChangeDisplayMode(&mode, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) {
    MessageBoxA(nullptr,
                "色深度の最低動作環境を満たしていません。\n最低動作環境を満たした環境で実行して下さい。",
                "[QX-14] Video Device Error!!", MB_TOPMOST | MB_ICONERROR);
    return -1;
  }
  const int answer = MessageBoxA(
      nullptr,
      "現在の色深度は最低動作環境を満たしていません。\n最低動作環境を満たした色深度で実行しますか？\n\n"
      "[はい]ボタンを押すと最低動作環境の色深度に変更します。\n[いいえ]ボタンを押すとシステムを終了します。",
      "[QX-14] Video Device Information", MB_TOPMOST | MB_ICONINFORMATION | MB_YESNO);
  if (answer != IDYES) return -1;
  // These flags store the mode in the registry for all users, so it outlives the program.
  ChangeMode(screen.width, screen.height, 16, refresh, CDS_GLOBAL | CDS_UPDATEREGISTRY);
  // Full screen changes the mode at the desktop's depth: that is 16 now, not
  // the depth the display refused.
  state_.desktopBits = 16;
  return 0;
}

// Records the new state, switches the display mode, then resets the device to match. The device
// mutex is held throughout, including the waits between reset tries. Returns -1 on a screen-sized
// device and 0 otherwise, even when the reset is left to RestoreDevice.
int DirectGraphics::SetFullScreen(int flag) {
  DeviceLock lock(state_.deviceMutex);
  if (state_.screenSized) return -1;
  const int32_t wanted = flag ? 1 : 0;
  if (wanted == state_.fullScreen) return 0;
  state_.fullScreen = wanted;
  const bool nt = IsWindowsNt();
  DWORD width, height, refresh;
  if (wanted) {
    // Only a real change gets this far, so a repeated request cannot overwrite the saved desktop
    // values with those of the full-screen mode.
    const ScreenValues screen = ReadScreen();
    state_.desktopWidth = screen.width;
    state_.desktopHeight = screen.height;
    state_.desktopRefresh = screen.refresh;
    width = state_.presentParameters.BackBufferWidth;
    height = state_.presentParameters.BackBufferHeight;
    refresh = RefreshRateFor(state_.displayDeviceName, width, height, DWORD(state_.desktopBits));
    if (nt) {
      if (!keyboardHook)
        keyboardHook = SetWindowsHookExA(WH_KEYBOARD_LL, FullScreenKeyboardHook, DriverModule(), 0);
    } else {
      // Low-level keyboard hooks need NT; elsewhere Windows is told that a screen saver is
      // running, which blocks the system key combinations.
      SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, SPIF_SENDCHANGE);
    }
  } else {
    width = DWORD(state_.desktopWidth);
    height = DWORD(state_.desktopHeight);
    refresh = DWORD(state_.desktopRefresh);
    if (nt) {
      if (keyboardHook) UnhookWindowsHookEx(keyboardHook);
      keyboardHook = nullptr;
    } else {
      SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, SPIF_SENDCHANGE);
    }
  }
  // CDS_FULLSCREEN makes the change temporary and leaves the registry alone.
  ChangeMode(width, height, DWORD(state_.desktopBits), refresh, CDS_FULLSCREEN);

  GraphicsHost& host = CurrentGraphicsHost();
  for (int tries = 0;
       state_.device && IsWindow(state_.presentParameters.hDeviceWindow) && !host.IsEnding();
       ++tries) {
    if (tries == kFullScreenResetTries) {
      // The pump must go on: the main loop's RestoreDevice keeps trying, and
      // a render thread that presents waits for it.
      ResetEvent(state_.restoredEvent);
      break;
    }
    // Twenty tries with a 100 ms sleep before each put the limit at about 2 seconds, plus the time
    // Reset itself takes.
    host.Sleep(100);
    if (SUCCEEDED(ResetDevice())) {
      ClearAndPresent();
      break;
    }
  }
  return 0;
}

int DirectGraphics::GetFullScreen(int* out) {
  if (!out) return -1;
  if (state_.screenSized) return -2;
  *out = state_.fullScreen;
  return 0;
}

int DirectGraphics::IsScreenSized() { return state_.screenSized ? -1 : 0; }
