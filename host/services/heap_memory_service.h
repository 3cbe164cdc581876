#pragma once
// Service table entry 0x08: the host's private heap.
#include "plugin/host_services.h"

class HostAllocator;

// The allocator the entry serves from; set before the table is built.
void SetServiceAllocator(HostAllocator* allocator);

class HeapMemoryService final : public _IHeapMemory {
 public:
  void* Allocate(uint32_t size) override;
  int Free(void* block) override;
  int Destroy() override;
};
