/*
 * Tests text drawing in two separate halves, without fonts or a device. Coverage turns each 4x4
 * block of a one-bit canvas into one 16-bit pixel whose top four bits are the alpha, optionally
 * with a shadow. Layout walks a string, places character cells inside an area and stops at the end
 * of the text, of the area or of the number of characters due. The pen is the state that carries a
 * partly laid out text from one call to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video/text/glyph_coverage.h"
#include "video/text/text_layout.h"

namespace {

// A one-bit canvas as the text output leaves it.
struct Canvas {
  // Rows take width / 8 bytes, so the width must be a multiple of 8.
  uint32_t width, height;
  std::vector<uint8_t> bits;
  Canvas(uint32_t w, uint32_t h) : width(w), height(h), bits(size_t(w / 8) * h) {}
  // The leftmost pixel is the highest bit of its byte.
  void Set(uint32_t x, uint32_t y) { bits[y * (width / 8) + x / 8] |= uint8_t(0x80 >> (x % 8)); }
  GlyphCanvasBits View() const { return {bits.data(), width / 8}; }
};

TEST(GlyphCoverage, CountsFifteenSamplesOfEachBlock) {
  // 16x8 canvas pixels make 4x2 blocks. The bottom right sample of a block is not counted, so a
  // full block yields 15, which fits a four-bit alpha.
  Canvas canvas(16, 8);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) {
      canvas.Set(x, y);  // block (0, 0) full
    }
  canvas.Set(4 + 3, 3);                                 // block (1, 0): only the left-out sample
  canvas.Set(8, 4);
  canvas.Set(9, 5);                                      // block (2, 1): two samples
  EXPECT_EQ(GlyphCoverage(canvas.View(), 0, 0), 15u);
  EXPECT_EQ(GlyphCoverage(canvas.View(), 1, 0), 0u);
  EXPECT_EQ(GlyphCoverage(canvas.View(), 2, 1), 2u);
  EXPECT_EQ(GlyphCoverage(canvas.View(), 3, 1), 0u);
}

struct Target {
  int32_t width, height;
  std::vector<uint16_t> pixels;
  Target(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * h) {}
  // The pitch is given in bytes, two per pixel, with no padding between rows.
  TextPixels View() { return {reinterpret_cast<uint8_t*>(pixels.data()), width * 2, width, height}; }
  uint16_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
};

TEST(GlyphCoverage, PaintsColourNibblesWithCoverageAlphaAndAShadow) {
  Canvas canvas(32, 32);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      canvas.Set(x, y);  // pixels (0, 0) and (1, 0) covered 15
    }
  canvas.Set(8, 0);                                      // pixel (2, 0) covered 1

  Target plain(8, 8);
  PaintGlyph(canvas.View(), 8, 8, plain.View(), 0, 0, {0x0000FF, false, 0});
  // The colour argument has red in its lowest byte, while the pixel holds alpha, red, green and
  // blue from the top nibble down: 0xF, 0xF, 0, 0.
  EXPECT_EQ(plain.At(0, 0), 0xFF00);  // red, alpha 15
  EXPECT_EQ(plain.At(2, 0), 0x1F00);
  EXPECT_EQ(plain.At(3, 0), 0x0000);
  // Pixels without coverage stay zero, and coverage changes the alpha alone, never the colour
  // nibbles.
  for (uint16_t p : plain.pixels) {
    if (p) {
      EXPECT_EQ(p & 0x0FFF, 0x0F00);
    }
  }

  Target shadowed(8, 8);
  PaintGlyph(canvas.View(), 8, 8, shadowed.View(), 0, 0, {0xFFFFFF, true, 0x404040});
  // The shadow lies two pixels right and one down, with the alpha of the glyph pixel casting it.
  EXPECT_EQ(shadowed.At(2, 1), 0xF444);  // shadow of (0, 0)
  EXPECT_EQ(shadowed.At(3, 1), 0xF444);  // shadow of (1, 0)
  EXPECT_EQ(shadowed.At(4, 1), 0x1444);  // shadow of (2, 0)
  EXPECT_EQ(shadowed.At(0, 0), 0xFFFF);

  // A glyph pixel over a shadow already there mixes the two by its coverage.
  Canvas second(32, 32);
  second.Set(8, 4);
  second.Set(9, 4);  // pixel (2, 1) covered 2
  PaintGlyph(second.View(), 8, 8, shadowed.View(), 0, 0, {0xFFFFFF, true, 0x404040});
  // The old nibble 4 is weighted 15 - 2 = 13 and the new 15 is weighted 2: (52 + 30) / 16 = 5
  // after truncation, so the pixel becomes 0xF555 and keeps its alpha of 15.
  const uint32_t mixed = (4 * 13 + 15 * 2) / 16;
  EXPECT_EQ(shadowed.At(2, 1), 0xF000 | mixed << 8 | mixed << 4 | mixed);

  // A shadow past the rectangle's edge is left out (the rows end there).
  Target edge(2, 1);
  PaintGlyph(canvas.View(), 2, 1, edge.View(), 0, 0, {0xFFFFFF, true, 0x404040});
  EXPECT_EQ(edge.At(1, 0), 0xFFFF);
}

// Consulted for 16-bit text in these tests; two-byte characters in narrow strings are full width
// without it.
const FullWidthTest kWideIsFull = [](uint32_t code) { return code >= 0x3000; };

std::vector<GlyphPlacement> Lay(const std::string& text, uint32_t widthPixels, uint32_t lines,
                                uint32_t due, TextPen& pen, TextLayoutEnd* end, bool wide = false) {
  const uint32_t h = 16, pitch = 256;
  // Area sizes are in bytes: two per pixel across, and the pitch times the pixel rows down.
  const TextArea area{widthPixels * 2, lines * h * pitch, pitch, h};
  std::vector<GlyphPlacement> placed;
  std::string copy = text;
  // Two zero bytes are added so that the text also ends properly when it is read in 16-bit units.
  copy.push_back('\0');
  copy.push_back('\0');
  *end = LayOutText(reinterpret_cast<const uint8_t*>(copy.data()), wide, kWideIsFull, area, due,
                    pen, [&](const GlyphPlacement& g) { placed.push_back(g); });
  return placed;
}

TEST(TextLayout, FullWidthCellsWrapBeforeTheRowEnd) {
  const std::string sevenKanji(14, '\x88');  // seven two-byte characters 0x88 0x88
  // Six cells of 16 end at 96, which is inside 100. In a width of 96 the sixth would end exactly
  // at the edge, so it wraps and five remain.
  for (auto [width, perLine] : {std::pair{100u, 6u}, std::pair{96u, 5u}}) {
    TextPen pen;
    TextLayoutEnd end;
    const auto placed = Lay(sevenKanji, width, 4, 0xFFFFFFFF, pen, &end);
    ASSERT_EQ(placed.size(), 7u);
    EXPECT_EQ(end, TextLayoutEnd::kTextEnd);
    EXPECT_EQ(placed[perLine - 1].y, 0u) << width;
    EXPECT_EQ(placed[perLine].x, 0u) << width;
    EXPECT_EQ(placed[perLine].y, 16u) << width;
  }
}

TEST(TextLayout, BlanksAdvanceLineFeedsBreakAndTheTypewriterResumes) {
  TextPen pen;
  TextLayoutEnd end;
  // The literal is split because a hex escape would otherwise swallow the B that follows it.
  auto placed = Lay("A\x81\x40" "B\nC", 400, 4, 0xFFFFFFFF, pen, &end);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].x, 0u);
  EXPECT_EQ(placed[1].x, 8u + 16u);  // the ideographic space is a full-width gap
  EXPECT_EQ(placed[1].character.code, uint32_t('B'));
  EXPECT_EQ(placed[2].x, 0u);
  EXPECT_EQ(placed[2].y, 16u);

  TextPen typed;
  placed = Lay("ABCDE", 400, 4, 3, typed, &end);
  EXPECT_EQ(placed.size(), 3u);
  EXPECT_EQ(end, TextLayoutEnd::kDueReached);
  EXPECT_EQ(typed.position, 3u);
  // The limit counts characters of this call, not of the whole text: with 3 allowed again, only D
  // and E remain and the end is reached. D starts at 3 x 8 = 24.
  placed = Lay("ABCDE", 400, 4, 3, typed, &end);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].x, 24u);
  EXPECT_EQ(end, TextLayoutEnd::kTextEnd);
}

TEST(TextLayout, ALineThatWouldReachTheAreaEndFinishesTheText) {
  TextPen pen;
  TextLayoutEnd end;
  // The third line would end at 48, exactly the end of the area, so C is not placed.
  const auto placed = Lay("A\nB\nC\nD", 400, 3, 0xFFFFFFFF, pen, &end);
  EXPECT_EQ(placed.size(), 2u);
  EXPECT_EQ(end, TextLayoutEnd::kAreaFull);
}

TEST(TextLayout, ReadingStopsAtTheTerminatorEvenAfterALeadByte) {
  TextCharacter c;
  const uint8_t lone[] = {'A', 0x88, 0, 0x41, 0};
  ASSERT_TRUE(ReadTextCharacter(lone, 0, false, kWideIsFull, &c));
  // A lead byte followed by the terminator is not a character, and the 0x41 behind the terminator
  // is never taken as its second half.
  EXPECT_FALSE(ReadTextCharacter(lone, 1, false, kWideIsFull, &c));
  TextPen pen;
  TextLayoutEnd end;
  EXPECT_EQ(Lay("A\x88", 400, 4, 0xFFFFFFFF, pen, &end).size(), 1u);
  EXPECT_EQ(end, TextLayoutEnd::kTextEnd);

  // 16-bit text: code units, U+3000 is blank, the test decides the cell.
  const uint16_t wide[] = {0x41, 0x3000, 0x3042, 10, 0x42, 0};
  // Positions are byte offsets even for 16-bit text, so 2 selects the second unit, 0x3000.
  ASSERT_TRUE(ReadTextCharacter(reinterpret_cast<const uint8_t*>(wide), 2, true, kWideIsFull, &c));
  EXPECT_TRUE(c.blank);
  EXPECT_TRUE(c.fullWidth);
  // The blank counts as shown and the line feed does not: 0x41, 0x3000, 0x3042 and 0x42 make four.
  EXPECT_EQ(CountShownCharacters(reinterpret_cast<const uint8_t*>(wide), 12, true, kWideIsFull), 4u);
  EXPECT_EQ(CountShownCharacters(lone, 5, false, kWideIsFull), 1u);
}

}  // namespace
