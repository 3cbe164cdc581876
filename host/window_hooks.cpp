/*
 * Keeps the hooks in a linked list headed by hostWindow.hooks, with every change and walk under
 * the window mutex. Each node remembers its callback's module, so a module's hooks can be dropped
 * together.
 */
#include "host/window_hooks.h"

#include "host/window_record.h"

struct WindowHookNode {
  WindowHookCallback callback;
  uint32_t user;
  WindowHookNode* next;
  HMODULE module;  // whose code the callback is
};

void __stdcall AddWindowHook(WindowHookCallback callback, uint32_t user) {
  // Stays null when the address lies in no module; such a hook remains until FreeWindowHooks. The
  // lookup does not keep the module loaded.
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(callback), &module);
  WindowLock lock;
  hostWindow.hooks = new WindowHookNode{callback, user, hostWindow.hooks, module};
}

void RemoveWindowHooksOf(HMODULE module) {
  if (!module || !hostWindow.mutex) return;
  WindowLock lock;
  // link addresses the pointer that leads to the node, so the head needs no special case.
  for (WindowHookNode** link = &hostWindow.hooks; *link;) {
    WindowHookNode* node = *link;
    if (node->module == module) {
      *link = node->next;
      delete node;
    } else {
      link = &node->next;
    }
  }
}

void DispatchWindowHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The owning thread may lock again, so a hook can add another; the new head is first called for
  // the next message.
  WindowLock lock;
  const WindowMessage passed{window, message, uint32_t(wParam), uint32_t(lParam), {0, 0, 0}};
  try {
    for (WindowHookNode* node = hostWindow.hooks; node; node = node->next) node->callback(passed, node->user);
  } catch (...) {
    // A throwing hook ends the walk for this message.
  }
}

void FreeWindowHooks() {
  WindowLock lock;
  while (WindowHookNode* node = hostWindow.hooks) {
    hostWindow.hooks = node->next;
    delete node;
  }
}
