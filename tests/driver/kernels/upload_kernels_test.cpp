/*
 * Checks the kernels that upload linear pictures into tiled textures, and the tables that choose
 * among them. Single pixels are compared with hand-worked values; whole rectangles are then
 * compared with the same kernel run one pixel at a time, and the SSE2 copies with the plain ones.
 * InstallUploadCopies changes the copy entries of the global tables, so the tests either name a
 * copy form directly or read the table entry while they run. That keeps their results independent
 * of the order in which they run.
 */
#include "driver/kernels/upload_kernels.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/driver/kernels/tiled_picture.h"

namespace {

// One source pixel, the texel it lands on and the result.
struct ConversionCase {
  const char* name;
  // Points at the table entry, not at the kernel, so the test runs whichever kernel is installed
  // when it reads the entry.
  UploadKernel* slot;
  int sourceBytes;
  int texelBytes;
  uint32_t source;  // little-endian pixel bytes
  // The texel's content before the call. It matters for the 5-5-5 targets, where the kernels from
  // 24 and 32 bits replace the fifteen colour bits and keep bit 15.
  uint32_t oldTexel;
  uint32_t expected;
};

// One pixel through each kernel, worked out by hand.
const ConversionCase kConversions[] = {
    {"565 white to 8888", &g_uploadGroup1[kR5G6B5ToA8R8G8B8], 2, 4, 0xFFFF, 0, 0xFFF8FCF8},
    {"565 to 8888", &g_uploadGroup1[kR5G6B5ToA8R8G8B8], 2, 4, 0x51A2, 0, 0xFF503410},
    {"555 white to 8888", &g_uploadGroup1[kX1R5G5B5ToA8R8G8B8], 2, 4, 0x7FFF, 0, 0xFFF8F8F8},
    {"555 top bit ignored", &g_uploadGroup1[kX1R5G5B5ToA8R8G8B8], 2, 4, 0x8000, 0, 0xFF000000},
    {"24 to 8888", &g_uploadGroup1[k24BitToA8R8G8B8], 3, 4, 0x563412, 0, 0xFF563412},
    {"32 copy keeps alpha", &g_uploadGroup1[kCopy32Bit], 4, 4, 0x9A563412, 0, 0x9A563412},
    // (B, G, R) = (18, 52, 86): red 10, green 13, blue 2.
    {"24 to 565", &g_uploadGroup0[k24BitToR5G6B5], 3, 2, 0x563412, 0, 10 << 11 | 13 << 5 | 2},
    {"32 to 565", &g_uploadGroup0[k32BitToR5G6B5], 4, 2, 0x7F563412, 0, 10 << 11 | 13 << 5 | 2},
    {"24 to 555", &g_uploadGroup0[k24BitToX1R5G5B5], 3, 2, 0x563412, 0, 10 << 10 | 6 << 5 | 2},
    {"24 to 555 keeps bit 15", &g_uploadGroup0[k24BitToX1R5G5B5], 3, 2, 0x563412, 0x8000,
     0x8000 | 10 << 10 | 6 << 5 | 2},
    {"32 to 555 keeps bit 15", &g_uploadGroup0[k32BitToX1R5G5B5], 4, 2, 0xFFFFFFFF, 0x8000,
     0xFFFF},
    {"32 to 555 clears fields", &g_uploadGroup0[k32BitToX1R5G5B5], 4, 2, 0, 0x7FFF, 0},
    {"565 to 555", &g_uploadGroup0[kR5G6B5ToX1R5G5B5], 2, 2, 0xFFFF, 0, 0x7FFF},
    {"565 to 555 drops the low green bit", &g_uploadGroup0[kR5G6B5ToX1R5G5B5], 2, 2, 0x0020,
     0x8000, 0x8000},
    // Green 31 moves to 62: its low bit stays 0; the top bit goes.
    {"555 to 565", &g_uploadGroup0[kX1R5G5B5ToR5G6B5], 2, 2, 0xFFFF, 0, 0xFFDF},
    {"555 to 565 green", &g_uploadGroup0[kX1R5G5B5ToR5G6B5], 2, 2, 1 << 5, 0, 2 << 5},
    {"32 to 4444 keeps alpha", &g_uploadGroup0[k32BitToA4R4G4B4], 4, 2, 0x9A563412, 0, 0x9531},
    {"24 to 4444", &g_uploadGroup0[k24BitToA4R4G4B4], 3, 2, 0x563412, 0, 0xF531},
    {"16 copy", &g_uploadGroup0[kCopy16Bit], 2, 2, 0xBEEF, 0, 0xBEEF},
};

// Widening shifts a channel up and leaves its low bits 0, which is why white from 5-6-5 is F8 FC
// F8 and not FF FF FF. The pixel 0x51A2 holds red 10, green 13 and blue 2; these become 10 × 8 =
// 0x50, 13 × 4 = 0x34 and 2 × 8 = 0x10. Narrowing keeps the top bits, so 0x56 becomes 5 in a 4-bit
// channel.
TEST(UploadKernels, ConvertOnePixelAsWorkedOut) {
  for (const auto& c : kConversions) {
    SCOPED_TRACE(c.name);
    TiledPicture picture(1, 1, 8, c.texelBytes);
    // Replaces the fill pattern in the first texel with the case's old value. Texels are
    // little-endian, so the low texelBytes bytes of oldTexel are the right ones.
    std::memcpy(picture.tiles[0].data(), &c.oldTexel, size_t(c.texelBytes));
    (*c.slot)(picture.Tiles(), picture.Pitches(), &c.source, 0, 0, 1, 1, 1, 1, 8, 1);
    EXPECT_EQ(picture.Texel(0, 0), c.expected);
  }
}

// Every kernel reads source pixel (sx, sy) at (sy × source width + sx) × bpp
// and writes the texel of (sx, sy) across tile edges, touching nothing outside
// the rectangle, with tile rows packed or locked wider than the side.
TEST(UploadKernels, AddressSourceAndTilesExactlyOverTheRectangle) {
  struct Kernel {
    UploadKernel kernel;
    int sourceBytes, texelBytes;
  };
  // The copies are listed by name in both forms, so both are covered whatever InstallUploadCopies
  // last put in the tables.
  const Kernel kernels[] = {
      {Copy16BitPlain, 2, 2},
      {Copy16BitSse2, 2, 2},
      {g_uploadGroup0[kR5G6B5ToX1R5G5B5], 2, 2},
      {g_uploadGroup0[k24BitToX1R5G5B5], 3, 2},
      {g_uploadGroup0[k32BitToX1R5G5B5], 4, 2},
      {g_uploadGroup0[kX1R5G5B5ToR5G6B5], 2, 2},
      {g_uploadGroup0[k24BitToR5G6B5], 3, 2},
      {g_uploadGroup0[k32BitToR5G6B5], 4, 2},
      {g_uploadGroup0[k24BitToA4R4G4B4], 3, 2},
      {g_uploadGroup0[k32BitToA4R4G4B4], 4, 2},
      {g_uploadGroup1[kX1R5G5B5ToA8R8G8B8], 2, 4},
      {g_uploadGroup1[kR5G6B5ToA8R8G8B8], 2, 4},
      {g_uploadGroup1[k24BitToA8R8G8B8], 3, 4},
      {Copy32BitPlain, 4, 4},
      {Copy32BitSse2, 4, 4},
  };
  const int width = 37, height = 23, side = 8;
  // The rectangle covers columns 3 to 31 and rows 5 to 19. It starts inside a tile, ends on the
  // tile edge at x = 32 and stops inside the third row of tiles, so partial and full tile spans
  // both occur.
  const int left = 3, top = 5, w = 29, h = 15;
  for (const auto& k : kernels) {
    for (int padding : {0, 12}) {
      SCOPED_TRACE(testing::Message() << "kernel " << (&k - kernels) << ", padding " << padding);
      // With 2-byte texels a tile row is 16 bytes packed and 28 with padding. A kernel that steps
      // by side × texel size and ignores the pitch fails on the second.
      const int pitch = side * k.texelBytes + padding;
      const auto source = PatternBytes(size_t(width * height * k.sourceBytes), 7);
      // Reference: each pixel converted alone into a one-texel tile.
      auto single = [&](int x, int y) {
        // The fill must be the same as in the picture below. The 5-5-5 kernels that keep bit 15
        // take it from the old texel, and in 0xA5A5 that bit is set.
        TiledPicture one(1, 1, 8, k.texelBytes, 0xA5);
        k.kernel(one.Tiles(), one.Pitches(), source.data() + (y * width + x) * k.sourceBytes, 0, 0,
                 1, 1, 1, 1, 8, 1);
        return one.Texel(0, 0);
      };
      TiledPicture picture(width, height, side, k.texelBytes, 0xA5, pitch);
      // Never passed to a kernel, so it supplies the expected fill value for texels outside the
      // rectangle.
      TiledPicture untouched(width, height, side, k.texelBytes, 0xA5, pitch);
      k.kernel(picture.Tiles(), picture.Pitches(), source.data(), left, top, w, h, width, height,
               side, picture.tilesPerRow);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const bool inside = x >= left && x < left + w && y >= top && y < top + h;
          const uint32_t expected = inside ? single(x, y) : untouched.Texel(x, y);
          ASSERT_EQ(picture.Texel(x, y), expected) << "at " << x << "," << y;
        }
      }
      // The texel loop can't see the bytes between the end of a tile row and the next pitch step,
      // so they are checked here.
      EXPECT_TRUE(picture.PaddingHolds(0xA5));
    }
  }
}

