#include "host/window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/host_context.h"
#include "host/icon_file.h"
#include "host/registry.h"
#include "host/slot_call.h"
#include "host/services/process_service.h"
#include "host/services/timer_service.h"
#include "plugin/directx.h"

struct WindowHookNode {
  WindowHookCallback callback;
  uint32_t user;
  WindowHookNode* next;
  HMODULE module;  // whose code the callback is
};

namespace {

WindowRecord record;
int screenDepth = 0;         // bits per pixel when created or last accepted
bool displayChanged = false;  // a colour-depth change must be undone
char className[260];

constexpr char kDepthWarningTitle[] = "[QX-14] Video Device Warning!!";
constexpr char kDepthWarningText[] =
    "Windows %sのＯＳ環境下では、システム実行中に色深度を変更する事は出来ません。\n"
    "色深度を変更する場合は、システム終了後に色深度を変更して下さい。\n\n"
    "[OK]ボタンを押すとシステム起動時の色深度に変更されます。";

WindowRecord* RecordOf(HWND window) { return reinterpret_cast<WindowRecord*>(GetWindowLongA(window, 0)); }

class WindowLock {
 public:
  WindowLock() { WaitForSingleObject(record.mutex, INFINITE); }
  ~WindowLock() { ReleaseMutex(record.mutex); }
};

bool SwitchPending() { return WaitForSingleObject(record.displaySwitched, 0) != WAIT_OBJECT_0; }

void RequestSwitch(int fullScreen) {
  record.fullScreen = fullScreen;
  ResetEvent(record.displaySwitched);
}

bool ScreenSized() {
  _IDirectGraphics* graphics = HostGraphics();
  return graphics && graphics->IsScreenSized() != 0;
}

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
  ValidateRect(window, nullptr);
}

void DispatchWindowHooks(WindowRecord* attached, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!attached) return;
  WindowLock lock;
  const WindowMessage passed{window, message, uint32_t(wParam), uint32_t(lParam), {0, 0, 0}};
  try {
    for (WindowHookNode* node = record.hooks; node; node = node->next) node->callback(passed, node->user);
  } catch (...) {
    // A throwing hook ends the walk for this message.
  }
}

int ImeOpen() {
  ServiceTable* services = HostServices();
  if (!services) return 0;
  int open = 0;
  CallSlot(services->Font(), 8, &open);  // _IFont::GetIMEOpen
  return open;
}

