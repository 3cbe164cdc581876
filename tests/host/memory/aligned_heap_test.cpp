/*
 * Checks 16-byte aligned blocks carved out of a RawMemory, with TestMemory recording what is asked
 * and what is still held. Its dirty memory shows whether blocks are really zeroed.
 */
#include "host/memory/aligned_heap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "test_memory.h"

namespace {

TEST(AlignedHeapTest, BlocksAreAlignedZeroedAndReleaseTheirRawMemory) {
  TestMemory heap;
  for (uint32_t size : {0u, 1u, 16u, 17u, 1000u, 100000u}) {
    void* block = AllocateAligned(heap, MemoryRoutinesFor(CpuLevel::kSse2), size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    uint32_t rounded = size == 0 ? 16 : (size + 15) & ~15u;
    EXPECT_TRUE(AllBytesAre(block, rounded, 0)) << size;
    // Pins the overhead: for 17 bytes in a 32-bit build, 32 + 4 + 16 = 52.
    EXPECT_EQ(heap.requests().back(), rounded + sizeof(void*) + 16);
    std::memset(block, 0xFF, rounded);
    FreeAligned(heap, block);
    EXPECT_EQ(heap.outstanding(), 0u);
  }
}

TEST(AlignedHeapTest, NullAndOversizedRequests) {
  TestMemory heap;
  FreeAligned(heap, nullptr);
  // 0xFFFFFFEB rounds up to 0xFFFFFFF0, and the 20 extra bytes would wrap it to 4; 0xFFFFFFFF
  // already wraps in the rounding.
  for (uint32_t size : {0xFFFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFEBu}) {
    EXPECT_EQ(AllocateAligned(heap, MemoryRoutinesFor(CpuLevel::kPlain), size), nullptr);
  }
  for (size_t asked : heap.requests()) EXPECT_GE(asked, 0xFFFFFFEBu);
  EXPECT_EQ(heap.outstanding(), 0u);
}

}  // namespace
