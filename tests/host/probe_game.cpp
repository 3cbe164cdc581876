// A game module whose Main returns 5, throws the int 7, throws another type,
// or waits for the close request and then returns 5 (PROBE_MODE 0 to 3), and
// logs when it is freed. It hooks the window and shows it first.
#include <windows.h>

#include "plugin/module_entry.h"
#include "plugin/window.h"
#include "tests/host/spy_log.h"

namespace {
struct OtherError {
  int code;
};

void __stdcall Hook(WindowMessage message, uint32_t) {
  if (message.message == kMessageWindowShown) SpyLog("game hook shown");
}

}  // namespace

extern "C" __declspec(dllexport) int Main() {
  ServiceTable* services = Host().services;
  if (!services) return 99;
  // A hook of the game's own, which the devices unloading after it must not reach.
  void* add = nullptr;
  if (Host().query->QueryInterface(IID_AddWindowHook, &add) == 0 && add)
    reinterpret_cast<AddWindowHookFunction>(add)(Hook, 0);
  services->Window()->Show(800, 600);
  SpyLog("game Main");
  if (PROBE_MODE == 1) throw 7;
  if (PROBE_MODE == 2) throw OtherError{3};
  if (PROBE_MODE == 3) {
    for (int waited = 0; services->Signal()->PollClose() != 0; waited += 10) {
      if (waited > 30000) return 98;
      services->Timer()->Sleep(10);
    }
    SpyLog("game close request");
  }
  return 5;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) SpyLog("unload game");
  return GameModuleEntry(module, reason);
}
