#pragma once
// The host window's one record, shared by the window service, its procedure,
// the hook list and the display switch, and what all of them use.
#include <windows.h>

#include "plugin/host_services.h"
#include "plugin/window.h"

extern WindowRecord hostWindow;

// Holds the window mutex: the pending cursor and the hook list.
class WindowLock {
 public:
  WindowLock() { WaitForSingleObject(hostWindow.mutex, INFINITE); }
  ~WindowLock() { ReleaseMutex(hostWindow.mutex); }
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;
};

// Fills the client area with black and validates the whole window.
void PaintBlack(HWND window);

// The operating system as _IInformation reports it.
OsVersion HostOsVersion();

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
