// The resource device's entry: binds to the host, builds the one root and
// adds the window hook, with the root's _IFont object as its user value.
#include <windows.h>

#include "devices/resource/resource_root.h"
#include "devices/resource/win32_resource_platform.h"
#include "plugin/module_entry.h"
#include "plugin/window.h"

namespace {

void __stdcall ResourceHook(WindowMessage message, uint32_t user) {
  static_cast<ResourceRoot*>(reinterpret_cast<_IFont*>(uintptr_t(user)))
      ->OnWindowMessage(message.message, message.wParam, message.lParam);
}

void* CreateRoot() {
  if (!Host().codecs) return nullptr;
  static Win32ResourcePlatform platform;
  static ResourceRoot root(Host().codecs, platform);
  root.ListTypefaces();
  void* add = nullptr;
  if (Host().query->QueryInterface(IID_AddWindowHook, &add) == 0 && add)
    reinterpret_cast<AddWindowHookFunction>(add)(ResourceHook, uint32_t(uintptr_t(static_cast<_IFont*>(&root))));
  root.CloseIme();
  return static_cast<_IResource*>(&root);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  return PluginEntry(module, reason, CreateRoot, RootFailure::FailLoad);
}