// Varies the tile side, start column and span so that vector loops meet different unaligned starts
// and leftovers. A span of 9 texels of 2 bytes, for instance, is one 16-byte block and 2 bytes
// more.
TEST(UploadKernels, Sse2CopiesMatchThePlainOnesAtOddSpansAndOffsets) {
  struct Pair {
    UploadKernel plain, sse2;
    int bytes;
  };
  const Pair pairs[] = {{Copy16BitPlain, Copy16BitSse2, 2}, {Copy32BitPlain, Copy32BitSse2, 4}};
  const int width = 301, height = 70;
  for (const auto& pair : pairs) {
    const auto source = PatternBytes(size_t(width * height * pair.bytes), 11);
    for (int side : {8, 16, 64, 256}) {
      for (int left : {0, 1, 7, 9, 63}) {
        // The last span is 238, the widest that still fits at the largest start column: 63 + 238 =
        // 301.
        for (int w : {1, 3, 7, 8, 9, 15, 17, 33, 301 - 63}) {
          if (left + w > width) {
            continue;
          }
          TiledPicture plain(width, height, side, pair.bytes);
          TiledPicture sse2(width, height, side, pair.bytes);
          pair.plain(plain.Tiles(), plain.Pitches(), source.data(), left, 3, w, 61, width, height,
                     side, plain.tilesPerRow);
          pair.sse2(sse2.Tiles(), sse2.Pitches(), source.data(), left, 3, w, 61, width, height,
                    side, sse2.tilesPerRow);
          // The comparison covers the full storage of all tiles, so a stray write outside the span
          // also fails unless it happens to store the fill value.
          ASSERT_TRUE(plain == sse2) << pair.bytes << " bytes, side " << side << ", left " << left
                                     << ", width " << w;
        }
      }
    }
  }
}

