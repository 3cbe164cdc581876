#pragma once
// Anti-aliased glyph pixels: a glyph rasterised at four times its size into a
// one-bit canvas becomes A4R4G4B4 pixels whose alpha is its coverage.
#include <cstdint>

// The one-bit canvas: top-down rows, leftmost pixel in the high bit.
struct GlyphCanvasBits {
  const uint8_t* bits;
  uint32_t stride;  // bytes per row
};

// The coverage 0..15 of output pixel (x, y): the set bits of its 4 x 4 block
// in the canvas, leaving out the block's bottom-right sample.
uint32_t GlyphCoverage(const GlyphCanvasBits& canvas, uint32_t x, uint32_t y);

// The high nibbles of a 0x00BBGGRR colour, placed as A4R4G4B4 with alpha 0.
uint16_t ColourNibbles(uint32_t colour);

// A locked text rectangle of 16-bit pixels.
struct TextPixels {
  uint8_t* pixels;  // first pixel of the rectangle
  int32_t pitch;    // bytes per row
  int32_t width, height;
};

struct GlyphPaint {
  uint32_t colour;        // 0x00BBGGRR
  bool shadow;
  uint32_t shadowColour;  // 0x00BBGGRR
};

// Writes the width x height cell whose top-left pixel is (left, top) of the
// rectangle from the canvas's top-left. With the shadow on, each covered
// pixel first writes the shadow one row down and two pixels right and then
// blends over a pixel that already shows something. Pixels outside the
// rectangle (a shadow past its edge) are not written.
void PaintGlyph(const GlyphCanvasBits& canvas, uint32_t cellWidth, uint32_t cellHeight,
                const TextPixels& target, int32_t left, int32_t top, const GlyphPaint& paint);
