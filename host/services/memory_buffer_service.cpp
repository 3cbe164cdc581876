/*
 * Checks the arguments and passes fills and copies to the routines the constructor picked, so a
 * service object must be built before the first call.
 */
#include "host/services/memory_buffer_service.h"

#include "host/memory/memory_routines.h"

namespace {
constinit const MemoryRoutines* routines = nullptr;  // set by the constructor
}  // namespace

MemoryBufferService::MemoryBufferService() { routines = &ActiveMemoryRoutines(); }

int MemoryBufferService::Destroy() { return 0; }

int MemoryBufferService::Zero(void* block, uint32_t size) { return Fill(block, 0, size); }

int MemoryBufferService::Fill(void* block, uint32_t value, uint32_t size) {
  if (!block || size == 0) return -1;
  // Only the low byte of value counts: 0x1FF fills with 0xFF.
  routines->fill(block, uint8_t(value), size);
  return 0;
}

int MemoryBufferService::Copy(void* target, const void* source, uint32_t size) {
  if (!target || !source || size == 0) return -1;
  routines->copy(target, source, size);
  return 0;
}
