// The vector forms entered with a stack aligned to 4 bytes only, as from the
// media filters' threads, give the same bytes as with an aligned stack.
#include <gtest/gtest.h>

#include <vector>

#include "driver/kernels/block_copy.h"
#include "driver/kernels/read_back.h"
#include "driver/kernels/upload_kernels.h"
#include "tests/driver/kernels/stack_offset_call.h"
#include "tests/driver/kernels/tiled_picture.h"

namespace {

#if defined(__i386__)

// The stack pointer just before the call that entered this function.
void RecordCallerStack(uint32_t* out) {
  *out = reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) + 8;
}

// Checks the harness before the kernels rely on it. If CallMisaligned gave an aligned stack, the
// comparisons in the next test would pass without exercising a misaligned one.
TEST(MisalignedStack, HarnessMisalignsTheStack) {
  for (int misalignment : {0, 4, 8, 12}) {
    // Misalignment 4 puts the stack at 16n − 4, which leaves remainder 12. The second % 16 turns
    // the 16 that misalignment 0 gives into 0.
    uint32_t stack = 0;
    CallMisaligned(misalignment, RecordCallerStack, &stack);
    EXPECT_EQ(stack % 16, uint32_t(16 - misalignment) % 16);
  }
}

TEST(MisalignedStack, VectorKernelsGiveTheSameBytes) {
  const auto source = PatternBytes(64 * 40 * 4, 13);
  for (int misalignment : {0, 4, 8, 12}) {
    SCOPED_TRACE(misalignment);
    for (UploadKernel copy : {Copy16BitSse2, Copy32BitSse2}) {
      const int bytes = copy == Copy16BitSse2 ? 2 : 4;
      TiledPicture expected(64, 40, 16, bytes), actual(64, 40, 16, bytes);
      // The reference runs on the test's ordinary stack. The rectangle starts at (3, 1) and ends
      // before (60, 38), so all four of its edges fall inside 16-texel tiles, four of which make a
      // row of 64.
      copy(expected.Tiles(), expected.Pitches(), source.data(), 3, 1, 57, 37, 64, 40, 16, 4);
      CallMisaligned(misalignment, copy, actual.Tiles(), actual.Pitches(),
                     static_cast<const void*>(source.data()), 3, 1, 57, 37, 64, 40, 16, 4);
      EXPECT_TRUE(expected == actual);
    }
    for (int level = 1; level < 4; ++level) {
      std::vector<uint8_t> expected(64 * 40 * 4), actual(expected.size());
      // Level 0, run on the ordinary stack, is the reference for the other levels. Both buffers
      // start zeroed, so a level that writes non-zero bytes where level 0 writes none fails too.
      kReadBackKernels[0](expected.data(), source.data(), 61, 40, 256, 256);
      CallMisaligned(misalignment, kReadBackKernels[level], static_cast<void*>(actual.data()),
                     static_cast<const void*>(source.data()), 61, 40, 256, 256);
      EXPECT_EQ(actual, expected) << "read-back level " << level;
    }
    for (BlockCopy form : {BlockCopyMmx, BlockCopySse}) {
      // 1000 bytes are 62 blocks of 16 plus 8, so whole 16-byte blocks alone can't make up the
      // copy.
      std::vector<uint8_t> actual(1000);
      CallMisaligned(misalignment, form, static_cast<void*>(actual.data()),
                     static_cast<const void*>(source.data()), uint32_t(actual.size()));
      EXPECT_EQ(0, std::memcmp(actual.data(), source.data(), actual.size()));
    }
  }
}

#else

TEST(MisalignedStack, VectorKernelsGiveTheSameBytes) {
  GTEST_SKIP() << "the 64-bit ABI keeps the stack aligned";
}

#endif

}  // namespace
