#pragma once
// The window-hook list: hooks modules add with AddWindowHook, called from the
// window procedure, newest first, under the window mutex.
#include <windows.h>

#include "plugin/host_services.h"
#include "plugin/window.h"

// The function handed out for IID_AddWindowHook.
void __stdcall AddWindowHook(WindowHookCallback callback, uint32_t user);

// Drops the hooks whose code lies in MODULE; called before it is unloaded.
void RemoveWindowHooksOf(HMODULE module);

// Calls every hook with the message; an exception out of a hook ends the walk.
void DispatchWindowHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Frees every hook (the window's destruction).
void FreeWindowHooks();
