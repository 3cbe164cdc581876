// The file plug-in: binds to the host and hands over its root.
#include <windows.h>

#include "devices/file/file_device.h"
#include "plugin/module_entry.h"

namespace {

void* CreateRoot() {
  static FileDevice device(Host().services->Search(), Host().codecs);
  return static_cast<_IFile*>(&device);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
