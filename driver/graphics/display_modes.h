#pragma once
// The low-level keyboard hook that is installed while full screen is on
// (Windows NT): it swallows Ctrl+Esc, the Windows keys and Alt with any key
// but F4 and Enter, so the player cannot switch away by accident.
#include <windows.h>

LRESULT CALLBACK FullScreenKeyboardHook(int code, WPARAM message, LPARAM data);

bool FullScreenKeyboardHookInstalled();