void ForceWindowPos(WINDOWPOS* pos) {
  pos->cx = record.outerWidth;
  pos->cy = record.outerHeight;
  if (record.fullScreen) {
    pos->x = -GetSystemMetrics(SM_CXDLGFRAME);
    pos->y = -(GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
  } else if (IsZoomed(record.window)) {
    pos->x = record.windowedRect.left;
    pos->y = record.windowedRect.top;
  }
}

void OnDisplayChange(HWND window, WPARAM depth) {
  if (ScreenSized() || int(depth) == screenDepth || record.fullScreen) return;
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

LRESULT SysCommand(HWND window, WPARAM command, LPARAM lParam, bool& handled) {
  switch (command & 0xFFF0) {
    case SC_SCREENSAVE:
      handled = true;
      return 0;
    case SC_MINIMIZE:
      SetGameClockRunning(false);
      break;
    case SC_MAXIMIZE:
      handled = true;
      if (!displayChanged && !record.fullScreen) {
        ShowWindow(window, SW_RESTORE);
        RequestSwitch(1);
      }
      return 0;
    case SC_RESTORE:
      if (record.fullScreen && !displayChanged) RequestSwitch(0);
      break;
  }
  return 0;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* attached = message == WM_CREATE ? nullptr : RecordOf(window);
  bool handled = false;
  switch (message) {
    case WM_CREATE: {
      SetWindowLongA(window, 0, LONG(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
      HDC screen = ::GetDC(nullptr);
      screenDepth = GetDeviceCaps(screen, BITSPIXEL);
      ::ReleaseDC(nullptr, screen);
      return 0;
    }
    case WM_DESTROY:
      if (attached) {
        if (attached->icon) DestroyIcon(attached->icon);
        if (attached->pendingCursor) DestroyCursor(attached->pendingCursor);
        attached->icon = nullptr;
        attached->pendingCursor = nullptr;
        if (attached->previousProcedure == DefWindowProcA) {
          PostQuitMessage(0);
          handled = true;
        }
      }
      break;
    case WM_MOVE:
    case WM_MOVING:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
      if (attached && !SwitchPending() && !record.fullScreen) GetWindowRect(window, &record.windowedRect);
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) SetGameClockRunning(true);
      break;
    case WM_PAINT: {
      _IDirectGraphics* graphics = HostGraphics();
      if (displayChanged || !graphics || graphics->HasDevice() != 0) {
        PaintBlack(window);
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      ShowWindow(window, SW_RESTORE);
      if (ServiceTable* services = HostServices()) services->Signal()->Raise(kSignalClose);
      handled = true;
      break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      if (attached && record.outerWidth) ForceWindowPos(reinterpret_cast<WINDOWPOS*>(lParam));
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_DISPLAYCHANGE:
      if (attached) OnDisplayChange(window, wParam);
      break;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION) {
        if (!displayChanged && !record.fullScreen) {
          ShowWindow(window, SW_RESTORE);
          RequestSwitch(1);
        }
        return 0;
      }
      break;
    case WM_SYSKEYUP:
      if (wParam == VK_RETURN && !displayChanged) RequestSwitch(record.fullScreen ? 0 : 1);
      break;
    case WM_SYSCOMMAND: {
      const LRESULT result = SysCommand(window, wParam, lParam, handled);
      if (handled) return result;
      break;
    }
    case WM_IME_NOTIFY:
      return ImeOpen() ? DefWindowProcA(window, message, wParam, lParam) : 0;
    case WM_ERASEBKGND:
      return 0;
  }
  DispatchWindowHooks(attached, window, message, wParam, lParam);
  if (handled) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

void ApplyDisplayMode() {
  if (displayChanged) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_DISPLAYFLAGS;
    mode.dmBitsPerPel = DWORD(screenDepth);
    char text[512];
    std::snprintf(text, sizeof text, kDepthWarningText, HostOsVersion().family == 1 ? "9x系" : "2000");
    MessageBoxA(record.window, text, kDepthWarningTitle, MB_ICONWARNING);
    ChangeDisplaySettingsA(&mode, CDS_RESET);
    displayChanged = false;
    return;
  }
  if (WaitForSingleObject(record.displaySwitched, 1) == WAIT_OBJECT_0) return;
  _IDirectGraphics* graphics = HostGraphics();
  if (ScreenSized()) {
    record.fullScreen = 1;
  } else if (!record.fullScreen) {
    if (graphics) graphics->SetFullScreen(0);
    SetWindowLongA(record.window, GWL_STYLE, LONG(record.style | WS_VISIBLE));
    SetWindowPos(record.window, HWND_NOTOPMOST, record.windowedRect.left, record.windowedRect.top,
                 record.outerWidth, record.outerHeight, SWP_NOCOPYBITS);
    PaintBlack(record.window);
    InvalidateRect(nullptr, nullptr, TRUE);
    UpdateWindow(record.window);
  } else {
    SetWindowLongA(record.window, GWL_STYLE, LONG((record.style & ~WS_SYSMENU) | WS_VISIBLE));
    SetWindowPos(record.window, HWND_TOPMOST, -GetSystemMetrics(SM_CXDLGFRAME),
                 -(GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION)), 0, 0,
                 SWP_NOSENDCHANGING | SWP_NOSIZE);
    if (graphics) graphics->SetFullScreen(record.fullScreen);
  }
  SetEvent(record.displaySwitched);
}

}  // namespace

WindowRecord& HostWindowRecord() { return record; }

WindowService::WindowService() {
  std::memset(&record, 0, sizeof record);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  record.mutex = CreateMutexA(nullptr, FALSE, nullptr);
  record.style = WS_POPUPWINDOW | WS_DLGFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  record.previousProcedure = DefWindowProcA;
  record.icon = LoadIconA(instance, MAKEINTRESOURCEA(100));
  record.pendingCursor = LoadCursorA(nullptr, IDC_ARROW);

  std::snprintf(className, sizeof className, "class #%lu:%lu", GetCurrentProcessId(), GetCurrentThreadId());
  WNDCLASSEXA& windowClass = record.windowClass;
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_CLASSDC | CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.cbWndExtra = 4;
  windowClass.hInstance = instance;
  windowClass.hIcon = record.icon;
  windowClass.hCursor = record.pendingCursor;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = className;
  record.classAtom = RegisterClassExA(&windowClass);

  record.displaySwitched = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  record.window = CreateWindowExA(0, className, nullptr, record.style, 0, 0, 0, 0, nullptr, nullptr, instance,
                                  &record);
}

WindowService::~WindowService() {
  const DWORD position = DWORD(uint16_t(record.windowedRect.left)) << 16 | uint16_t(record.windowedRect.top);
  if (Registry* registry = HostRegistry()) registry->WriteValue("screen", REG_DWORD, sizeof position, &position);
  {
    WindowLock lock;
    while (WindowHookNode* node = record.hooks) {
      record.hooks = node->next;
      delete node;
    }
  }
  UnregisterClassA(className, record.windowClass.hInstance);
  CloseHandle(record.displaySwitched);
  CloseHandle(record.mutex);
  record.displaySwitched = nullptr;
  record.mutex = nullptr;
}

int WindowService::GetHandle(void** window) {
  if (window) *window = record.window;
  return 0;
}

int WindowService::Show(int clientWidth, int clientHeight) {
  ServiceTable* services = HostServices();
  if (clientWidth == 0 || (services && services->Signal()->IsEnding() == 0)) return -1;
  record.outerWidth = clientWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  record.outerHeight = clientHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int x, y;
  DWORD stored = 0;
  Registry* registry = HostRegistry();
  if (!registry || registry->ReadValue("screen", REG_DWORD, sizeof stored, &stored) != 0) {
    x = (screenWidth - clientWidth) / 2;
    y = (screenHeight - clientHeight) / 2;
  } else {
    x = int16_t(stored >> 16) > 0 ? int16_t(stored >> 16) : 0;
    y = int16_t(stored & 0xFFFF) > 0 ? int16_t(stored & 0xFFFF) : 0;
    if (x + record.outerWidth > screenWidth) x = screenWidth - record.outerWidth;
    if (y + record.outerHeight > screenHeight) y = screenHeight - record.outerHeight;
  }
  record.windowedRect = {x, y, x + record.outerWidth, y + record.outerHeight};
  SetWindowPos(record.window, nullptr, x, y, record.outerWidth, record.outerHeight, SWP_NOZORDER);
  ShowWindow(record.window, SW_SHOWNORMAL);
  ValidateRect(record.window, nullptr);
  SetForegroundWindow(record.window);
  SetFocus(record.window);
  PaintBlack(record.window);
  SendMessageA(record.window, kMessageWindowShown, 0, 0);
  return 0;
}

int WindowService::SetTitle(const char* text) {
  if (!text) return -1;
  SetWindowTextA(record.window, text);
  return 0;
}

int WindowService::SetIconFile(const char* file) {
  HICON icon = nullptr;
  if (ReadIconFile(file, &icon) != 0) return -1;
  record.icon = icon;
  HICON old = reinterpret_cast<HICON>(SetClassLongA(record.window, GCL_HICON, LONG(icon)));
  if (old && old != icon) DestroyIcon(old);
  return 0;
}

int WindowService::SetCursorFile(const char* file) {
  HICON cursor = nullptr;
  if (file && ReadIconFile(file, &cursor) != 0) return -1;
  if (!cursor) cursor = LoadCursorA(nullptr, IDC_ARROW);
  WindowLock lock;
  record.pendingCursor = cursor;
  return 0;
}

int WindowService::SetFullScreen(int on) {
  if (ScreenSized()) return -2;
  if (on == record.fullScreen) return 0;
  ShowWindow(record.window, SW_RESTORE);
  RequestSwitch(on);
  if (OnMainThread()) ApplyDisplayMode();
  else WaitForSingleObject(record.displaySwitched, INFINITE);
  return 0;
}

int WindowService::GetFullScreen(int* out) {
  if (ScreenSized()) return -2;
  if (!out) return -1;
  *out = record.fullScreen;
  return 0;
}

int WindowService::GetDC(void** dc) {
  if (!dc) return -1;
  *dc = ::GetDC(record.window);
  return 0;
}

int WindowService::ReleaseDC(void* dc) {
  if (!dc) return -1;
  ::ReleaseDC(record.window, static_cast<HDC>(dc));
  return 0;
}

void __stdcall AddWindowHook(WindowHookCallback callback, uint32_t user) {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(callback), &module);
  WindowLock lock;
  record.hooks = new WindowHookNode{callback, user, record.hooks, module};
}

void RemoveWindowHooksOf(HMODULE module) {
  if (!module || !record.mutex) return;
  WindowLock lock;
  for (WindowHookNode** link = &record.hooks; *link;) {
    WindowHookNode* node = *link;
    if (node->module == module) {
      *link = node->next;
      delete node;
    } else {
      link = &node->next;
    }
  }
}

int PumpMessages() {
  if (!OnMainThread()) return 0;
  {
    WindowLock lock;
    if (record.pendingCursor != record.windowClass.hCursor) {
      HCURSOR old = record.windowClass.hCursor;
      SetClassLongA(record.window, GCL_HCURSOR, LONG(record.pendingCursor));
      SetCursor(record.pendingCursor);
      if (old) DestroyCursor(old);
      record.windowClass.hCursor = record.pendingCursor;
    }
  }
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return -1;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    Sleep(1);
  }
  ApplyDisplayMode();
  return 0;
}
