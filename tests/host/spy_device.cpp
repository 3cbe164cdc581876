// A device module whose every slot logs its call (SPY_NAME, SPY_GROUP).
#include <windows.h>

#include "plugin/module_entry.h"
#include "tests/host/spy_interfaces.h"
#include "tests/host/spy_log.h"

namespace {

void LogCall(uint32_t offset, int slot, const uint32_t* words, int count) {
  char text[160];
  int length = wsprintfA(text, "%s %x %d", SPY_NAME, offset, slot);
  for (int i = 0; i < count; ++i) length += wsprintfA(text + length, " %d", int(words[i]));
  SpyLog("%s", text);
}

// SPY_FAIL_DEVICE names a device whose creation fails.
bool CreationFails() {
  char name[32] = {};
  return GetEnvironmentVariableA("SPY_FAIL_DEVICE", name, sizeof name) && lstrcmpA(name, SPY_NAME) == 0;
}

void* CreateRoot() {
  if (CreationFails()) {
    SpyLog("refuse %s", SPY_NAME);
    return nullptr;
  }
  static SpyRoot root(SPY_GROUP);
  SetSpyRecorder(&LogCall);
  SpyLog("load %s", SPY_NAME);
  return &root;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) {
    SpyLog("unload %s", SPY_NAME);
    // A device's unload may still reach the window, and with it every hook.
    void* window = nullptr;
    if (Host().services && Host().services->Window()->GetHandle(&window) == 0 && window)
      SendMessageA(static_cast<HWND>(window), WM_NULL, 0, 0);
  }
  return PluginEntry(module, reason, &CreateRoot, RootFailure::FailLoad);
}
