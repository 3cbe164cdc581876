// The entry of "maskextend": binds to the host and hands over the root.
#include <windows.h>

#include "extend/mask/mask_extend.h"
#include "plugin/module_entry.h"

namespace {

void* CreateRoot() {
  if (!Host().services) return nullptr;
  static _IMASKEXTEND extend;
  return static_cast<_IRefExtend*>(&extend);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
