/*
 * Exercises HostAllocator as a whole, through both its pairs of calls: Allocate with Free, and
 * HeapAllocate with HeapFree. A block goes back through the partner of the call that made it.
 * Every block must be 16-byte aligned and zero over its rounded size, even when its memory was
 * used before.
 */
#include "host/memory/host_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool IsZero(const void* p, size_t size) {
  auto* bytes = static_cast<const uint8_t*>(p);
  return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

// The size a request is expected to be zeroed to: 0 gives 16, 17 gives 32.
uint32_t Rounded(uint32_t size) { return size == 0 ? 16 : (size + 15) & ~15u; }

// By the counts in the pool tests, the largest class has four blocks: 65536 takes one, three of
// the 40000s take the rest, and the last two must come from elsewhere. 65537 and 3 MB are above
// the largest class.
constexpr uint32_t kSizes[] = {0, 1, 16, 17, 65536, 65537, 40000, 40000, 40000, 40000, 40000, 3u << 20};

TEST(HostAllocatorTest, PoolAndProcessHeapBlocksAreAlignedAndZeroEvenWhenFreedDirty) {
  HostAllocator allocator;
  // The second round may get back memory the first one left full of 0x77, which a missing clear
  // would show.
  for (int round = 0; round < 2; ++round) {
    std::vector<void*> blocks;
    for (uint32_t size : kSizes) {
      void* block = allocator.Allocate(size);
      ASSERT_NE(block, nullptr) << size;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
      EXPECT_TRUE(IsZero(block, Rounded(size))) << "size " << size << " round " << round;
      std::memset(block, 0x77, Rounded(size));
      blocks.push_back(block);
    }
    for (void* block : blocks) allocator.Free(block);
  }
  allocator.Free(nullptr);
}

TEST(HostAllocatorTest, PrivateHeapBlocksAreAlignedAndZeroEvenWhenFreedDirty) {
  HostAllocator allocator;
  for (int round = 0; round < 2; ++round) {
    std::vector<void*> blocks;
    for (uint32_t size : kSizes) {
      void* block = allocator.HeapAllocate(size);
      ASSERT_NE(block, nullptr) << size;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
      EXPECT_TRUE(IsZero(block, Rounded(size))) << "size " << size << " round " << round;
      std::memset(block, 0x77, Rounded(size));
      blocks.push_back(block);
    }
    for (void* block : blocks) allocator.HeapFree(block);
  }
  allocator.HeapFree(nullptr);
}

TEST(HostAllocatorTest, SizesNearFourGigabytesFail) {
  HostAllocator allocator;
  // All four pass 2^32 once rounded and given a header, so a wrapped sum would return a tiny block
  // in place of null.
  for (uint32_t size : {0xFFFFFFFFu, 0xFFFFFFF1u, 0xFFFFFFE5u, 0xFFFFFFEBu}) {
    EXPECT_EQ(allocator.Allocate(size), nullptr) << std::hex << size;
    EXPECT_EQ(allocator.HeapAllocate(size), nullptr) << std::hex << size;
  }
}

TEST(HostAllocatorTest, ZeroFillClearsExactlyTheRangeAtAnyAddress) {
  HostAllocator allocator;
  alignas(16) uint8_t buffer[128];
  // Odd starts and lengths leave loose bytes at both ends of the range; length 0 must leave the
  // whole buffer at 0xAA.
  for (uint32_t offset : {0u, 1u, 7u, 9u}) {
    for (uint32_t length : {0u, 3u, 20u, 57u}) {
      std::memset(buffer, 0xAA, sizeof(buffer));
      allocator.ZeroFill(buffer + offset, length);
      for (uint32_t i = 0; i < sizeof(buffer); ++i) {
        bool inside = i >= offset && i < offset + length;
        ASSERT_EQ(buffer[i], inside ? 0 : 0xAA) << offset << " " << length << " " << i;
      }
    }
  }
}

}  // namespace
