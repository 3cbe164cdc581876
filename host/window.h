#pragma once
// The host's one top-level window: _IWindow (service table 0x10) and the main
// thread's message pump. The procedure, the hook list and the display switch
// have their own files.
#include <windows.h>

#include "plugin/host_services.h"
#include "plugin/window.h"
#include "host/window_hooks.h"

class WindowService final : public _IWindow {
 public:
  WindowService();   // registers the class and creates the hidden window
  ~WindowService();  // saves the position, frees hooks, unregisters the class

  int Destroy() override { return 0; }
  int GetHandle(void** window) override;
  int Show(int clientWidth, int clientHeight) override;
  int SetTitle(const char* text) override;
  int SetIconFile(const char* file) override;
  int SetCursorFile(const char* file) override;
  int SetFullScreen(int on) override;
  int GetFullScreen(int* out) override;
  int GetDC(void** dc) override;
  int ReleaseDC(void* dc) override;
};

// Main loop, once per turn: pending cursor, waiting messages, pending
// display switch. -1 when WM_QUIT was met.
int PumpMessages();

