#pragma once
// Where the allocator's memory comes from: committed regions for the pool's
// arena and free stacks, and heaps for the blocks the pool does not serve.
#include <cstddef>

class RawMemory {
 public:
  virtual ~RawMemory() = default;
  virtual void* Acquire(size_t size) = 0;  // null when the memory cannot be had
  virtual void Release(void* memory) = 0;  // memory from Acquire
};
