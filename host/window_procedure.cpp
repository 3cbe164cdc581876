// The window procedure: what the host answers itself, and what goes on to
// the hooks and DefWindowProcA.
#include <windows.h>

#include "host/host_context.h"
#include "host/display_switch.h"
#include "host/slot_call.h"
#include "host/services/timer_service.h"
#include "host/window_hooks.h"
#include "host/window_record.h"
#include "plugin/directx.h"

namespace {

// Null until WM_CREATE has stored the pointer, so the earliest messages skip all work that needs
// the record.
WindowRecord* RecordOf(HWND window) { return reinterpret_cast<WindowRecord*>(GetWindowLongA(window, 0)); }

int ImeOpen() {
  ServiceTable* services = HostServices();
  if (!services) return 0;
  int open = 0;
  CallSlot(services->Font(), 8, &open);  // _IFont::GetIMEOpen
  return open;
}

// Edits the proposed position in place, so the window keeps the size Show chose. In full screen
// the frame and caption are pushed off the screen to bring the client area to 0,0: a 3-pixel frame
// and a 23-pixel caption give -3,-26.
void ForceWindowPos(WINDOWPOS* pos) {
  pos->cx = hostWindow.outerWidth;
  pos->cy = hostWindow.outerHeight;
  if (hostWindow.fullScreen) {
    pos->x = -GetSystemMetrics(SM_CXDLGFRAME);
    pos->y = -(GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
  } else if (IsZoomed(hostWindow.window)) {
    pos->x = hostWindow.windowedRect.left;
    pos->y = hostWindow.windowedRect.top;
  }
}

LRESULT SysCommand(HWND window, WPARAM command, LPARAM lParam, bool& handled) {
  // Windows uses the low four bits of the command itself, so they are masked off before comparing.
  switch (command & 0xFFF0) {
    case SC_SCREENSAVE:
      // Keeping this from DefWindowProcA stops the screen saver from starting.
      handled = true;
      return 0;
    case SC_MINIMIZE:
      SetGameClockRunning(false);
      break;
    case SC_MAXIMIZE:
      // Maximizing means full screen here; it counts as handled even when no switch is requested,
      // so the window is never really zoomed by this command.
      handled = true;
      if (!DisplayChanged() && !hostWindow.fullScreen) {
        ShowWindow(window, SW_RESTORE);
        RequestSwitch(1);
      }
      return 0;
    case SC_RESTORE:
      if (hostWindow.fullScreen && !DisplayChanged()) RequestSwitch(0);
      break;
  }
  return 0;
}

}  // namespace

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* attached = message == WM_CREATE ? nullptr : RecordOf(window);
  bool handled = false;
  switch (message) {
    case WM_CREATE: {
      SetWindowLongA(window, 0, LONG(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
      RecordScreenDepth();
      return 0;
    }
    case WM_DESTROY:
      if (attached) {
        if (attached->icon) DestroyIcon(attached->icon);
        if (attached->pendingCursor) DestroyCursor(attached->pendingCursor);
        attached->icon = nullptr;
        attached->pendingCursor = nullptr;
        if (attached->previousProcedure == DefWindowProcA) {
          // Makes PumpMessages return -1, which ends the main loop.
          PostQuitMessage(0);
          handled = true;
        }
      }
      break;
    case WM_MOVE:
    case WM_MOVING:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
      // Full-screen and mid-switch positions are left out, so the rectangle saved at exit is the
      // last windowed one.
      if (attached && !SwitchPending() && !hostWindow.fullScreen) GetWindowRect(window, &hostWindow.windowedRect);
      break;
    case WM_ACTIVATE:
      // Restarts the clock that SC_MINIMIZE stopped.
      if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) SetGameClockRunning(true);
      break;
    case WM_PAINT: {
      _IDirectGraphics* graphics = HostGraphics();
      if (DisplayChanged() || !graphics || graphics->HasDevice() != 0) {
        PaintBlack(window);
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      ShowWindow(window, SW_RESTORE);
      if (ServiceTable* services = HostServices()) services->Signal()->Raise(kSignalClose);
      // Keeps DefWindowProcA from destroying the window; closing only raises the signal, and the
      // hooks still see the message.
      handled = true;
      break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      // Skipped until Show has set a size. DefWindowProcA must still get the message, as it
      // derives WM_MOVE from WM_WINDOWPOSCHANGED; the hooks do not get it.
      if (attached && hostWindow.outerWidth) ForceWindowPos(reinterpret_cast<WINDOWPOS*>(lParam));
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_DISPLAYCHANGE:
      if (attached) OnDisplayChange(window, wParam);
      break;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION) {
        if (!DisplayChanged() && !hostWindow.fullScreen) {
          ShowWindow(window, SW_RESTORE);
          RequestSwitch(1);
        }
        return 0;
      }
      break;
    case WM_SYSKEYUP:
      // Alt+Enter toggles on release, so holding the keys down does not switch repeatedly.
      if (wParam == VK_RETURN && !DisplayChanged()) RequestSwitch(hostWindow.fullScreen ? 0 : 1);
      break;
    case WM_SYSCOMMAND: {
      const LRESULT result = SysCommand(window, wParam, lParam, handled);
      // Returns before the hook walk, so hooks never see a system command answered here.
      if (handled) return result;
      break;
    }
    case WM_IME_NOTIFY:
      return ImeOpen() ? DefWindowProcA(window, message, wParam, lParam) : 0;
    case WM_ERASEBKGND:
      // Without DefWindowProcA the class's black brush is not drawn over the picture.
      return 0;
  }
  // Hooks run even for handled messages; handled only holds back the default processing.
  if (attached) DispatchWindowHooks(window, message, wParam, lParam);
  if (handled) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}
