// A codec module that logs its calls and accepts GetInfo for names that end
// in its own extension (SPY_NAME).
#include <windows.h>

#include <cstring>

#include "plugin/module_entry.h"
#include "tests/host/spy_log.h"

namespace {

class SpyCodec final : public _ICodec {
 public:
  int Destroy() override { return 0; }
  int Notify(void*) override { SpyLog("codec %s Notify", SPY_NAME); return 0; }
  int Start() override { SpyLog("codec %s Start", SPY_NAME); return 0; }
  int Stop() override { SpyLog("codec %s Stop", SPY_NAME); return 0; }
  // The extension is what follows the last dot, compared without regard to case. A null name or
  // one without a dot is logged as "no" and answered -1, which refuses it.
  int GetInfo(int kind, const char* name, void*) override {
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    const bool mine = dot && lstrcmpiA(dot + 1, SPY_NAME) == 0;
    SpyLog("codec %s GetInfo %d %s", SPY_NAME, kind, mine ? "yes" : "no");
    return mine ? 0 : -1;
  }
  int Open(int, void*, const char*, void*) override { return -1; }
};

void* CreateRoot() {
  // The function-local static is built on the first call and stays at one address, so the caller
  // gets a pointer it must not free; Destroy frees nothing.
  static SpyCodec codec;
  SpyLog("load codec %s", SPY_NAME);
  return &codec;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) SpyLog("unload codec %s", SPY_NAME);
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
