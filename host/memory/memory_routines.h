#pragma once
// Fill and copy routines in four store widths. Every variant is correct for
// any address and length: single bytes up to the first aligned address, then
// whole units, then the remaining bytes. Non-temporal variants end with
// SFENCE so the stores are visible to other threads once a routine returns;
// the MMX-register variants end with EMMS so later x87 code is unharmed.
#include <cstddef>
#include <cstdint>

#include "host/memory/cpu_level.h"

struct MemoryRoutines {
  void (*fill)(void* target, uint8_t value, size_t size);
  void (*copy)(void* target, const void* source, size_t size);  // ranges must not overlap
};

const MemoryRoutines& MemoryRoutinesFor(CpuLevel level);

// The variant for this processor, chosen once from CPUID.
const MemoryRoutines& ActiveMemoryRoutines();
