/*
 * Hands out malloc memory filled with 0xEE and keeps a list of what is live. Acquire and Release
 * take the same mutex, since threads may share one object.
 */
#include "test_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// Blocks still listed fail the running test, then are freed.
TestMemory::~TestMemory() {
  EXPECT_TRUE(live_.empty()) << live_.size() << " regions not released";
  for (void* memory : live_) std::free(memory);
}

void* TestMemory::Acquire(size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Recorded before the limit is checked, so refused requests can be inspected too.
  requests_.push_back(size);
  if (size > limit_) return nullptr;
  void* memory = std::malloc(size);
  // Dirty, so that the allocator's own zeroing is what the tests see.
  if (!memory) return nullptr;
  std::fill_n(static_cast<unsigned char*>(memory), size, 0xEE);
  live_.push_back(memory);
  return memory;
}

void TestMemory::Release(void* memory) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find(live_.begin(), live_.end(), memory);
  // On failure ASSERT_NE returns, so an unknown pointer never reaches free.
  ASSERT_NE(it, live_.end()) << "released memory that was not acquired";
  live_.erase(it);
  std::free(memory);
}

bool AllBytesAre(const void* p, size_t size, unsigned char value) {
  auto* bytes = static_cast<const unsigned char*>(p);
  return std::all_of(bytes, bytes + size, [value](unsigned char b) { return b == value; });
}
