// The script engine plug-in: binds to the host and hands over its device.
#include <windows.h>

#include "plugin/module_entry.h"
#include "script/core/script_device.h"
#include "script/device/service_script_host.h"

namespace {

void* CreateRoot() {
  static ServiceScriptHost host(Host().services);
  static ScriptDevice device(host);
  return static_cast<_IScript*>(&device);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::FailLoad);
}
