/*
 * Builds the host's single window and does its outward work, keeping all state in the global
 * hostWindow record that the window procedure and hook list also use. The constructor fills the
 * record and creates a zero-sized, invisible window; Show later gives it its size and place.
 * Cursor and full-screen changes may be asked for on another thread, but they are only recorded
 * there and PumpMessages carries them out on the main thread. The mutex made in the constructor
 * must exist before any WindowLock is taken.
 */
#include "host/window.h"

#include <cstdio>
#include <cstring>

#include "host/display_switch.h"
#include "host/host_context.h"
#include "host/icon_file.h"
#include "host/registry.h"
#include "host/services/process_service.h"
#include "host/window_hooks.h"
#include "host/window_placement.h"
#include "host/window_record.h"

WindowRecord hostWindow;

namespace {
char className[260];
}  // namespace

OsVersion HostOsVersion() {
  OsVersion version{};
  if (ServiceTable* services = HostServices()) services->Information()->GetOSVersion(&version);
  return version;
}

void PaintBlack(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  HDC dc = ::GetDC(window);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ::ReleaseDC(window, dc);
  // Drawing through GetDC leaves the update region as it was, so without this Windows would go on
  // sending WM_PAINT.
  ValidateRect(window, nullptr);
}

WindowService::WindowService() {
  // A zero outerWidth also tells the procedure that Show has not yet set a size, so it leaves
  // position messages alone.
  std::memset(&hostWindow, 0, sizeof hostWindow);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // Made before the window, because messages sent after WM_CREATE reach the hook walk, which locks
  // it.
  hostWindow.mutex = CreateMutexA(nullptr, FALSE, nullptr);
  hostWindow.style = WS_POPUPWINDOW | WS_DLGFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // WM_DESTROY posts the quit message only while this is DefWindowProcA.
  hostWindow.previousProcedure = DefWindowProcA;
  hostWindow.icon = LoadIconA(instance, MAKEINTRESOURCEA(100));
  hostWindow.pendingCursor = LoadCursorA(nullptr, IDC_ARROW);

  std::snprintf(className, sizeof className, "class #%lu:%lu", GetCurrentProcessId(), GetCurrentThreadId());
  WNDCLASSEXA& windowClass = hostWindow.windowClass;
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_CLASSDC | CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProcedure;
  // Room for one 32-bit pointer: WM_CREATE stores the record's address there and the procedure
  // reads it back on later messages.
  windowClass.cbWndExtra = 4;
  windowClass.hInstance = instance;
  windowClass.hIcon = hostWindow.icon;
  windowClass.hCursor = hostWindow.pendingCursor;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = className;
  hostWindow.classAtom = RegisterClassExA(&windowClass);

  // Manual-reset and signalled at first, so a wait before any switch has been requested returns at
  // once.
  hostWindow.displaySwitched = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // The handle reaches the record only when this call returns, so during creation the procedure
  // must use its own window argument.
  hostWindow.window = CreateWindowExA(0, className, nullptr, hostWindow.style, 0, 0, 0, 0, nullptr, nullptr,
                                      instance, &hostWindow);
}

WindowService::~WindowService() {
  // Left 100 and top 50 give 0x00640032. The uint16_t casts keep a negative top from spilling into
  // the left half.
  const DWORD position = DWORD(uint16_t(hostWindow.windowedRect.left)) << 16 | uint16_t(hostWindow.windowedRect.top);
  if (Registry* registry = HostRegistry()) registry->WriteValue("screen", REG_DWORD, sizeof position, &position);
  // Must come before the mutex is closed, since it takes the lock.
  FreeWindowHooks();
  UnregisterClassA(className, hostWindow.windowClass.hInstance);
  CloseHandle(hostWindow.displaySwitched);
  CloseHandle(hostWindow.mutex);
  hostWindow.displaySwitched = nullptr;
  // RemoveWindowHooksOf takes a null mutex as the sign that there is no list left to search.
  hostWindow.mutex = nullptr;
}

int WindowService::GetHandle(void** window) {
  if (window) *window = hostWindow.window;
  return 0;
}

