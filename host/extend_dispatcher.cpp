/*
 * Loads the libraries found in the extend folder, asks each root for its key and keeps them in one
 * list. Create searches that list and lets the matching root make the call object; Release, Call,
 * IsRunning and Control then go straight to the object without the list. Control with a null call
 * instead addresses a whole class of extends.
 */
#include "host/extend_dispatcher.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "host/module_folder.h"
#include "host/plugin_loader.h"
#include "host/window.h"

namespace {

struct ExtendNode {
  uint32_t key;
  std::unique_ptr<ModuleHolder> holder;
  _IRefExtend* root;
};

// Head first; built and destroyed on the main thread, read without a lock.
std::vector<ExtendNode> extends;

_IExtendCall* AsCall(void* call) { return static_cast<_IExtendCall*>(call); }

}  // namespace

ExtendDispatcher::ExtendDispatcher() {
  for (const std::string& file : FindModuleFiles("device\\extend\\*.dll")) {
    ExtendNode node{0, LoadPlugin(("extend\\" + file).c_str()), nullptr};
    node.root = static_cast<_IRefExtend*>(node.holder->Root());
    if (node.root) node.root->GetKey(&node.key);
    // Inserting at the front means the library loaded last is searched first, so it wins in Create
    // when two share a key.
    extends.insert(extends.begin(), std::move(node));
  }
}

ExtendDispatcher::~ExtendDispatcher() {
  // The devices unload after the extends and may still reach the window.
  for (ExtendNode& node : extends) {
    // The hooks must go while the module is still loaded, and its handle is only reachable before
    // the holder is reset.
    RemoveWindowHooksOf(node.holder->Module());
    node.holder.reset();
  }
  extends.clear();
}

int ExtendDispatcher::Create(void** out, uint32_t key) {
  if (!out) return -1;
  if (extends.empty()) return -2;
  for (ExtendNode& node : extends)
    if (node.root && node.key == key) return node.root->CreateCall(out);
  return -1;
}

int ExtendDispatcher::Release(void* call) {
  if (call) AsCall(call)->Release();
  return 0;
}

int ExtendDispatcher::Call(void* call, int command, ...) {
  if (!call) return -1;
  // Variable arguments cannot be passed on as such, so the object receives them as a va_list,
  // valid only until va_end.
  va_list arguments;
  va_start(arguments, command);
  const int result = AsCall(call)->Command(command, arguments);
  va_end(arguments);
  return result;
}

int ExtendDispatcher::IsRunning(void* call, int* out) {
  if (!call) return -1;
  return AsCall(call)->IsRunning(out);
}

int ExtendDispatcher::Control(void* call, int code) {
  if (call) return AsCall(call)->Control(uint32_t(code));
  if (extends.empty()) return -2;
  // There is no early exit: each extend whose masked key equals the code is ticked.
  for (ExtendNode& node : extends)
    if (node.root && (node.key & kExtendClassMask) == uint32_t(code)) node.root->TickAll();
  return -1;
}
