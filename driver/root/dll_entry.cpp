// The driver library's entry: binds to the host and hands over the root.
#include <windows.h>

#include "driver/root/directx_root.h"
#include "plugin/module_entry.h"

namespace {
void* CreateRoot() { return DriverRootObject(); }
}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  return PluginEntry(module, reason, CreateRoot, RootFailure::Ignore);
}
