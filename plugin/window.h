#pragma once
// The host window's record and what window hooks receive.
#include <windows.h>

#include <cstddef>
#include <cstdint>

struct WindowHookNode;

// One static record of the host; its address is kept in the window's extra
// word 0 (GetWindowLongA(window, 0)). The input device sets the pending
// cursor under the window mutex.
struct WindowRecord {
  uint32_t classAtom;
  HANDLE mutex;
  uint32_t style;
  WNDCLASSEXA windowClass;
  WNDPROC previousProcedure;  // DefWindowProcA
  HWND window;
  HICON icon;
  HCURSOR pendingCursor;
  HANDLE displaySwitched;     // manual reset; reset while a switch is pending
  int32_t outerWidth;
  int32_t outerHeight;
  RECT windowedRect;
  int32_t fullScreen;
  WindowHookNode* hooks;
};
static_assert(sizeof(WindowRecord) == 112);
static_assert(offsetof(WindowRecord, mutex) == 0x04);
static_assert(offsetof(WindowRecord, windowClass) == 0x0C);
static_assert(offsetof(WindowRecord, windowClass) + offsetof(WNDCLASSEXA, hCursor) == 0x28);
static_assert(offsetof(WindowRecord, previousProcedure) == 0x3C);
static_assert(offsetof(WindowRecord, window) == 0x40);
static_assert(offsetof(WindowRecord, icon) == 0x44);
static_assert(offsetof(WindowRecord, pendingCursor) == 0x48);
static_assert(offsetof(WindowRecord, displaySwitched) == 0x4C);
static_assert(offsetof(WindowRecord, outerWidth) == 0x50);
static_assert(offsetof(WindowRecord, windowedRect) == 0x58);
static_assert(offsetof(WindowRecord, fullScreen) == 0x68);
static_assert(offsetof(WindowRecord, hooks) == 0x6C);

// Passed to each hook by value, with the hook's user value after it.
struct WindowMessage {
  HWND window;
  uint32_t message;
  uint32_t wParam;
  uint32_t lParam;
  uint32_t zero[3];
};
static_assert(sizeof(WindowMessage) == 28);

// The host's private window messages.
inline constexpr UINT kMessageWindowShown = 0x401;   // sent by Show
inline constexpr UINT kMessageCreateDevice = 0x402;  // sent by the video device
