/*
 * Checks that the memory service, once given an allocator, hands out zeroed and aligned blocks,
 * accepts a null free and answers null for a size it cannot serve.
 */
#include "host/services/heap_memory_service.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/memory/host_allocator.h"

namespace {

TEST(HeapMemoryServiceTest, ServesThePrivateHeap) {
  HostAllocator allocator;
  SetServiceAllocator(&allocator);
  HeapMemoryService service;
  auto* block = static_cast<uint8_t*>(service.Allocate(100));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
  // 100 bytes rounded up to a multiple of 16 make 112, and the padding must be zero and writable
  // too.
  for (int i = 0; i < 112; ++i) ASSERT_EQ(block[i], 0) << i;
  std::memset(block, 0x5C, 112);
  EXPECT_EQ(service.Free(block), 0);
  EXPECT_EQ(service.Free(nullptr), 0);
  EXPECT_EQ(service.Allocate(0xFFFFFFF8u), nullptr);
  SetServiceAllocator(nullptr);
}

}  // namespace
