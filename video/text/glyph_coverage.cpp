/*
 * Turns a one-bit canvas drawn at four times the size into 16-bit pixels with four bits each for
 * alpha, red, green and blue. PaintGlyph walks the cell, takes each pixel's alpha from
 * GlyphCoverage and its colour from ColourNibbles, and drops writes for which PixelAt finds no
 * place in the target. With a shadow, the row-by-row order matters, because later glyph pixels
 * land on shadows written earlier.
 */
#include "video/text/glyph_coverage.h"

#include <algorithm>
#include <bit>
#include <cstring>

uint32_t GlyphCoverage(const GlyphCanvasBits& canvas, uint32_t x, uint32_t y) {
  const uint32_t byte = x / 2;  // two 4-bit blocks per canvas byte
  // An even x takes the high nibble, the left half of the byte: x = 5 reads byte 2 with shift 0.
  const uint32_t shift = (x & 1) ? 0 : 4;
  uint32_t count = 0;
  for (uint32_t row = 0; row < 4; ++row) {
    uint32_t nibble = (canvas.bits[(y * 4 + row) * canvas.stride + byte] >> shift) & 0xF;
    // A full block counts 4 + 4 + 4 + 3 = 15, which just fits the alpha nibble; 16 would not.
    if (row == 3) {
      nibble &= 0xE;  // the bottom-right sample is the nibble's low bit
    }
    count += uint32_t(std::popcount(nibble));
  }
  return count;
}

uint16_t ColourNibbles(uint32_t colour) {
  const uint32_t red = (colour & 0xFF) >> 4;
  const uint32_t green = ((colour >> 8) & 0xFF) >> 4;
  const uint32_t blue = ((colour >> 16) & 0xFF) >> 4;
  // Red moves from the lowest byte to the highest colour nibble: 0x00336699 gives 0x963.
  return uint16_t((red << 8) | (green << 4) | blue);
}

namespace {

uint16_t* PixelAt(const TextPixels& target, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= target.width || y >= target.height) {
    return nullptr;
  }
  return reinterpret_cast<uint16_t*>(target.pixels + int64_t(y) * target.pitch + int64_t(x) * 2);
}

uint16_t Load(const uint16_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

void Store(uint16_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// (shadow x (15 - c) + colour x c) / 16 for each of the three colour nibbles.
uint16_t MixNibbles(uint16_t shadow, uint16_t colour, uint32_t coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift < 12; shift += 4) {
    const uint32_t s = (shadow >> shift) & 0xF;
    const uint32_t c = (colour >> shift) & 0xF;
    // The largest sum is 15 x 15 = 225, which gives 14, so no nibble spills into the next. The
    // alpha nibble stays 0 for the caller to fill.
    out |= ((s * (15 - coverage) + c * coverage) / 16) << shift;
  }
  return uint16_t(out);
}

}  // namespace

void PaintGlyph(const GlyphCanvasBits& canvas, uint32_t cellWidth, uint32_t cellHeight,
                const TextPixels& target, int32_t left, int32_t top, const GlyphPaint& paint) {
  const uint16_t colour = ColourNibbles(paint.colour);
  const uint16_t shadow = ColourNibbles(paint.shadowColour);
  for (uint32_t y = 0; y < cellHeight; ++y) {
    for (uint32_t x = 0; x < cellWidth; ++x) {
      const uint32_t coverage = GlyphCoverage(canvas, x, y);
      uint16_t* pixel = PixelAt(target, left + int32_t(x), top + int32_t(y));
      // Uncovered pixels keep what they show. A covered pixel outside the rectangle is skipped
      // together with its shadow, even if the shadow would fall inside.
      if (coverage == 0 || !pixel) {
        continue;
      }
      const uint16_t alpha = uint16_t(coverage << 12);
      if (!paint.shadow) {
        Store(pixel, alpha | colour);
        continue;
      }
      if (uint16_t* below = PixelAt(target, left + int32_t(x) + 2, top + int32_t(y) + 1)) {
        Store(below, alpha | shadow);
      }
      const uint16_t current = Load(pixel);
      // Non-zero alpha is taken to be shadow: the mix uses the shadow colour, not the stored one.
      // The larger alpha stays, so coverage 4 over alpha 10 keeps 10.
      if ((current >> 12) != 0) {
        const uint16_t keptAlpha = uint16_t(std::max<uint32_t>(current >> 12, coverage) << 12);
        Store(pixel, keptAlpha | MixNibbles(shadow, colour, coverage));
      } else {
        Store(pixel, alpha | colour);
      }
    }
  }
}
