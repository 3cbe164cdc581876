// The game module kelvosys: the host finds it by its one export, Main, and
// runs Main on the game thread; its result is the exit code. A test build
// (KELVOSYS_TRACE) also writes the scenario runtime's trace.
#include <windows.h>

#include "game/scenario/game_phases.h"
#include "game/system/framework_entry.h"
#ifdef KELVOSYS_TRACE
#include "game/scenario/scenario_file_trace.h"
#endif

extern "C" __declspec(dllexport) int Main() {
#ifdef KELVOSYS_TRACE
  InstallFileTrace();
#endif
  return RunGame();
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return FrameworkEntry(module, reason); }
