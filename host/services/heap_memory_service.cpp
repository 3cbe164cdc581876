/*
 * Forwards the table's heap calls to the allocator given to SetServiceAllocator, which must be set
 * before the first Allocate or non-null Free.
 */
#include "host/services/heap_memory_service.h"

#include "host/memory/host_allocator.h"

namespace {
constinit HostAllocator* allocator = nullptr;
}  // namespace

void SetServiceAllocator(HostAllocator* hostAllocator) { allocator = hostAllocator; }

void* HeapMemoryService::Allocate(uint32_t size) { return allocator->HeapAllocate(size); }

int HeapMemoryService::Free(void* block) {
  if (block) allocator->HeapFree(block);
  return 0;
}

int HeapMemoryService::Destroy() { return 0; }
