#pragma once
// Raw memory for the allocator tests: the C heap, handing out dirty memory,
// with a record of every request and a limit above which requests fail like
// a real heap's.
#include <cstddef>
#include <mutex>
#include <vector>

#include "host/memory/raw_memory.h"

class TestMemory final : public RawMemory {
 public:
  explicit TestMemory(size_t limit = size_t(64) << 20) : limit_(limit) {}
  ~TestMemory() override;

  void* Acquire(size_t size) override;
  void Release(void* memory) override;

  const std::vector<size_t>& requests() const { return requests_; }
  size_t outstanding() const { return live_.size(); }

 private:
  size_t limit_;
  std::mutex mutex_;  // the allocator calls from several threads
  std::vector<size_t> requests_;
  std::vector<void*> live_;
};

// True when every byte of [p, p + size) is value.
bool AllBytesAre(const void* p, size_t size, unsigned char value);