TEST(UploadKernels, CpuLevelThreeInstallsTheSse2Copies) {
  InstallUploadCopies(3);
  EXPECT_EQ(g_uploadGroup0[kCopy16Bit], Copy16BitSse2);
  EXPECT_EQ(g_uploadGroup1[kCopy32Bit], Copy32BitSse2);
  // The lookup must return the newly installed copies, so it has to follow the tables and not a
  // choice made before the install.
  EXPECT_EQ(FindUploadKernel(16, 0x201), Copy16BitSse2);
  EXPECT_EQ(FindUploadKernel(32, 0x10102), Copy32BitSse2);
  // These levels run after level 3, which shows that installing also takes the SSE2 forms out
  // again. The loop ends with the plain copies in the tables.
  for (int level : {0, 1, 2}) {
    InstallUploadCopies(level);
    EXPECT_EQ(g_uploadGroup0[kCopy16Bit], Copy16BitPlain);
    EXPECT_EQ(g_uploadGroup1[kCopy32Bit], Copy32BitPlain);
  }
}

// The same target takes a different kernel for each source depth, and a source that already has
// the target's layout takes a plain copy: 16 bits to 0x201, but 15 bits to 0x101. Pairs without a
// kernel give null, so a caller must check before calling the result.
TEST(UploadKernels, TableChoosesTheKernelBySourceDepthAndTarget) {
  struct Row {
    int sourceBits;
    uint32_t target;
    UploadKernel expected;
  };
  const Row rows[] = {
      {32, 0x10102, g_uploadGroup1[kCopy32Bit]},
      {24, 0x10102, g_uploadGroup1[k24BitToA8R8G8B8]},
      {16, 0x10102, g_uploadGroup1[kR5G6B5ToA8R8G8B8]},
      {15, 0x10102, g_uploadGroup1[kX1R5G5B5ToA8R8G8B8]},
      {32, 0x201, g_uploadGroup0[k32BitToR5G6B5]},
      {24, 0x201, g_uploadGroup0[k24BitToR5G6B5]},
      {15, 0x201, g_uploadGroup0[kX1R5G5B5ToR5G6B5]},
      {16, 0x201, g_uploadGroup0[kCopy16Bit]},
      {32, 0x101, g_uploadGroup0[k32BitToX1R5G5B5]},
      {24, 0x101, g_uploadGroup0[k24BitToX1R5G5B5]},
      {16, 0x101, g_uploadGroup0[kR5G6B5ToX1R5G5B5]},
      {15, 0x101, g_uploadGroup0[kCopy16Bit]},
      {32, 0x401, g_uploadGroup0[k32BitToA4R4G4B4]},
      {24, 0x401, g_uploadGroup0[k24BitToA4R4G4B4]},
      {16, 0x401, g_uploadGroup0[kCopy16Bit]},
      {16, 0x800, g_uploadGroup0[kCopy16Bit]},
      {16, 0x801, g_uploadGroup0[kCopy16Bit]},
      {32, 0x102, nullptr},
      {32, 0x10000, nullptr},
      {15, 0x401, nullptr},
      {8, 0x10102, nullptr},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FindUploadKernel(row.sourceBits, row.target), row.expected)
        << row.sourceBits << " bits to 0x" << std::hex << row.target;
  }
  // The second argument is the green mask, which tells the two 16-bit layouts apart. 0x3E0 has
  // five bits and gives depth 15; 0x7E0 has six and gives 16. At 32 bits the same mask changes
  // nothing.
  EXPECT_EQ(UploadSourceBits(16, 0x3E0), 15);
  EXPECT_EQ(UploadSourceBits(16, 0x7E0), 16);
  EXPECT_EQ(UploadSourceBits(32, 0x3E0), 32);
}

