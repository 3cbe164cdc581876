/*
 * Allocates aligned, zeroed heap blocks and frees them through the raw address stored just before
 * each one.
 */
#include "host/memory/aligned_heap.h"

#include "host/memory/block_size.h"

namespace {
// The stored raw address and up to 15 bytes of alignment.
constexpr uint32_t kOverhead = sizeof(void*) + 16;
}  // namespace

void* AllocateAligned(RawMemory& heap, const MemoryRoutines& routines, uint32_t size) {
  uint32_t rounded = BlockSizeFor(size, kOverhead);
  if (rounded == 0) return nullptr;
  void* raw = heap.Acquire(rounded + kOverhead);
  if (!raw) return nullptr;
  // With 4-byte pointers kOverhead is 20: a raw address of 0x1008 gives block 0x1010, leaving 8
  // bytes in front for the address.
  auto** block = static_cast<void**>(AlignedBlockIn(raw, kOverhead));
  block[-1] = raw;
  routines.fill(block, 0, rounded);
  return block;
}

void FreeAligned(RawMemory& heap, void* block) {
  if (!block) return;
  heap.Release(static_cast<void**>(block)[-1]);
}
