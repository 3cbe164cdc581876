// The script engine plug-in: binds to the host and hands over its device.
#include <windows.h>

#include "plugin/module_entry.h"
#include "script/core/script_device.h"
#include "script/device/service_script_host.h"
#include "script/state/save_state.h"
#include "script/state/windows_save_storage.h"

namespace {

std::string ProgramFolder(ServiceTable& services) {
  char folder[MAX_PATH] = {};
  services.Search()->GetBaseDirectory(folder, sizeof folder);
  folder[MAX_PATH - 1] = 0;
  return folder;
}

// Everything the device works through; built once, destroyed when the
// module is unloaded.
struct ScriptEngine {
  explicit ScriptEngine(ServiceTable& services)
      : storage(*services.File(), ProgramFolder(services)),
        host(services, storage, ProgramFolder(services)),
        states(storage),
        device(host, &states) {}

  WindowsSaveStorage storage;
  ServiceScriptHost host;
  SaveStateStore states;
  ScriptDevice device;
};

void* CreateRoot() {
  static ScriptEngine engine(*Host().services);
  return static_cast<_IScript*>(&engine.device);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::FailLoad);
}
