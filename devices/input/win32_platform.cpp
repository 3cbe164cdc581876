/*
 * Answers the input device's questions through Win32 calls and the host's services. The window
 * handle is fetched anew for each request that needs it, and without a window the answers are
 * false or an empty area. Hiding the cursor swaps the pending cursor in the host's record, under
 * the record's mutex, for a blank one and keeps a copy to put back.
 */
#include "devices/input/win32_platform.h"

#include "plugin/module_entry.h"
#include "plugin/window.h"

namespace {

constexpr WORD kBlankCursorId = 1001;

HWND HostWindow() {
  void* window = nullptr;
  if (ServiceTable* services = Host().services) services->Window()->GetHandle(&window);
  return static_cast<HWND>(window);
}

class WindowRecordLock {
 public:
  explicit WindowRecordLock(WindowRecord* record) : record_(record) {
    WaitForSingleObject(record_->mutex, INFINITE);
  }
  ~WindowRecordLock() { ReleaseMutex(record_->mutex); }
  WindowRecordLock(const WindowRecordLock&) = delete;
  WindowRecordLock& operator=(const WindowRecordLock&) = delete;

 private:
  WindowRecord* record_;
};

}  // namespace

uint16_t Win32Platform::AsyncKeyState(int key) { return uint16_t(GetAsyncKeyState(key)); }

bool Win32Platform::WindowInFront() {
  HWND window = HostWindow();
  return window && GetForegroundWindow() == window;
}

ScreenRect Win32Platform::ClientArea() {
  HWND window = HostWindow();
  RECT client{};
  POINT origin{0, 0};
  if (window) {
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
  }
  // GetClientRect answers with left and top 0, so right and bottom are the width and height to add
  // to the origin.
  return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

ScreenPoint Win32Platform::CursorPosition() {
  POINT point{};
  GetCursorPos(&point);
  return {point.x, point.y};
}

void Win32Platform::MoveCursor(ScreenPoint to) { SetCursorPos(to.x, to.y); }

void Win32Platform::Clip(const ScreenRect* area) {
  if (!area) {
    ::ClipCursor(nullptr);
    return;
  }
  const RECT rect{area->left, area->top, area->right, area->bottom};
  ::ClipCursor(&rect);
}

void Win32Platform::YieldTimeSlice() {
  if (ServiceTable* services = Host().services) services->Timer()->Sleep(0);
}

void Win32Platform::SwapCursor(bool hide) {
  HWND window = HostWindow();
  auto* record = window ? reinterpret_cast<WindowRecord*>(GetWindowLongA(window, 0)) : nullptr;
  if (!record) return;
  WindowRecordLock lock(record);
  if (hide) {
    HCURSOR blank = static_cast<HCURSOR>(
        LoadImageA(module_, MAKEINTRESOURCEA(kBlankCursorId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_VGACOLOR));
    // Nothing has been changed yet, so a failed load leaves the pending cursor and the saved copy
    // as they were.
    if (!blank) return;
    if (saved_) DestroyCursor(saved_);
    // The original may be destroyed once it is replaced, so only a copy can be restored later.
    saved_ = record->pendingCursor ? CopyIcon(record->pendingCursor) : nullptr;
    record->pendingCursor = blank;
    blank_ = blank;
    return;
  }
  // The host's pump destroys the cursor it replaces; a blank cursor that
  // never reached the window is this device's to destroy.
  if (record->pendingCursor == blank_ && record->windowClass.hCursor != blank_) DestroyCursor(blank_);
  blank_ = nullptr;
  // The copy now belongs to the record, so saved_ is cleared without destroying it.
  record->pendingCursor = saved_;
  saved_ = nullptr;
}
