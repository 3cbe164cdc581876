#pragma once
// Interface objects whose slots record each call: the table offset of the
// interface, the slot and its argument words, and answer a value that names
// the call. Their tables follow the service table's slot word counts.
#include <cstdint>
#include <utility>

#include "host/proxy_slots.h"

// Answer of a spy slot.
constexpr int SpyAnswer(uint32_t tableOffset, int slot) { return int(0x5000 + tableOffset * 16 + slot); }

// Called with every recorded call; words holds count words.
using SpyRecorder = void (*)(uint32_t tableOffset, int slot, const uint32_t* words, int count);
void SetSpyRecorder(SpyRecorder recorder);
SpyRecorder CurrentSpyRecorder();

namespace spy_detail {

template <size_t Interface, size_t Slot, typename Words>
struct SpySlot;

template <size_t Interface, size_t Slot, size_t... W>
struct SpySlot<Interface, Slot, std::index_sequence<W...>> {
  template <size_t>
  using Word = uint32_t;
  static int __attribute__((thiscall)) Call(void*, Word<W>... words) {
    const uint32_t list[] = {words..., 0};
    constexpr uint32_t offset = kProxyInterfaces[Interface].tableOffset;
    if (SpyRecorder recorder = CurrentSpyRecorder()) recorder(offset, int(Slot), list, int(sizeof...(W)));
    return SpyAnswer(offset, int(Slot));
  }
};

template <size_t Interface, size_t... Slot>
const void* const* SpyTable(std::index_sequence<Slot...>) {
  static const void* const table[] = {reinterpret_cast<const void*>(
      &SpySlot<Interface, Slot,
               std::make_index_sequence<SlotWords(kProxyInterfaces[Interface].slots[Slot])>>::Call)...};
  return table;
}

template <size_t... Interface>
const void* const* SpyTableFor(size_t index, std::index_sequence<Interface...>) {
  static const void* const* const tables[] = {
      SpyTable<Interface>(std::make_index_sequence<kProxyInterfaces[Interface].slotCount>())...};
  return tables[index];
}

}  // namespace spy_detail

inline constexpr size_t kProxyInterfaceCount = sizeof kProxyInterfaces / sizeof kProxyInterfaces[0];

// The spy table of kProxyInterfaces[index].
inline const void* const* SpyInterfaceTable(size_t index) {
  return spy_detail::SpyTableFor(index, std::make_index_sequence<kProxyInterfaceCount>());
}

// A device root: one spy interface object per interface of GROUP, in order.
struct SpyRoot {
  const void* const* interfaces[8] = {};
  explicit SpyRoot(DeviceGroup group) {
    for (size_t i = 0; i < kProxyInterfaceCount; ++i)
      if (kProxyInterfaces[i].group == group) interfaces[kProxyInterfaces[i].rootOffset / 4] = SpyInterfaceTable(i);
  }
};
