/*
 * Copies, blends and rescales 32-bit pixels held as raw bytes, stepping from row to row by each
 * surface's pitch. For a copy, SelectCopy32 picks a routine once and CopyPixels32 runs it when the
 * byte ranges are apart; otherwise WalkSafely copies pixel by pixel in a chosen direction.
 * AlphaBlend32 uses that same walk for each blend. The two scalers work in fixed point from a
 * ZoomSource and divide by its sizes, so these must be positive, and they do not test for overlap.
 * Nothing is kept between calls.
 */
#include "video/blit/blit_routines.h"

#include <algorithm>
#include <cstring>
#include <mmintrin.h>
#include <xmmintrin.h>

#include "driver/kernels/cpu_level.h"
#include "driver/kernels/cpu_target.h"

namespace {

// Going through memcpy keeps the access defined at any address, since a row start need not be
// 4-byte aligned.
inline uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The first and one-past-last byte a rectangle touches.
bool Overlap(const uint8_t* a, int32_t aPitch, const uint8_t* b, int32_t bPitch, int32_t width,
             int32_t height) {
  // The end lies after the last row's pixels, not after its full pitch: 2 x 3 pixels with a pitch
  // of 16 end 2 * 16 + 8 = 40 bytes on. The gaps between rows count as touched, so two rectangles
  // side by side on one surface can be reported as overlapping; that only costs the faster
  // routine.
  const uint8_t* aEnd = a + int64_t(height - 1) * aPitch + int64_t(width) * 4;
  const uint8_t* bEnd = b + int64_t(height - 1) * bPitch + int64_t(width) * 4;
  return a < bEnd && b < aEnd;
}

// Row order and pixel order for a walk that reads every source pixel before
// it is written: backwards when the destination lies after the source.
template <typename PixelOp>
void WalkSafely(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width, int32_t height,
                PixelOp op) {
  // With the destination first in memory, each write lands on source bytes that this walk has
  // already read, provided both pitches are equal as on one surface.
  if (destination.pixels <= source.pixels) {
    for (int32_t row = 0; row < height; ++row) {
      uint8_t* to = destination.pixels + int64_t(row) * destination.pitch;
      const uint8_t* from = source.pixels + int64_t(row) * source.pitch;
      for (int32_t i = 0; i < width; ++i) {
        Store(to + i * 4, op(Load(to + i * 4), Load(from + i * 4)));
      }
    }
    return;
  }
  // Moving a row one pixel to the right shows why this runs backwards: forwards, pixel 0 would
  // overwrite pixel 1 before it was read, and would then spread along the whole row.
  for (int32_t row = height - 1; row >= 0; --row) {
    uint8_t* to = destination.pixels + int64_t(row) * destination.pitch;
    const uint8_t* from = source.pixels + int64_t(row) * source.pitch;
    for (int32_t i = width - 1; i >= 0; --i) {
      Store(to + i * 4, op(Load(to + i * 4), Load(from + i * 4)));
    }
  }
}

// An odd pixel at the start of a row goes alone, so the 8-byte moves that
// follow are aligned whenever the row start is 4-byte aligned.
inline int32_t LeadingPixel(const uint8_t* to, int32_t width) {
  // Bit 2 of the address tells the two cases apart: a row start ending in 4 needs one single pixel
  // to reach a multiple of 8, one ending in 0 or 8 needs none.
  return (width > 0 && (reinterpret_cast<uintptr_t>(to) & 4) != 0) ? 1 : 0;
}

}  // namespace

PLAIN_FORM void Copy32Plain(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width,
                            int32_t height) {
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* to = destination.pixels + int64_t(row) * destination.pitch;
    const uint8_t* from = source.pixels + int64_t(row) * source.pitch;
    for (int32_t i = 0; i < width; ++i) {
      Store(to + i * 4, Load(from + i * 4));
    }
  }
}

MMX_FORM void Copy32Mmx(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width,
                        int32_t height) {
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* to = destination.pixels + int64_t(row) * destination.pitch;
    const uint8_t* from = source.pixels + int64_t(row) * source.pitch;
    int32_t i = LeadingPixel(to, width);
    if (i) {
      Store(to, Load(from));
    }
    // Pairs run while two pixels remain. For a width of 4 on an address ending in 4, one pixel
    // goes alone, one pair follows, and the last pixel is left to the test below.
    for (; i + 2 <= width; i += 2) {
      __m64 pair;
      std::memcpy(&pair, from + i * 4, 8);
      std::memcpy(to + i * 4, &pair, 8);
    }
    if (i < width) {
      Store(to + i * 4, Load(from + i * 4));
    }
  }
  // MMX registers share their storage with the x87 floating-point stack, so without this, later
  // x87 arithmetic could give wrong results.
  _mm_empty();
}

