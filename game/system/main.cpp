// The game module kelvosys: the host finds it by its one export, Main, and
// runs Main on the game thread; its result is the exit code.
#include <windows.h>

#include "game/system/framework_entry.h"
#include "game/system/main_context_run.h"

extern "C" __declspec(dllexport) int Main() { return RunMainContext(nullptr); }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return FrameworkEntry(module, reason); }
