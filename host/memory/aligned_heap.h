#pragma once
// 16-aligned, zeroed blocks from a plain heap: the raw address is kept in the
// word before the block.
#include <cstdint>

#include "host/memory/memory_routines.h"
#include "host/memory/raw_memory.h"

// Null for a request the heap cannot supply or whose size would wrap.
void* AllocateAligned(RawMemory& heap, const MemoryRoutines& routines, uint32_t size);
// Null is ignored.
void FreeAligned(RawMemory& heap, void* block);
