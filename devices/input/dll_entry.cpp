// The input device's entry: binds to the host, builds the one root and adds
// the window hook; a device whose root cannot be made fails to load.
#include <windows.h>

#include "devices/input/input_root.h"
#include "devices/input/win32_platform.h"
#include "plugin/module_entry.h"
#include "plugin/window.h"

namespace {

HINSTANCE thisModule = nullptr;

// User value: the root's _IMouse object.
void __stdcall InputHook(WindowMessage message, uint32_t user) {
  static_cast<InputRoot*>(reinterpret_cast<_IMouse*>(uintptr_t(user)))
      ->OnWindowMessage(message.message, message.wParam, message.lParam);
}

void* CreateRoot() {
  static Win32Platform platform(thisModule);
  static InputRoot root(platform, RegisterWindowMessageA("MSWHEEL_ROLLMSG"));
  void* add = nullptr;
  if (Host().query->QueryInterface(IID_AddWindowHook, &add) == 0 && add)
    reinterpret_cast<AddWindowHookFunction>(add)(InputHook, uint32_t(uintptr_t(static_cast<_IMouse*>(&root))));
  return static_cast<_IInput*>(&root);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) thisModule = module;
  return PluginEntry(module, reason, CreateRoot, RootFailure::FailLoad);
}
