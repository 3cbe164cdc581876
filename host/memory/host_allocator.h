#pragma once
// The allocator behind the system object's slots 1-5: the pool over the
// process heap, and the host's private heap. Every block is zeroed and
// 16-byte aligned. One per process, built before anything else allocates.
#include <cstdint>

#include "host/memory/pool_allocator.h"
#include "host/memory/raw_memory.h"

class HostAllocator {
 public:
  HostAllocator();   // builds the pool and creates the private heap
  ~HostAllocator();  // releases the pool, destroys the private heap
  HostAllocator(const HostAllocator&) = delete;
  HostAllocator& operator=(const HostAllocator&) = delete;

  void* Allocate(uint32_t size);
  void Free(void* block);
  // Zeroes exactly size bytes at any address.
  void ZeroFill(void* block, uint32_t size);
  void* HeapAllocate(uint32_t size);
  void HeapFree(void* block);

 private:
  // Committed read-write regions (VirtualAlloc).
  class VirtualRegions final : public RawMemory {
   public:
    void* Acquire(size_t size) override;
    void Release(void* memory) override;
  };
  // A Win32 heap (HeapAlloc and HeapFree); destroyed with this object when owned.
  class Heap final : public RawMemory {
   public:
    Heap(void* handle, bool owned) : handle_(handle), owned_(owned) {}
    ~Heap() override;
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;
    void* Acquire(size_t size) override;
    void Release(void* memory) override;

   private:
    void* handle_;
    bool owned_;
  };

  // Destroyed in reverse: the pool first, then the private heap.
  const MemoryRoutines& routines_;
  VirtualRegions regions_;
  Heap processHeap_;
  Heap privateHeap_;
  PoolAllocator pool_;
};
