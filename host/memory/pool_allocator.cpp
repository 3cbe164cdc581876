/*
 * Hands out zeroed blocks from one arena cut into size classes, falling back to the heap. The
 * constructor lays the classes end to end and stacks each block's offset; Allocate pops an offset
 * and Free pushes it back. The BlockHeader before each block tells Free where the block came from,
 * so it must stay intact while the block is in use. mutex_ guards the free stacks, while zeroing
 * and heap calls run outside it.
 */
#include "host/memory/pool_allocator.h"

#include <array>

#include "host/memory/block_size.h"

namespace {

// Just before every block handed out. A heap block has class 0, offset 0 and
// its raw heap address; a pool block a null raw address.
struct BlockHeader {
  uint32_t sizeClass;
  uint32_t offset;  // in the arena
  void* raw;
};

// The header and up to 15 bytes of alignment around each block.
constexpr uint32_t kOverhead = sizeof(BlockHeader) + 16;
static_assert(sizeof(void*) != 4 || kOverhead == 28);

constexpr uint32_t kPoolBytesPerClass = 322638;  // before the overhead

constexpr uint32_t BlockSize(int sizeClass) { return 16u << sizeClass; }
// The division rounds down: 20164 blocks of 16 bytes, but only 4 of 64 KB.
constexpr uint32_t BlockCount(int sizeClass) { return kPoolBytesPerClass / BlockSize(sizeClass); }

constexpr size_t ArenaSize() {
  size_t total = 0;
  for (int i = 0; i < PoolAllocator::kClassCount; ++i) total += size_t(BlockSize(i) + kOverhead) * BlockCount(i);
  return total;
}
static_assert(sizeof(void*) != 4 || ArenaSize() == 5215880);

// Rounded size / 16 -> the smallest class whose blocks hold it.
constexpr auto kSizeTable = [] {
  std::array<uint8_t, PoolAllocator::kLargestPoolBlock / 16 + 1> table{};
  int sizeClass = 0;
  // sizeClass only grows, as units does. For 3 units, 48 bytes, the sizes 16 and 32 are too small,
  // so entry 3 is class 2 with 64-byte blocks.
  for (uint32_t units = 0; units < table.size(); ++units) {
    while (BlockSize(sizeClass) < units * 16) ++sizeClass;
    table[units] = uint8_t(sizeClass);
  }
  return table;
}();

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

}  // namespace

PoolAllocator::PoolAllocator(RawMemory& regions, RawMemory& heap, const MemoryRoutines& routines)
    : regions_(regions), heap_(heap), routines_(routines) {
  uint32_t offset = 0;
  for (int i = 0; i < kClassCount; ++i) {
    SizeClass& c = classes_[i];
    c.blockSize = BlockSize(i);
    c.count = BlockCount(i);
    c.freeStack = static_cast<uint32_t*>(regions_.Acquire(c.count * sizeof(uint32_t)));
    // offset advances even when a stack is missing, so later classes keep their place within the
    // size ArenaSize computes.
    for (uint32_t k = 0; k < c.count; ++k, offset += c.blockSize + kOverhead) {
      if (c.freeStack) c.freeStack[k] = offset;
    }
    c.freeCount = c.freeStack ? c.count : 0;
  }
  arena_ = static_cast<uint8_t*>(regions_.Acquire(ArenaSize()));
  // Zero counts send each request to the heap, so no offset is ever added to a null arena.
  if (!arena_) {
    for (SizeClass& c : classes_) c.freeCount = 0;
  }
}

PoolAllocator::~PoolAllocator() {
  for (SizeClass& c : classes_) {
    if (c.freeStack) regions_.Release(c.freeStack);
  }
  if (arena_) regions_.Release(arena_);
}

void* PoolAllocator::Allocate(uint32_t size) {
  uint32_t rounded = BlockSizeFor(size, kOverhead);
  if (rounded == 0) return nullptr;
  void* block = nullptr;
  if (rounded <= kLargestPoolBlock) {
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t sizeClass = kSizeTable[rounded / 16];
    SizeClass& c = classes_[sizeClass];
    if (c.freeCount != 0) {
      uint32_t offset = c.freeStack[--c.freeCount];
      block = AlignedBlockIn(arena_ + offset, kOverhead);
      *HeaderOf(block) = {sizeClass, offset, nullptr};
    }
  }
  if (!block) {
    void* raw = heap_.Acquire(size_t(rounded) + kOverhead);
    if (!raw) return nullptr;
    block = AlignedBlockIn(raw, kOverhead);
    *HeaderOf(block) = {0, 0, raw};
  }
  routines_.fill(block, 0, rounded);
  return block;
}

void PoolAllocator::Free(void* block) {
  if (!block) return;
  const BlockHeader header = *HeaderOf(block);
  // The raw address decides, not the class and offset: the first pool block also has class 0 and
  // offset 0.
  if (header.raw) {
    heap_.Release(header.raw);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  SizeClass& c = classes_[header.sizeClass];
  c.freeStack[c.freeCount++] = header.offset;
}

uint32_t PoolAllocator::FreeCount(int sizeClass) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return classes_[sizeClass].freeCount;
}
