#pragma once
// Calls slot SLOT of an interface object through its table, for interfaces
// the host uses without their class (device interfaces reached through the
// service table's entries).
#include <cstdint>

template <typename... Args>
int CallSlot(void* object, int slot, Args... args) {
  using Slot = int(__attribute__((thiscall))*)(void*, Args...);
  return reinterpret_cast<Slot>((*reinterpret_cast<void* const* const*>(object))[slot])(object, args...);
}
