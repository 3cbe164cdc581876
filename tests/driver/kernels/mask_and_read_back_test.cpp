/*
 * Checks the kernels that write alpha masks into tiles and those that copy pixels back out of a
 * surface. Expected values are worked out by hand or by a plain formula in the test, and the
 * faster read-back levels are compared with level 0. Fill bytes around the written areas show
 * whether a kernel strays outside its rectangle or row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "driver/kernels/mask_kernels.h"
#include "driver/kernels/read_back.h"
#include "tests/driver/kernels/tiled_picture.h"

namespace {

TEST(MaskKernels, ByteStaysInEightBitMasksAndBecomesTopNibbleInSixteenBit) {
  // 156 is 0x9C. The 8-bit mask keeps it; the 16-bit one keeps the top nibble, 0x90, moved up to
  // 0x9000. Integer division picks the table entry: 8 / 16 is 0 and 16 / 16 is 1.
  const unsigned char alpha = 156;
  TiledPicture a8(1, 1, 8, 1);
  kMaskKernels[8 / 16](a8.Tiles(), a8.Pitches(), &alpha, 0, 0, 1, 1, 0, 0, 8, 1, 1, 1);
  EXPECT_EQ(a8.Texel(0, 0), 156u);
  TiledPicture a16(1, 1, 8, 2);
  kMaskKernels[16 / 16](a16.Tiles(), a16.Pitches(), &alpha, 0, 0, 1, 1, 0, 0, 8, 1, 1, 1);
  EXPECT_EQ(a16.Texel(0, 0), 0x9000u);
}

// The texture manager's UploadMask with x = −10: texels from column 10 on take
// source columns 0 onward; the texels before stay as they were, with tile rows
// packed or locked wider than the side.
TEST(MaskKernels, WriteTheTexelRectangleFromTheSourceOffset) {
  const int width = 29, height = 19, sourceWidth = 31, sourceHeight = 17;
  const auto alpha = PatternBytes(size_t(sourceWidth * sourceHeight), 3);
  // A texel's source position is its own plus (x, y). Columns 10 to 28 read source columns 0 to
  // 18, and rows 0 to 14 read source rows 2 to 16, the last one there is.
  const int x = -10, y = 2;
  const int startX = 10, startY = 0;
  const int endX = width, endY = sourceHeight - y;
  for (int bits : {8, 16}) {
    for (int padding : {0, 4}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, padding " << padding);
      // A tile row is 8 texels plus padding: 16 bits with padding 4 gives 20 bytes.
      const int pitch = 8 * bits / 8 + padding;
      TiledPicture mask(width, height, 8, bits / 8, 0x5A, pitch);
      // A twin that no kernel touches supplies the expected value of texels outside the rectangle.
      TiledPicture untouched(width, height, 8, bits / 8, 0x5A, pitch);
      kMaskKernels[bits / 16](mask.Tiles(), mask.Pitches(), alpha.data(), startX + x, startY + y,
                              endX, endY, startX, startY, 8, mask.tilesPerRow, sourceWidth,
                              sourceHeight);
      for (int ty = 0; ty < height; ++ty) {
        for (int tx = 0; tx < width; ++tx) {
          const bool inside = tx >= startX && tx < endX && ty >= startY && ty < endY;
          uint32_t expected = untouched.Texel(tx, ty);
          if (inside) {
            // Texel (12, 3), for example, takes byte (3 + 2) * 31 + 12 - 10 = 157.
            const uint8_t byte = alpha[size_t((ty + y) * sourceWidth + tx + x)];
            expected = bits == 8 ? byte : uint32_t(byte & 0xF0) << 8;
          }
          ASSERT_EQ(mask.Texel(tx, ty), expected) << tx << "," << ty;
        }
      }
      EXPECT_TRUE(mask.PaddingHolds(0x5A));
    }
  }
}

// Level 0 worked by hand; the other levels against it byte for byte, with odd
// widths, unaligned rows and padding that must stay untouched.
TEST(ReadBackKernels, EveryLevelForcesAlphaAndMatchesThePlainCopy) {
  const uint32_t pixel = 0x12345678;
  uint32_t out = 0;
  kReadBackKernels[0](&out, &pixel, 1, 1, 4, 4);
  EXPECT_EQ(out, 0xFF345678u);

  for (int width : {1, 2, 3, 5, 7, 8, 13, 31}) {
    for (int offset : {0, 4, 12}) {
      const int height = 5;
      // The two pitches differ, so mixing them up shows: width 3 with offset 4 gives 24 for the
      // source and 32 for the destination.
      const int sourcePitch = width * 4 + 8 + offset, destinationPitch = width * 4 + 20;
      const auto source = PatternBytes(size_t(sourcePitch * height + offset), uint32_t(width));
      std::vector<uint8_t> expected(size_t(destinationPitch * height + offset), 0xEE);
      kReadBackKernels[0](expected.data() + offset, source.data() + offset, width, height,
                          destinationPitch, sourcePitch);
      for (int level = 1; level < 4; ++level) {
        std::vector<uint8_t> actual(expected.size(), 0xEE);
        kReadBackKernels[level](actual.data() + offset, source.data() + offset, width, height,
                                destinationPitch, sourcePitch);
        ASSERT_EQ(actual, expected) << "level " << level << ", width " << width << ", offset "
                                    << offset;
      }
      // Level 0 served as the reference above, so it is itself checked against the source here:
      // three bytes kept, the fourth 0xFF, and the byte after the row untouched.
      for (int row = 0; row < height; ++row) {
        const uint8_t* line = expected.data() + offset + row * destinationPitch;
        for (int i = 0; i < width; ++i) {
          ASSERT_EQ(line[4 * i + 3], 0xFF);
          ASSERT_EQ(0, std::memcmp(line + 4 * i, source.data() + offset + row * sourcePitch + 4 * i, 3));
        }
        ASSERT_EQ(line[4 * width], 0xEE);
      }
    }
  }
}

TEST(ReadBackKernels, R5G6B5ExpandsEachPixelWithPitchesInPixels) {
  // Each source row is two pixels and one of padding, so 0x1111 and 0x2222 must not show up in the
  // result.
  const uint16_t source[2 * 3] = {0xFFFF, 0x51A2, 0x1111, 0x0000, 0xF800, 0x2222};
  uint32_t destination[2 * 4];
  std::fill(std::begin(destination), std::end(destination), 0xEEEEEEEEu);
  ReadBackR5G6B5(destination, 3, source, 2, 2, 4);
  // Channels are shifted up with zeros below, so white gives F8FCF8 and not FFFFFF. 0x51A2 splits
  // into 10, 13 and 2, which become 0x50, 0x34 and 0x10.
  const uint32_t expected[2 * 4] = {0xFFF8FCF8, 0xFF503410, 0xEEEEEEEE, 0xEEEEEEEE,
                                    0xFF000000, 0xFFF80000, 0xEEEEEEEE, 0xEEEEEEEE};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(destination[i], expected[i]) << i;
  }
}

}  // namespace
