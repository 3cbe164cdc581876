#pragma once
// Device entries of the service table: interface objects whose slots forward
// every call, word for word, to the same slot of the device root's interface,
// and answer -1 while the device is not loaded.
#include <cstddef>

#include "host/proxy_slots.h"

// The root object each device group handed over, or null.
void SetDeviceRoot(DeviceGroup group, void* root);

// An interface object with a generated table; its only field is the vptr.
struct ProxyEntry {
  explicit ProxyEntry(size_t interfaceIndex);
  const void* const* vptr;
};
static_assert(sizeof(ProxyEntry) == sizeof(void*));

// Index into kProxyInterfaces of the entry at a service-table offset.
constexpr size_t ProxyIndex(uint32_t tableOffset) {
  for (size_t i = 0; i < sizeof kProxyInterfaces / sizeof kProxyInterfaces[0]; ++i)
    if (kProxyInterfaces[i].tableOffset == tableOffset) return i;
  return size_t(-1);
}