SSE_FORM void Copy32Streaming(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width,
                              int32_t height) {
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* to = destination.pixels + int64_t(row) * destination.pitch;
    const uint8_t* from = source.pixels + int64_t(row) * source.pitch;
    int32_t i = LeadingPixel(to, width);
    if (i) {
      Store(to, Load(from));
    }
    // Streaming stores are used on 8-byte boundaries only. A row start that is not even 4-byte
    // aligned fails this test with or without the leading pixel, and the loop below then copies
    // the row in single moves.
    if ((reinterpret_cast<uintptr_t>(to + i * 4) & 7) == 0) {
      for (; i + 2 <= width; i += 2) {
        __m64 pair;
        std::memcpy(&pair, from + i * 4, 8);
        _mm_stream_pi(reinterpret_cast<__m64*>(to + i * 4), pair);
      }
    }
    for (; i < width; ++i) {
      Store(to + i * 4, Load(from + i * 4));
    }
  }
  // Non-temporal stores are weakly ordered. The fence makes them visible before any later store,
  // such as one that tells another thread the pixels are ready.
  _mm_sfence();
  _mm_empty();
}

Copy32Routine SelectCopy32(int cpuLevel) {
  // The comparison relies on the levels being ordered, so that a level above the first SSE one
  // also streams.
  if (cpuLevel >= kCpuLevelSse) {
    return Copy32Streaming;
  }
  return cpuLevel == kCpuLevelMmx ? Copy32Mmx : Copy32Plain;
}

void CopyPixels32(Copy32Routine copy, PixelBlock32 destination, ConstPixelBlock32 source,
                  int32_t width, int32_t height) {
  // Overlap counts on at least one row and one column, so empty sizes must leave before it.
  if (width <= 0 || height <= 0) {
    return;
  }
  if (!Overlap(destination.pixels, destination.pitch, source.pixels, source.pitch, width, height)) {
    copy(destination, source, width, height);
    return;
  }
  // The operation ignores the destination pixel, which turns the shared walk into a plain copy.
  WalkSafely(destination, source, width, height, [](uint32_t, uint32_t s) { return s; });
}

// Red and blue are 16 bits apart, which leaves room for both products in one word. A negative
// difference wraps in unsigned arithmetic and the mask drops the excess: for blue, source 100 over
// 200 at alpha 128 gives -12800 / 256 = -50, hence 150. The division is by 256, so 255 over 0 at
// alpha 255 gives 254.
uint32_t BlendPixel32(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24;
  const uint32_t rb = (((((s & 0xFF00FFu) - (d & 0xFF00FFu)) * a) >> 8) + (d & 0xFF00FFu)) & 0xFF00FFu;
  const uint32_t g = (((((s & 0xFF00u) - (d & 0xFF00u)) * a) >> 8) + (d & 0xFF00u)) & 0xFF00u;
  return rb | g | (d & 0xFF000000u);
}

void AlphaBlend32(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) {
    return;
  }
  WalkSafely(destination, source, width, height, BlendPixel32);
}

namespace {

inline int32_t Channel(uint32_t pixel, int shift) { return int32_t((pixel >> shift) & 0xFF); }

// Each channel is p00 plus its change along x, its change along y and a cross term, weighted by
// 16-bit fractions. With both fractions at 32768 and corners 0, 100, 100 and 200, the cross term
// is 0 and the rest is 50 + 50 = 100.
uint32_t Bilinear(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, int32_t fx, int32_t fy) {
  const int32_t fxy = int32_t((int64_t(fx) * fy) >> 16);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t p00 = Channel(c00, shift), p10 = Channel(c10, shift);
    const int32_t p01 = Channel(c01, shift), p11 = Channel(c11, shift);
    const int64_t sum = int64_t(fxy) * (p11 + p00 - p01 - p10) + int64_t(fx) * (p10 - p00) +
                        int64_t(fy) * (p01 - p00);
    // Clamping to a byte keeps a channel from spilling into its neighbours when it is shifted into
    // place.
    const int32_t v = std::clamp<int32_t>(p00 + int32_t(sum >> 16), 0, 255);
    out |= uint32_t(v) << shift;
  }
  return out;
}

}  // namespace

