// An extend module with key 0x10101 that logs its calls and has a window hook.
#include <windows.h>

#include "plugin/extend.h"
#include "plugin/module_entry.h"
#include "plugin/window.h"
#include "tests/host/spy_log.h"

namespace {

class SpyCall final : public ExtendCallObject<SpyCall> {
 public:
  int Destroy() { return 0; }
  int Release() { SpyLog("extend call Release"); return 0; }
  int AttachLayer(LayerRecord*) { return 0; }
  int DetachLayer(LayerRecord*) { return 0; }
  // Takes one int from the list whatever the command number is, so a caller has to pass at least
  // one int after the command.
  int Command(int command, va_list arguments) {
    SpyLog("extend call Command %d %d", command, va_arg(arguments, int));
    return 0;
  }
  int IsRunning(int* out) { if (out) *out = 1; return 0; }
  int Control(uint32_t mode) { SpyLog("extend call Control %u", mode); return 0; }
  int OnFrame(LayerRecord*) { return 0; }
  int Tick() { return 0; }
};

class SpyExtend final : public _IRefExtend {
 public:
  int Destroy() override { return 0; }
  int GetKey(uint32_t* out) override { *out = 0x10101; return 0; }
  // Hands out the same static object on each call. The cast comes before the store because a void
  // pointer loses the type: the reader takes the address as an _IExtendCall, not as a SpyCall.
  int CreateCall(void** out) override {
    static SpyCall call;
    *out = static_cast<_IExtendCall*>(&call);
    return 0;
  }
  int TickAll() override { SpyLog("extend TickAll"); return 0; }
};

void __stdcall Hook(WindowMessage message, uint32_t) {
  if (message.message == kMessageWindowShown) SpyLog("extend hook shown");
}

void* CreateRoot() {
  static SpyExtend extend;
  SpyLog("load extend");
  void* add = nullptr;
  // Host().query has to be set before this runs. If the hook function is not found, the module
  // still loads and only the "extend hook shown" line stays out of the log.
  if (Host().query->QueryInterface(IID_AddWindowHook, &add) == 0 && add)
    reinterpret_cast<AddWindowHookFunction>(add)(Hook, 0);
  return &extend;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) SpyLog("unload extend");
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
