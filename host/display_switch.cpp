/*
 * Keeps a mode switch in two shared pieces: the wanted mode in hostWindow.fullScreen and the event
 * displaySwitched, which is reset while a switch waits. ApplyDisplayMode reshapes the window,
 * tells the graphics part and sets the event again. A colour-depth change takes another path:
 * OnDisplayChange either accepts the new depth or sets displayChanged, and the next
 * ApplyDisplayMode then puts the recorded depth back before it looks at any switch.
 */
#include "host/display_switch.h"

#include <cstdio>
#include <cstring>

#include "host/host_context.h"
#include "host/window_record.h"
#include "plugin/directx.h"

namespace {

int screenDepth = 0;          // bits per pixel when created or last accepted
bool displayChanged = false;  // a colour-depth change must be undone

constexpr char kDepthWarningTitle[] = "[QX-14] Video Device Warning!!";
constexpr char kDepthWarningText[] =
    "Windows %sのＯＳ環境下では、システム実行中に色深度を変更する事は出来ません。\n"
    "色深度を変更する場合は、システム終了後に色深度を変更して下さい。\n\n"
    "[OK]ボタンを押すとシステム起動時の色深度に変更されます。";

}  // namespace

void RequestSwitch(int fullScreen) {
  hostWindow.fullScreen = fullScreen;
  ResetEvent(hostWindow.displaySwitched);
}

bool SwitchPending() { return WaitForSingleObject(hostWindow.displaySwitched, 0) != WAIT_OBJECT_0; }

bool ScreenSized() {
  _IDirectGraphics* graphics = HostGraphics();
  return graphics && graphics->IsScreenSized() != 0;
}

bool DisplayChanged() { return displayChanged; }

void RecordScreenDepth() {
  HDC screen = ::GetDC(nullptr);
  screenDepth = GetDeviceCaps(screen, BITSPIXEL);
  ::ReleaseDC(nullptr, screen);
}

void OnDisplayChange(HWND window, WPARAM depth) {
  // With a recorded depth of 16, a message with 16 ends here and one with 32 goes on, unless full
  // screen is wanted or already covers the screen.
  if (ScreenSized() || int(depth) == screenDepth || hostWindow.fullScreen) return;
  PaintBlack(window);
  const OsVersion os = HostOsVersion();
  if (os.version == 5 || os.family == 1) {
    HWND front = GetForegroundWindow();
    AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(front, nullptr), TRUE);
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    displayChanged = true;
  } else {
    screenDepth = int(depth);
  }
}

void ApplyDisplayMode() {
  if (displayChanged) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    // Only the members named here count, so the resolution left at zero is not requested.
    mode.dmFields = DM_BITSPERPEL | DM_DISPLAYFLAGS;
    mode.dmBitsPerPel = DWORD(screenDepth);
    char text[512];
    std::snprintf(text, sizeof text, kDepthWarningText, HostOsVersion().family == 1 ? "9x系" : "2000");
    MessageBoxA(hostWindow.window, text, kDepthWarningTitle, MB_ICONWARNING);
    ChangeDisplaySettingsA(&mode, CDS_RESET);
    // The change back is announced with the recorded depth, which OnDisplayChange ignores, so it
    // does not raise the flag again.
    displayChanged = false;
    return;
  }
  if (WaitForSingleObject(hostWindow.displaySwitched, 1) == WAIT_OBJECT_0) return;
  _IDirectGraphics* graphics = HostGraphics();
  if (ScreenSized()) {
    hostWindow.fullScreen = 1;
  } else if (!hostWindow.fullScreen) {
    // Leaving full screen, the graphics part switches before the window is restyled; entering it,
    // the window goes first.
    if (graphics) graphics->SetFullScreen(0);
    SetWindowLongA(hostWindow.window, GWL_STYLE, LONG(hostWindow.style | WS_VISIBLE));
    SetWindowPos(hostWindow.window, HWND_NOTOPMOST, hostWindow.windowedRect.left, hostWindow.windowedRect.top,
                 hostWindow.outerWidth, hostWindow.outerHeight, SWP_NOCOPYBITS);
    PaintBlack(hostWindow.window);
    InvalidateRect(nullptr, nullptr, TRUE);
    UpdateWindow(hostWindow.window);
  } else {
    SetWindowLongA(hostWindow.window, GWL_STYLE, LONG((hostWindow.style & ~WS_SYSMENU) | WS_VISIBLE));
    // Moves the frame and caption off the screen so that the client area starts at its corner: a
    // frame of 3 and a caption of 19 give (-3, -22).
    SetWindowPos(hostWindow.window, HWND_TOPMOST, -GetSystemMetrics(SM_CXDLGFRAME),
                 -(GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION)), 0, 0,
                 SWP_NOSENDCHANGING | SWP_NOSIZE);
    if (graphics) graphics->SetFullScreen(hostWindow.fullScreen);
  }
  SetEvent(hostWindow.displaySwitched);
}
