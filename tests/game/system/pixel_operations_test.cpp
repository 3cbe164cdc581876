/*
 * Checks pixel arithmetic on single colours, then rectangle, mirror, opacity and BMP operations on
 * small in-memory surfaces, and last the click map's colours and bounds. The surface tests pass a
 * view that shares the surface's own pixels, so results are read straight back from it. Within the
 * fill test each step works on what the previous one left, so the order of its calls matters.
 */
#include "game/system/pixel_operations.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/system/click_map_colours.h"

namespace {

// A 32-bit surface with one guard pixel column on the right of every row, so
// an operation that runs past the width shows up.
struct Surface {
  static constexpr uint32_t kGuard = 0xA5A5A5A5;
  int32_t width, height;
  std::vector<uint32_t> pixels;
  Surface(int32_t w, int32_t h, uint32_t fill) : width(w), height(h), pixels(size_t(w + 1) * h, fill) {
    for (int32_t y = 0; y < h; ++y) pixels[size_t(y) * (w + 1) + w] = kGuard;
  }
  // The pitch counts the guard column but the width does not: a 6-pixel row is 28 bytes apart from
  // the next. The view points into the vector, so the surface must outlive it.
  PixelView32 View() { return {reinterpret_cast<uint8_t*>(pixels.data()), (width + 1) * 4, width, height}; }
  uint32_t& At(int32_t x, int32_t y) { return pixels[size_t(y) * (width + 1) + x]; }
  bool GuardsIntact() {
    for (int32_t y = 0; y < height; ++y) {
      if (At(width, y) != kGuard) return false;
    }
    return true;
  }
};

TEST(PixelOperations, ColourFiltersFollowTheirOrder) {
  struct Case {
    uint32_t pixel, flags, expected;
  };
  // Alpha passes through unchanged. In the combined case sepia decides the result: a grey of 140
  // scales its white (240, 200, 145) to 131, 109 and 79, with no warm red added.
  const Case cases[] = {
      {0xFF000000, kFilterWarmGrey, 0xFF280000},          // black: R 40, G 0, B 0
      {0x80FFFFFF, kFilterSepia, 0x80F0C891},             // white: 240, 200, 145
      {0xFF123456, kFilterNegative, 0xFFEDCBA9},          // negative alone inverts
      {0xFF6496C8, kFilterWarmGrey | kFilterSepia, 0xFF836D4F},  // (100, 150, 200): 131, 109, 79
      {0xFFFFFFFF, kFilterCoolGrey, 0xFFFFEFEF},         // L 150 + 77 + 28, G and B 239
      {0xFF6496C8, 0, 0xFF6496C8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourFilterPixel(c.pixel, c.flags), c.expected) << std::hex << c.pixel << " " << c.flags;
  }
}

TEST(PixelOperations, HueSaturationAndLightnessReplaceOnlyWhatIsGiven) {
  EXPECT_EQ(AdjustHslPixel(0xFF0000FF, 0, -1, -1), 0xFFFF0000u);  // blue turned red
  // With -1 for all three values the colour still goes through the conversion and back, so each
  // channel may be off by one, while alpha must match exactly. The greys and white cover pixels
  // that have no hue.
  for (uint32_t pixel : {0xFF0000FFu, 0x7F6496C8u, 0xFF808080u, 0xFFFFFFFFu, 0x00102030u}) {
    const uint32_t back = AdjustHslPixel(pixel, -1, -1, -1);
    EXPECT_EQ(back >> 24, pixel >> 24);
    for (int shift = 0; shift < 24; shift += 8) {
      EXPECT_NEAR(int((back >> shift) & 0xFF), int((pixel >> shift) & 0xFF), 1) << std::hex << pixel;
    }
  }
  // Lightness 100 is the top of its range and gives white whatever the hue.
  EXPECT_EQ(AdjustHslPixel(0xFF336699, -1, 0, 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PixelOperations, FillsAndAlphaStayInsideTheSurface) {
  Surface s(6, 4, 0x80000000);
  // Fills replace the colour and keep each pixel's alpha, hence 0x80123456 below.
  FillRect(s.View(), 0x123456, {4, 2, 10, 10});  // reaches past the right and bottom edges
  EXPECT_EQ(s.At(5, 3), 0x80123456u);
  EXPECT_EQ(s.At(3, 3), 0x80000000u);
  EXPECT_TRUE(s.GuardsIntact());
  // The rectangle is x, y, width, height: 3 wide from -2 covers columns -2 to 0, so only pixel (0,
  // 0) is on the surface and (1, 1) stays as it was.
  SetAlphaRect(s.View(), 0xFF, {-2, -2, 3, 3});
  EXPECT_EQ(s.At(0, 0), 0xFF000000u);
  EXPECT_EQ(s.At(1, 1), 0x80000000u);
  FillRect(s.View(), 0xABCDEF, {10, 10, 2, 2});  // wholly outside: nothing
  EXPECT_EQ(s.At(0, 0), 0xFF000000u);
  FillRect(s.View(), 0xABCDEF, {0, 0, 0, 0});  // all zero: the whole surface
  EXPECT_EQ(s.At(5, 3), 0x80ABCDEFu);
  EXPECT_TRUE(s.GuardsIntact());
  // The key is compared without alpha, so the pixels at 0x80 and the one at 0xFF all match and
  // become transparent.
  ColourKeyToAlpha(s.View(), 0xABCDEF);
  EXPECT_EQ(s.At(2, 2), 0x00ABCDEFu);
  // A pixel that differs from the key becomes opaque even if its alpha was 0.
  s.At(1, 0) = 0x00000001;
  ColourKeyToAlpha(s.View(), 0xABCDEF);
  EXPECT_EQ(s.At(1, 0), 0xFF000001u);
}

TEST(PixelOperations, MirrorOpacityAndBmpFiles) {
  Surface source(3, 1, 0), target(3, 1, 0);
  source.At(0, 0) = 0xA;
  source.At(1, 0) = 0xB;
  source.At(2, 0) = 0xC;
  MirrorRows(target.View(), source.View(), 3, 1);
  EXPECT_EQ(target.At(0, 0), 0xCu);
  EXPECT_EQ(target.At(2, 0), 0xAu);

  Surface alpha(2, 1, 0xFF000000);
  // Only full alpha counts as opaque; 0xFE is already too little, and points off the surface
  // answer 0.
  alpha.At(1, 0) = 0xFE000000;
  EXPECT_EQ(IsOpaqueAt(alpha.View(), 0, 0), 1);
  EXPECT_EQ(IsOpaqueAt(alpha.View(), 1, 0), 0);
  EXPECT_EQ(IsOpaqueAt(alpha.View(), 2, 0), 0);
  EXPECT_EQ(IsOpaqueAt(alpha.View(), 0, 0xFFFFFFFF), 0);

  // Rows are padded to a multiple of four: 5 pixels take 15 bytes, stored as 16, and 54 header
  // bytes + 2 * 16 = 86.
  EXPECT_EQ(EncodeBmp24(Surface(5, 2, 0).View()).size(), 86u);
  EXPECT_EQ(BmpRowBytes(5), 16u);
  Surface picture(3, 2, 0xFF123456);
  picture.At(0, 0) = 0xFF010203;  // top-left: the file's last row
  const std::vector<uint8_t> bmp = EncodeBmp24(picture.View());
  ASSERT_EQ(bmp.size(), 78u);
  const std::vector<uint8_t> header(bmp.begin(), bmp.begin() + 30);
  const std::vector<uint8_t> expectedHeader = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40,
                                               0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
  EXPECT_EQ(header, expectedHeader);
  // The file stores the bottom row first, each pixel as blue, green, red; 9 bytes of pixels get 3
  // of padding.
  const std::vector<uint8_t> bottomRow(bmp.begin() + 54, bmp.begin() + 66);
  EXPECT_EQ(bottomRow, (std::vector<uint8_t>{0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0, 0, 0}));
  const std::vector<uint8_t> topRow(bmp.begin() + 66, bmp.begin() + 78);
  EXPECT_EQ(topRow, (std::vector<uint8_t>{0x03, 0x02, 0x01, 0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0, 0, 0}));
}

TEST(ClickMapColours, EveryRegionHasItsOwnExactColour) {
  for (int region = 1; region <= kClickRegions; ++region) {
    const uint32_t colour = ClickRegionColour(region);
    EXPECT_EQ(ClickRegionForColour(colour), region);
    EXPECT_EQ(ClickRegionForColour(0x00000000 | colour), region);  // alpha ignored
    EXPECT_EQ(ClickRegionForColour(0xFF000000 | colour), region);
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t channel = (colour >> shift) & 0xFF;
      // Steps one channel by a single level, downwards from 0xFF so that no carry reaches the next
      // channel. Even this nearest neighbour must match no region.
      const uint32_t nudged = channel == 0xFF ? colour - (1u << shift) : colour + (1u << shift);
      EXPECT_EQ(ClickRegionForColour(nudged), 0) << region << " " << std::hex << nudged;
    }
  }
  // Zero means no region, so neither black nor white may belong to one.
  EXPECT_EQ(ClickRegionForColour(0x000000), 0);
  EXPECT_EQ(ClickRegionForColour(0xFFFFFF), 0);
  EXPECT_EQ(ClickRegionColour(0), 0u);
  EXPECT_EQ(ClickRegionColour(61), 0u);
}

TEST(ClickMapColours, MapEdgesCompareUnsigned) {
  // The map starts at (100, 50) and is 200 by 100, so its last point is (299, 149); the far edges
  // 300 and 150 are outside.
  EXPECT_TRUE(ClickMapContains(100, 50, 200, 100, 299, 149));
  EXPECT_TRUE(ClickMapContains(100, 50, 200, 100, 100, 50));
  EXPECT_FALSE(ClickMapContains(100, 50, 200, 100, 300, 149));
  EXPECT_FALSE(ClickMapContains(100, 50, 200, 100, 299, 150));
  EXPECT_FALSE(ClickMapContains(100, 50, 200, 100, 99, 60));
  // This is -1 seen as unsigned, a huge coordinate that must fall outside.
  EXPECT_FALSE(ClickMapContains(100, 50, 200, 100, 0xFFFFFFFF, 60));
}

}  // namespace
