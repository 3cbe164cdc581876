/*
 * Tests PoolAllocator, which serves requests from thirteen classes of fixed-size blocks and turns
 * to a heap when none fits or the class is empty. Two TestMemory objects stand behind it, one for
 * the pool's own regions and one for the heap, so their records show where a block came from.
 * FreeCount shows the same from the pool's side. Further tests cover zeroing at each CPU level and
 * use from several threads.
 */
#include "host/memory/pool_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "test_memory.h"

namespace {

constexpr int kHeap = -1;
// Class i holds blocks of 16 << i bytes, from 16 to 65536. Each count is half the one before,
// rounded down, so the classes take roughly equal shares of memory.
constexpr uint32_t kBlockCounts[PoolAllocator::kClassCount] = {
    20164, 10082, 5041, 2520, 1260, 630, 315, 157, 78, 39, 19, 9, 4};

class PoolAllocatorTest : public testing::Test {
 protected:
  // Declared before pool, so they are built first and destroyed last; pool gives its memory back
  // to them, and their destructors then check that nothing is left.
  TestMemory regions;
  TestMemory heap;
  PoolAllocator pool{regions, heap, MemoryRoutinesFor(CpuLevel::kPlain)};

  // The class a fresh request of size is served from, or kHeap.
  int ClassServing(uint32_t size) {
    // Compares the free counts before and after one allocation; the class that lost a block served
    // it. The block is freed again, so the helper can be called repeatedly without draining a
    // class.
    uint32_t before[PoolAllocator::kClassCount];
    for (int i = 0; i < PoolAllocator::kClassCount; ++i) before[i] = pool.FreeCount(i);
    size_t heapRequests = heap.requests().size();
    void* block = pool.Allocate(size);
    EXPECT_NE(block, nullptr);
    int served = kHeap;
    for (int i = 0; i < PoolAllocator::kClassCount; ++i) {
      if (pool.FreeCount(i) == before[i] - 1) served = i;
    }
    // With no class count changed, exactly one new heap request must explain the block.
    if (served == kHeap) {
      EXPECT_EQ(heap.requests().size(), heapRequests + 1);
    }
    pool.Free(block);
    return served;
  }
};

// 1000 fits the 1024-byte blocks of class 6, 1025 needs the 2048 of class 7, and 40000 skips class
// 11 with its 32768 for class 12.
TEST_F(PoolAllocatorTest, RequestsGoToTheSmallestClassThatHoldsThem) {
  const std::pair<uint32_t, int> cases[] = {
      {0, 0},      {1, 0},      {16, 0},     {17, 1},      {32, 1},    {33, 2},
      {1000, 6},   {1024, 6},   {1025, 7},   {40000, 12},  {65535, 12}, {65536, 12},
      {65537, kHeap}, {1u << 20, kHeap},
  };
  for (auto [size, sizeClass] : cases) EXPECT_EQ(ClassServing(size), sizeClass) << "size " << size;
}

TEST_F(PoolAllocatorTest, ClassesHoldTheirBlockCounts) {
  for (int i = 0; i < PoolAllocator::kClassCount; ++i) EXPECT_EQ(pool.FreeCount(i), kBlockCounts[i]);
}

TEST_F(PoolAllocatorTest, ExhaustedClassFallsBackToTheHeapAndFreesThere) {
  // Four is all class 12 has, so these drain it without touching the heap.
  void* held[4];
  for (void*& block : held) block = pool.Allocate(40000);
  EXPECT_EQ(pool.FreeCount(12), 0u);
  EXPECT_TRUE(heap.requests().empty());

  void* fifth = pool.Allocate(40000);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(heap.outstanding(), 1u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(fifth) % 16, 0u);
  EXPECT_TRUE(AllBytesAre(fifth, 40000, 0));
  // Free gets only the pointer, so the block itself must tell it to go to the heap and not onto
  // the free stack of class 12.
  pool.Free(fifth);
  EXPECT_EQ(heap.outstanding(), 0u);

  for (void* block : held) pool.Free(block);
  EXPECT_EQ(pool.FreeCount(12), 4u);
}

// Empties every class and sorts the address ranges, so that comparing neighbours is enough to find
// an overlap.
TEST_F(PoolAllocatorTest, EveryBlockOfEveryClassIsDistinctAlignedAndInsideTheArena) {
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
  std::vector<void*> blocks;
  for (int i = 0; i < PoolAllocator::kClassCount; ++i) {
    // The exact block size of the class, so each request is served from class i until it runs out.
    uint32_t size = 16u << i;
    for (uint32_t k = 0; k < kBlockCounts[i]; ++k) {
      void* block = pool.Allocate(size);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
      ranges.emplace_back(reinterpret_cast<uintptr_t>(block), reinterpret_cast<uintptr_t>(block) + size);
      blocks.push_back(block);
    }
    EXPECT_EQ(pool.FreeCount(i), 0u);
  }
  EXPECT_TRUE(heap.requests().empty());

  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i) {
    // A block and the header of the next one never meet.
    ASSERT_LE(ranges[i - 1].second + 2 * sizeof(uint32_t) + sizeof(void*), ranges[i].first);
  }
  // regions: 13 free stacks, then the arena.
  ASSERT_EQ(regions.requests().size(), 14u);
  // One 32-bit entry for each block: 20164 * 4 = 80656 bytes for the first class.
  EXPECT_EQ(regions.requests()[0], kBlockCounts[0] * sizeof(uint32_t));
  if (sizeof(void*) == 4) {
    // The blocks hold 4086976 bytes in all, and each of the 40318 blocks costs 28 more: 12 for the
    // header checked above and 16 besides. Pointer size enters the sum, hence the 32-bit
    // condition.
    EXPECT_EQ(regions.requests()[13], 5215880u);
  }
  for (void* block : blocks) pool.Free(block);
  for (int i = 0; i < PoolAllocator::kClassCount; ++i) EXPECT_EQ(pool.FreeCount(i), kBlockCounts[i]);
}