int WindowService::Show(int clientWidth, int clientHeight) {
  ServiceTable* services = HostServices();
  if (clientWidth == 0 || (services && services->Signal()->IsEnding() == 0)) return -1;
  // Set before SetWindowPos, because the procedure overwrites every requested size with these two
  // fields. A client area of 800 by 600 with a 3-pixel frame and a 23-pixel caption gives 806 by
  // 629.
  hostWindow.outerWidth = clientWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  hostWindow.outerHeight = clientHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  uint32_t stored = 0;
  Registry* registry = HostRegistry();
  const bool read = registry && registry->ReadValue("screen", REG_DWORD, sizeof stored, &stored) == 0;
  const WindowOrigin origin = PlaceWindow(read ? &stored : nullptr, {screenWidth, screenHeight},
                                          {clientWidth, clientHeight},
                                          {hostWindow.outerWidth, hostWindow.outerHeight});
  const int x = origin.x, y = origin.y;
  hostWindow.windowedRect = {x, y, x + hostWindow.outerWidth, y + hostWindow.outerHeight};
  SetWindowPos(hostWindow.window, nullptr, x, y, hostWindow.outerWidth, hostWindow.outerHeight, SWP_NOZORDER);
  ShowWindow(hostWindow.window, SW_SHOWNORMAL);
  ValidateRect(hostWindow.window, nullptr);
  SetForegroundWindow(hostWindow.window);
  SetFocus(hostWindow.window);
  PaintBlack(hostWindow.window);
  // SendMessageA returns after the procedure has run, so the hooks have seen the message before
  // Show returns.
  SendMessageA(hostWindow.window, kMessageWindowShown, 0, 0);
  return 0;
}

int WindowService::SetTitle(const char* text) {
  if (!text) return -1;
  SetWindowTextA(hostWindow.window, text);
  return 0;
}

int WindowService::SetIconFile(const char* file) {
  HICON icon = nullptr;
  if (ReadIconFile(file, &icon) != 0) return -1;
  hostWindow.icon = icon;
  // The class gets the new icon before the old one is destroyed, so it never refers to a dead
  // handle.
  HICON old = reinterpret_cast<HICON>(SetClassLongA(hostWindow.window, GCL_HICON, LONG(icon)));
  if (old && old != icon) DestroyIcon(old);
  return 0;
}

int WindowService::SetCursorFile(const char* file) {
  HICON cursor = nullptr;
  // A null name selects the arrow; an unreadable file returns -1 and keeps the present cursor.
  if (file && ReadIconFile(file, &cursor) != 0) return -1;
  if (!cursor) cursor = LoadCursorA(nullptr, IDC_ARROW);
  WindowLock lock;
  hostWindow.pendingCursor = cursor;
  return 0;
}

int WindowService::SetFullScreen(int on) {
  if (ScreenSized()) return -2;
  if (on == hostWindow.fullScreen) return 0;
  ShowWindow(hostWindow.window, SW_RESTORE);
  RequestSwitch(on);
  // The main thread must apply the switch itself: waiting here would stop the very pump that
  // applies it for other threads.
  if (OnMainThread()) ApplyDisplayMode();
  else WaitForSingleObject(hostWindow.displaySwitched, INFINITE);
  return 0;
}

int WindowService::GetFullScreen(int* out) {
  if (ScreenSized()) return -2;
  if (!out) return -1;
  *out = hostWindow.fullScreen;
  return 0;
}

int WindowService::GetDC(void** dc) {
  if (!dc) return -1;
  *dc = ::GetDC(hostWindow.window);
  return 0;
}

int WindowService::ReleaseDC(void* dc) {
  if (!dc) return -1;
  ::ReleaseDC(hostWindow.window, static_cast<HDC>(dc));
  return 0;
}

int PumpMessages() {
  // PeekMessageA sees only the calling thread's messages, so elsewhere there is nothing to pump.
  if (!OnMainThread()) return 0;
  {
    // The lock ends with this block, so another thread's SetCursorFile need not wait for the
    // message loop.
    WindowLock lock;
    if (hostWindow.pendingCursor != hostWindow.windowClass.hCursor) {
      HCURSOR old = hostWindow.windowClass.hCursor;
      SetClassLongA(hostWindow.window, GCL_HCURSOR, LONG(hostWindow.pendingCursor));
      SetCursor(hostWindow.pendingCursor);
      if (old) DestroyCursor(old);
      hostWindow.windowClass.hCursor = hostWindow.pendingCursor;
    }
  }
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Leaves at once: later messages and a pending display switch are not handled.
    if (message.message == WM_QUIT) return -1;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    Sleep(1);
  }
  // Comes after the loop so that a switch requested by a message just dispatched is applied in the
  // same turn.
  ApplyDisplayMode();
  return 0;
}