// A 5-5-5 picture uploaded into a 5-6-5 texture keeps every green low bit 0.
TEST(UploadKernels, FiveFiveFiveIntoFiveSixFiveKeepsTheGreenLowBitClear) {
  std::vector<uint16_t> source(32 * 32);
  for (size_t i = 0; i < source.size(); ++i) {
    // Adding 0x8000 flips the top bit of every other pixel, so the ignored bit takes both values.
    // Sums above 0xFFFF wrap in the cast.
    source[i] = uint16_t(i * 37 + 0x8000 * (i & 1));
  }
  TiledPicture picture(32, 32, 16, 2);
  // Goes through the lookup as well as the kernel: the mask gives depth 15, which with target
  // 0x201 selects the 5-5-5 to 5-6-5 kernel.
  FindUploadKernel(UploadSourceBits(16, 0x3E0), 0x201)(picture.Tiles(), picture.Pitches(),
                                                       source.data(), 0, 0, 32, 32, 32, 32, 16, 2);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint32_t v = source[size_t(y * 32 + x)];
      const uint32_t texel = picture.Texel(x, y);
      ASSERT_EQ(texel & 0x20, 0u);
      // Red moves up one bit, from bits 10–14 to 11–15, and the mask drops the source's top bit.
      // Green lands one bit higher too, above the clear bit 5, while blue stays in place.
      ASSERT_EQ(texel >> 11, (v >> 10) & 0x1F);
      ASSERT_EQ((texel >> 6) & 0x1F, (v >> 5) & 0x1F);
      ASSERT_EQ(texel & 0x1F, v & 0x1F);
    }
  }
}

}  // namespace
