#pragma once
// The game module's entry routine, for its DllMain: binds to the host (only
// the system object and the service table) and gives the framework its
// services.
#include <windows.h>

BOOL FrameworkEntry(HINSTANCE module, DWORD reason);
