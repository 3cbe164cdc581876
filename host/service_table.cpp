/*
 * Keeps one plugin module per device group and publishes its root while the module is loaded.
 */
#include "host/service_table.h"

#include <memory>

#include "host/plugin_loader.h"
#include "host/slot_call.h"

namespace {
std::unique_ptr<ModuleHolder> deviceHolders[kDeviceGroupCount];
}  // namespace

int MediaService::Shutdown() {
  if (!OnMainThread()) return -1;
  CallSlot(reinterpret_cast<char*>(this) + (kServiceMovie - kServiceMedia), 1);  // _IMovie::Shutdown
  return 0;
}

void LoadDevice(DeviceGroup group, const char* module) {
  deviceHolders[group] = LoadPlugin(module);
  SetDeviceRoot(group, deviceHolders[group]->Root());
}

void UnloadDevice(DeviceGroup group) {
  // The root is withdrawn and the module's window hooks are removed while its holder still exists,
  // because the reset destroys it.
  SetDeviceRoot(group, nullptr);
  if (deviceHolders[group]) RemoveWindowHooksOf(deviceHolders[group]->Module());
  deviceHolders[group].reset();
}
