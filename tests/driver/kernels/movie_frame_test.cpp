/*
 * Checks the conversion of packed YUV movie frames into tiled textures, from the lookup tables up
 * to whole frames. The table values are pinned first, then single two-pixel words with hand-worked
 * results go through the kernels. The last test walks a larger frame over several tiles and uses
 * the one-pixel conversion as its reference, so it relies on the word test for the colours and
 * itself checks only addressing.
 */
#include "driver/kernels/movie_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "driver/kernels/yuv_tables.h"
#include "tests/driver/kernels/tiled_picture.h"

namespace {

// Indexes into kMovieFrameKernels, so they must follow the order of that table.
constexpr int kToA8R8G8B8 = 0, kCopy = 1, kToA4R4G4B4 = 2;

// Packs two pixels that share one U and one V. Y0 goes in the low byte, so on a little-endian
// machine memory holds Y0, U, Y1, V; (235, 128, 235, 128) gives 0x80EB80EB.
uint32_t Yuy2Word(int y0, int u, int y1, int v) {
  return uint32_t(y0) | uint32_t(u) << 8 | uint32_t(y1) << 16 | uint32_t(v) << 24;
}

// Luma is clamped to 0..255, while the chroma entries are signed amounts to add to it. The ends of
// the chroma tables differ in size because 128 is neutral: there are 128 steps below it but 127
// above, hence −179 and 178 for vRed.
TEST(YuvTables, HoldTheWorkedOutValues) {
  const YuvToRgbTables& t = kYuvToRgb;
  EXPECT_EQ(t.luma[0], 0);
  EXPECT_EQ(t.luma[16], 0);
  EXPECT_EQ(t.luma[128], 130);
  EXPECT_EQ(t.luma[235], 254);
  EXPECT_EQ(t.luma[240], 255);
  EXPECT_EQ(t.luma[255], 255);
  EXPECT_EQ(t.vRed[255], 178);
  EXPECT_EQ(t.vRed[0], -179);
  EXPECT_EQ(t.vRed[128], 0);
  EXPECT_EQ(t.uGreen[0], 44);
  EXPECT_EQ(t.uGreen[255], -43);
  EXPECT_EQ(t.vGreen[0], 91);
  EXPECT_EQ(t.vGreen[255], -90);
  EXPECT_EQ(t.uBlue[0], -226);
  EXPECT_EQ(t.uBlue[255], 225);
}

// In the third case Y0 = 128 gives luma 130. Green is 130 + 44 = 174 (0xAE), and blue is 130 −
// 226, clamped to 0. The 4-bit form keeps the top four bits of each channel, so 82 AE 00 becomes 8
// A 0 under a full alpha.
TEST(MovieFrame, ConvertsWorkedOutWords) {
  struct Case {
    uint32_t word;
    uint32_t argb[2];
    uint32_t a4r4g4b4[2];
  };
  const Case cases[] = {
      // White: (254, 254, 254) twice.
      {Yuy2Word(235, 128, 235, 128), {0xFFFEFEFE, 0xFFFEFEFE}, {0xFFFF, 0xFFFF}},
      // Red 178, green clamped to 0, blue 0.
      {Yuy2Word(16, 128, 16, 255), {0xFFB20000, 0xFFB20000}, {0xFB00, 0xFB00}},
      // Y0 and Y1 differ; U = 0 pushes blue below 0 and green up.
      {Yuy2Word(128, 0, 16, 128), {0xFF82AE00, 0xFF002C00}, {0xF8A0, 0xF020}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    TiledPicture argb(2, 1, 8, 4);
    kMovieFrameKernels[kToA8R8G8B8](argb.Tiles(), argb.Pitches(), &c.word, 2, 1, 4, 8, 1);
    EXPECT_EQ(argb.Texel(0, 0), c.argb[0]);
    EXPECT_EQ(argb.Texel(1, 0), c.argb[1]);
    TiledPicture a4(2, 1, 8, 2);
    kMovieFrameKernels[kToA4R4G4B4](a4.Tiles(), a4.Pitches(), &c.word, 2, 1, 4, 8, 1);
    EXPECT_EQ(a4.Texel(0, 0), c.a4r4g4b4[0]);
    EXPECT_EQ(a4.Texel(1, 0), c.a4r4g4b4[1]);
  }
}

// An odd-width frame as the video renderer keeps it: rows rounded up to 4
// bytes (one word more than width / 2), walked across several tiles.
TEST(MovieFrame, FollowsTheRendererRowStrideAcrossTiles) {
  // 320 pixels of 2 bytes fill 640 exactly; 321 need 642, which rounds up to 644.
  EXPECT_EQ(Yuy2RowBytes(320), 640);
  EXPECT_EQ(Yuy2RowBytes(321), 644);
  const int width = 21, height = 11, side = 8;
  const int rowBytes = Yuy2RowBytes(width);
  ASSERT_EQ(rowBytes, 44);
  const auto frame = PatternBytes(size_t(rowBytes * height), 9);

  // 21 × 11 texels with side 8 need three tiles across and two down, with the last column and row
  // of tiles only partly covered.
  TiledPicture copy(width, height, side, 2);
  kMovieFrameKernels[kCopy](copy.Tiles(), copy.Pitches(), frame.data(), width, height, rowBytes,
                            side, copy.tilesPerRow);
  TiledPicture argb(width, height, side, 4);
  kMovieFrameKernels[kToA8R8G8B8](argb.Tiles(), argb.Pitches(), frame.data(), width, height,
                                  rowBytes, side, argb.tilesPerRow);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixels 2n and 2n + 1 share one 4-byte word. For x = 5 the word starts at byte 8 of the
      // row, and the copied texel is its upper half, Y1 and V.
      const uint8_t* word = frame.data() + y * rowBytes + (x / 2) * 4;
      const uint32_t expectedCopy = x % 2 ? word[2] | word[3] << 8 : word[0] | word[1] << 8;
      ASSERT_EQ(copy.Texel(x, y), expectedCopy) << x << "," << y;
      // The same pixel converted on its own.
      const uint32_t single = Yuy2Word(word[(x % 2) * 2], word[1], 0, word[3]);
      // A one-pixel frame uses only Y0, so the luma of an odd pixel was moved into that place.
      TiledPicture one(1, 1, 8, 4);
      kMovieFrameKernels[kToA8R8G8B8](one.Tiles(), one.Pitches(), &single, 1, 1, 4, 8, 1);
      ASSERT_EQ(argb.Texel(x, y), one.Texel(0, 0)) << x << "," << y;
    }
  }
  // Texels past the frame in the last tiles are left alone.
  EXPECT_EQ(copy.Texel(width, 0), 0xA5A5u);
  EXPECT_EQ(argb.Texel(0, height), 0xA5A5A5A5u);
}

}  // namespace
