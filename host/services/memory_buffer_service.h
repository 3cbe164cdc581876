#pragma once
// Service table entry 0x04: zero, fill and copy with the processor's widest
// stores.
#include "plugin/host_services.h"

class MemoryBufferService final : public _IMemoryBuffer {
 public:
  MemoryBufferService();  // chooses the routines for this processor

  int Destroy() override;
  int Zero(void* block, uint32_t size) override;
  int Fill(void* block, uint32_t value, uint32_t size) override;
  int Copy(void* target, const void* source, uint32_t size) override;
};