TEST_F(PoolAllocatorTest, SizesNearFourGigabytesFailInsteadOfWrapping) {
  // 0xFFFFFFF1 and above wrap when rounded to 16. 0xFFFFFFE5 and 0xFFFFFFF0 round to 0xFFFFFFF0
  // and wrap once 20 bytes are added. 0xFFFFFFE0 with 20 more still fits in 32 bits, so there the
  // heap's 64 MB limit has to refuse.
  for (uint32_t size : {0xFFFFFFFFu, 0xFFFFFFF1u, 0xFFFFFFF0u, 0xFFFFFFE5u, 0xFFFFFFE0u}) {
    EXPECT_EQ(pool.Allocate(size), nullptr) << std::hex << size;
  }
  // No request was turned into a smaller one.
  for (size_t asked : heap.requests()) EXPECT_GE(asked, 0xFFFFFFE0u);
}

TEST_F(PoolAllocatorTest, FreeOfNullDoesNothing) {
  pool.Free(nullptr);
  for (int i = 0; i < PoolAllocator::kClassCount; ++i) EXPECT_EQ(pool.FreeCount(i), kBlockCounts[i]);
}

TEST(PoolAllocatorRegionsTest, WithoutRegionsEveryBlockComesFromTheHeap) {
  // A limit of 0 refuses every region the pool asks for, so the constructor must cope with getting
  // none.
  TestMemory regions(0);
  TestMemory heap;
  PoolAllocator pool(regions, heap, MemoryRoutinesFor(CpuLevel::kPlain));
  void* block = pool.Allocate(100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(heap.outstanding(), 1u);
  // 100 rounds up to 112, and the rounded part must be zero as well.
  EXPECT_TRUE(AllBytesAre(block, 112, 0));
  pool.Free(block);
  EXPECT_EQ(heap.outstanding(), 0u);
}

class PoolZeroingTest : public testing::TestWithParam<CpuLevel> {};

TEST_P(PoolZeroingTest, BlocksAreAlignedAndZeroEvenWhenFreedDirty) {
  TestMemory regions;
  TestMemory heap;
  PoolAllocator pool(regions, heap, MemoryRoutinesFor(GetParam()));
  // Sizes on both sides of the rounding steps, and two above 65536 that the heap serves.
  const uint32_t sizes[] = {0, 1, 15, 16, 17, 100, 4096, 40000, 65536, 65537, 200000};
  for (int round = 0; round < 2; ++round) {
    std::vector<void*> blocks;
    for (uint32_t size : sizes) {
      void* block = pool.Allocate(size);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
      uint32_t rounded = size == 0 ? 16 : (size + 15) & ~15u;
      EXPECT_TRUE(AllBytesAre(block, rounded, 0)) << "size " << size << " round " << round;
      // Freed full of 0xAB, so a pool block reused in the second round is zero only if the
      // allocator cleared it.
      std::memset(block, 0xAB, rounded);
      blocks.push_back(block);
    }
    for (void* block : blocks) pool.Free(block);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PoolZeroingTest,
                         testing::Values(CpuLevel::kPlain, CpuLevel::kMmx, CpuLevel::kSse,
                                         CpuLevel::kSse2));

TEST(PoolAllocatorThreadsTest, ConcurrentUseNeverHandsOutABlockTwice) {
  TestMemory regions;
  TestMemory heap(size_t(1) << 30);
  PoolAllocator pool(regions, heap, MemoryRoutinesFor(CpuLevel::kPlain));
  std::atomic<int> faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it; the rest is shared by reference and
    // outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      std::vector<std::pair<uint8_t*, uint32_t>> held;
      for (int i = 0; i < 3000; ++i) {
        // Sizes run from 1 to 70000, so the threads also reach the heap path above 65536.
        uint32_t size = 1 + (i * 37 + t * 11) % 70000;  // some sizes exhaust class 12
        auto* block = static_cast<uint8_t*>(pool.Allocate(size));
        if (!AllBytesAre(block, size, 0)) ++faults;
        // Each thread stamps its own value, 0x10 to 0x13. A block handed to two threads would show
        // the other's stamp, or would not be zero on arrival.
        std::memset(block, 0x10 + t, size);
        held.emplace_back(block, size);
        // Keeps up to eight blocks alive between steps, so that the threads' holdings overlap in
        // time.
        if (held.size() > 8) {
          auto [old, oldSize] = held.front();
          if (!AllBytesAre(old, oldSize, uint8_t(0x10 + t))) ++faults;
          pool.Free(old);
          held.erase(held.begin());
        }
      }
      for (auto [block, size] : held) pool.Free(block);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults.load(), 0);
  // With all threads done, every pool block must be back on its own class's stack.
  for (int i = 0; i < PoolAllocator::kClassCount; ++i) EXPECT_EQ(pool.FreeCount(i), kBlockCounts[i]);
}

}  // namespace
