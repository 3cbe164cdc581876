#pragma once
// Switching between a window and full screen, and the colour-depth guard of
// older systems. Requests only set the wanted mode; ApplyDisplayMode carries
// it out on the main thread.
#include <windows.h>

// Asks for full screen (1) or a window (0); pending until applied.
void RequestSwitch(int fullScreen);
bool SwitchPending();

// The driver's graphics part reports that the window covers the screen.
bool ScreenSized();

// A colour-depth change is waiting to be undone; switch requests are refused.
bool DisplayChanged();

// The screen's depth when the window was created.
void RecordScreenDepth();

// WM_DISPLAYCHANGE with the new depth.
void OnDisplayChange(HWND window, WPARAM depth);

// Main thread: undoes a refused depth change, or applies a pending switch.
void ApplyDisplayMode();