void StretchBilinear32(PixelBlock32 destination, int32_t width, int32_t height,
                       const ZoomSource& source) {
  // Source pixels per zoomed pixel in 16.16: a width of 100 zoomed to 200 gives 32768, half a
  // source column per step.
  const int64_t stepX = int64_t(source.width) * 65536 / source.zoomedWidth;
  const int64_t stepY = int64_t(source.height) * 65536 / source.zoomedHeight;
  // The zoomed column (row) that the destination's first column (row) shows.
  const int64_t firstX =
      ((source.fixedX * (int64_t(source.zoomedWidth) * 65536 / source.width)) >> 16) - source.fixedX;
  // For height 100 zoomed to 200 and fixedY 10, the fixed point moves to zoomed row 20, so drawing
  // starts at zoomed row 20 - 10 = 10. Destination row 10 then shows zoomed row 20, which is
  // source row 10 again.
  const int64_t firstY =
      ((source.fixedY * (int64_t(source.zoomedHeight) * 65536 / source.height)) >> 16) -
      source.fixedY;
  const int32_t lastColumn = source.width - 1;
  const int32_t lastRow = source.height - 1;
  // The upper bits hold the source row and the low 16 the fraction towards the row below; adding
  // stepY avoids a division per row.
  int64_t v = firstY * stepY;
  for (int32_t j = 0; j < height; ++j, v += stepY) {
    const int32_t row = std::clamp<int32_t>(int32_t(v >> 16), 0, lastRow);
    const int32_t below = std::min(row + 1, lastRow);
    const int32_t fy = int32_t(v & 0xFFFF);
    const uint8_t* top = source.pixels.pixels + int64_t(row) * source.pixels.pitch;
    const uint8_t* bottom = source.pixels.pixels + int64_t(below) * source.pixels.pitch;
    uint8_t* to = destination.pixels + int64_t(j) * destination.pitch;
    int64_t u = firstX * stepX;
    for (int32_t i = 0; i < width; ++i, u += stepX) {
      const int32_t column = std::clamp<int32_t>(int32_t(u >> 16), 0, lastColumn);
      const int32_t right = std::min(column + 1, lastColumn);
      const int32_t fx = int32_t(u & 0xFFFF);
      Store(to + i * 4, Bilinear(Load(top + column * 4), Load(top + right * 4),
                                 Load(bottom + column * 4), Load(bottom + right * 4), fx, fy));
    }
  }
}

namespace {

// The source span [first, end) of destination index i; a span that rounding
// pushes past the source keeps its last pixel.
inline void BoxSpan(int32_t i, uint32_t step, int32_t size, int32_t* first, int32_t* end) {
  *first = std::min<int64_t>((int64_t(i) * step) >> 8, size - 1);
  *end = std::clamp<int64_t>((int64_t(i + 1) * step) >> 8, *first + 1, size);
}

}  // namespace

// Each destination pixel is the mean of the source block that BoxSpan gives for its column and
// row. The fixed point is not used here: the first destination pixel shows the source's top-left
// corner, so the caller places the rectangle.
int ReduceBox32(PixelBlock32 destination, int32_t width, int32_t height, const ZoomSource& source) {
  const int64_t scaleX = int64_t(source.zoomedWidth) * 256 / source.width;
  const int64_t scaleY = int64_t(source.zoomedHeight) * 256 / source.height;
  // A zoomed size below 1/256 of the source truncates to 0 (3 * 256 / 1000), and the divisions
  // below would then divide by zero.
  if (scaleX <= 0 || scaleY <= 0) {
    return -1;
  }
  // Halving a width of 100 gives scale 128 and step 512, two source columns in 8.8, so destination
  // column 3 averages columns 6 and 7.
  const uint32_t stepX = uint32_t(65536 / scaleX);
  const uint32_t stepY = uint32_t(65536 / scaleY);
  for (int32_t j = 0; j < height; ++j) {
    int32_t rowFirst, rowEnd;
    BoxSpan(j, stepY, source.height, &rowFirst, &rowEnd);
    uint8_t* to = destination.pixels + int64_t(j) * destination.pitch;
    for (int32_t i = 0; i < width; ++i) {
      int32_t columnFirst, columnEnd;
      BoxSpan(i, stepX, source.width, &columnFirst, &columnEnd);
      uint32_t sums[4] = {};
      for (int32_t row = rowFirst; row < rowEnd; ++row) {
        const uint8_t* from = source.pixels.pixels + int64_t(row) * source.pixels.pitch;
        for (int32_t column = columnFirst; column < columnEnd; ++column) {
          const uint32_t pixel = Load(from + column * 4);
          for (int c = 0; c < 4; ++c) {
            sums[c] += (pixel >> (c * 8)) & 0xFF;
          }
        }
      }
      // BoxSpan gives at least one row and one column for a non-empty source, so the count is
      // never 0.
      const uint32_t count = uint32_t((rowEnd - rowFirst) * (columnEnd - columnFirst));
      // One division per block replaces four. Four pixels of 200 give 800 * 16384 >> 16 = 200,
      // while three give 600 * 21845 >> 16 = 199, as the reciprocal is rounded down.
      const uint32_t factor = 65536 / count;
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        out |= ((sums[c] * factor) >> 16) << (c * 8);
      }
      Store(to + i * 4, out);
    }
  }
  return 0;
}
