/*
 * Connects two allocators to Windows memory: Allocate and Free go through the pool, HeapAllocate
 * and HeapFree through the private heap. The two write different headers before a block, so a
 * block must go back through the pair that supplied it.
 */
#include "host/memory/host_allocator.h"

#include <windows.h>

#include "host/memory/aligned_heap.h"

void* HostAllocator::VirtualRegions::Acquire(size_t size) {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void HostAllocator::VirtualRegions::Release(void* memory) { VirtualFree(memory, 0, MEM_RELEASE); }

HostAllocator::Heap::~Heap() {
  if (owned_ && handle_) HeapDestroy(handle_);
}

void* HostAllocator::Heap::Acquire(size_t size) {
  // A failed HeapCreate leaves a null handle, and HeapAllocate then returns null.
  return handle_ ? ::HeapAlloc(handle_, 0, size) : nullptr;
}

void HostAllocator::Heap::Release(void* memory) { ::HeapFree(handle_, 0, memory); }

// pool_ comes last because its constructor already acquires memory from regions_.
HostAllocator::HostAllocator()
    : routines_(ActiveMemoryRoutines()),
      processHeap_(GetProcessHeap(), false),
      privateHeap_(HeapCreate(0, 0, 0), true),
      pool_(regions_, processHeap_, routines_) {}

HostAllocator::~HostAllocator() = default;

void* HostAllocator::Allocate(uint32_t size) { return pool_.Allocate(size); }

void HostAllocator::Free(void* block) { pool_.Free(block); }

void HostAllocator::ZeroFill(void* block, uint32_t size) {
  if (block) routines_.fill(block, 0, size);
}

void* HostAllocator::HeapAllocate(uint32_t size) { return AllocateAligned(privateHeap_, routines_, size); }

void HostAllocator::HeapFree(void* block) { FreeAligned(privateHeap_, block); }
