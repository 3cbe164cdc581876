#pragma once
// The process-wide allocator's pool: thirteen power-of-two size classes
// (16 bytes to 64 KB) carved out of one arena, each with a stack of free
// blocks. Larger requests, and requests of an exhausted class, go to a heap.
// Every block is zeroed and 16-byte aligned; Allocate and Free may be called
// from any thread.
#include <cstdint>
#include <mutex>

#include "host/memory/memory_routines.h"
#include "host/memory/raw_memory.h"

class PoolAllocator {
 public:
  static constexpr int kClassCount = 13;
  static constexpr uint32_t kLargestPoolBlock = 16u << (kClassCount - 1);

  // regions supplies the arena and the free stacks; heap the other blocks.
  // Without its regions the pool serves everything from the heap.
  PoolAllocator(RawMemory& regions, RawMemory& heap, const MemoryRoutines& routines);
  ~PoolAllocator();
  PoolAllocator(const PoolAllocator&) = delete;
  PoolAllocator& operator=(const PoolAllocator&) = delete;

  // Null when the heap cannot supply the block or the size would wrap.
  void* Allocate(uint32_t size);
  // A block from Allocate; null is ignored.
  void Free(void* block);

  uint32_t FreeCount(int sizeClass) const;

 private:
  struct SizeClass {
    uint32_t blockSize;
    uint32_t count;
    uint32_t freeCount;
    uint32_t* freeStack;  // arena offsets of the free blocks
  };

  RawMemory& regions_;
  RawMemory& heap_;
  const MemoryRoutines& routines_;
  mutable std::mutex mutex_;
  uint8_t* arena_ = nullptr;
  SizeClass classes_[kClassCount] = {};
};
