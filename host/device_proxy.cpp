/*
 * Generates a function table for each entry of kProxyInterfaces, whose forwarding slots call the
 * same slot of a device object. The object is looked up in deviceRoots at each call, so
 * SetDeviceRoot can change it while a ProxyEntry keeps its table.
 */
#include "host/device_proxy.h"

#include <cstdint>
#include <utility>

namespace {

// Written only while the service table is built and destroyed.
void* deviceRoots[kDeviceGroupCount] = {};

#define THISCALL __attribute__((thiscall))

template <size_t Interface, size_t Slot, typename Words>
struct SlotCall;

template <size_t Interface, size_t Slot, size_t... W>
struct SlotCall<Interface, Slot, std::index_sequence<W...>> {
  template <size_t>
  using Word = uint32_t;

  // Arguments pass through as plain 32-bit words. Their number must match the real method, because
  // a thiscall callee removes its own arguments from the stack.
  static int THISCALL Call(void*, Word<W>... words) {
    constexpr ProxyInterface proxy = kProxyInterfaces[Interface];
    constexpr int kind = proxy.slots[Slot];
    if constexpr (kind == kSlotDestructor) {
      return 0;
    } else if constexpr (kind == kSlotReserved) {
      return -1;
    } else {
      auto* root = static_cast<char*>(deviceRoots[proxy.group]);
      // Without a device in the group, a forwarding call fails with -1.
      if (!root) return -1;
      // The offset picks the interface's own table pointer inside the root object.
      void* target = root + proxy.rootOffset;
      using Target = int(THISCALL*)(void*, Word<W>...);
      const auto table = *reinterpret_cast<void* const* const*>(target);
      const int result = reinterpret_cast<Target>(table[Slot])(target, words...);
      // The device is still called; only its answer is replaced by 0.
      if constexpr (kind == kSlotShutdownZero) return 0;
      return result;
    }
  }
};

template <size_t Interface, size_t... Slot>
const void* const* MakeTable(std::index_sequence<Slot...>) {
  static const void* const table[] = {reinterpret_cast<const void*>(
      &SlotCall<Interface, Slot,
                std::make_index_sequence<SlotWords(kProxyInterfaces[Interface].slots[Slot])>>::Call)...};
  return table;
}

template <size_t... Interface>
const void* const* TableFor(size_t index, std::index_sequence<Interface...>) {
  // One table per interface, in array order, so the index must be below the array's length.
  static const void* const* const tables[] = {
      MakeTable<Interface>(std::make_index_sequence<kProxyInterfaces[Interface].slotCount>())...};
  return tables[index];
}

}  // namespace

void SetDeviceRoot(DeviceGroup group, void* root) { deviceRoots[group] = root; }

ProxyEntry::ProxyEntry(size_t interfaceIndex)
    : vptr(TableFor(interfaceIndex,
                    std::make_index_sequence<sizeof kProxyInterfaces / sizeof kProxyInterfaces[0]>())) {}
