#include "driver/kernels/block_copy.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/driver/kernels/tiled_picture.h"

namespace {

// Every form copies exactly count bytes, also counts that are not a multiple
// of its move (a 321-pixel frame of odd height is 4n but not 8n bytes), from
// and to unaligned addresses.
TEST(BlockCopy, EveryFormCopiesExactlyTheCount) {
  const BlockCopy forms[] = {BlockCopyPlain, BlockCopyMmx, BlockCopySse};
  const auto source = PatternBytes(1024, 5);
  for (BlockCopy form : forms) {
    for (uint32_t count : {0u, 3u, 4u, 8u, 12u, 20u, 63u, 64u, 72u, 200u, 644u * 1 + 4u}) {
      for (int offset : {0, 1, 4, 7}) {
        std::vector<uint8_t> destination(count + 16, 0xEE);
        form(destination.data() + offset, source.data() + 3, count);
        ASSERT_EQ(0, std::memcmp(destination.data() + offset, source.data() + 3, count))
            << "count " << count << ", offset " << offset;
        for (size_t i = 0; i < destination.size(); ++i) {
          if (i < size_t(offset) || i >= offset + count) {
            ASSERT_EQ(destination[i], 0xEE) << "byte " << i << " outside the block";
          }
        }
      }
    }
  }
}

TEST(BlockCopy, CpuLevelChoosesTheForm) {
  const BlockCopy expected[] = {BlockCopyPlain, BlockCopyMmx, BlockCopySse, BlockCopySse};
  for (int level = 3; level >= 0; --level) {
    SelectBlockCopy(level);
    EXPECT_EQ(g_blockCopy, expected[level]) << level;
  }
}

}  // namespace
