/*
 * Turns captured back-buffer rows into opaque 32-bit pixels. Four forms of the 32-bit copy give
 * the same result and differ only in how many pixels they move at once; they sit in a table
 * indexed by processor level. A separate routine widens 16-bit R5G6B5 pixels. Source and
 * destination advance by their own pitches, so padding at the row ends is neither read as pixels
 * nor written.
 */
#include "driver/kernels/read_back.h"

#include "driver/kernels/cpu_target.h"
#include "driver/kernels/pixel_convert.h"
#include "driver/kernels/tile_walk.h"

#include <emmintrin.h>
#include <mmintrin.h>
#include <xmmintrin.h>

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

PLAIN_FORM void ReadBackPlain(void* destination, const void* source, int width, int height,
                              int destinationPitch, int sourcePitch) {
  for (int row = 0; row < height; ++row) {
    const auto* from = static_cast<const uint8_t*>(source) + size_t(row) * sourcePitch;
    auto* to = static_cast<uint8_t*>(destination) + size_t(row) * destinationPitch;
    for (int i = 0; i < width; ++i) {
      // The OR replaces whatever alpha was captured: 0x00123456 becomes 0xFF123456.
      Store32(to + 4 * i, Load32(from + 4 * i) | kOpaque);
    }
  }
}

// Leaves the MMX state in use, so a caller must run _mm_empty after its last row; that way the
// state is cleared once per picture instead of once per row.
inline __attribute__((always_inline, target("mmx"))) void ReadBackRowMmx(uint8_t* to,
                                                                           const uint8_t* from,
                                                                           int width) {
  const __m64 opaque = _mm_set1_pi32(int(kOpaque));
  int i = 0;
  for (; i + 2 <= width; i += 2) {
    __m64 pair;
    std::memcpy(&pair, from + 4 * i, 8);
    pair = _mm_or_si64(pair, opaque);
    std::memcpy(to + 4 * i, &pair, 8);
  }
  // An odd width leaves one pixel, which is moved singly so that nothing past the row is touched.
  if (i < width) {
    Store32(to + 4 * i, Load32(from + 4 * i) | kOpaque);
  }
}

MMX_FORM void ReadBackMmx(void* destination, const void* source, int width, int height,
                          int destinationPitch, int sourcePitch) {
  for (int row = 0; row < height; ++row) {
    ReadBackRowMmx(static_cast<uint8_t*>(destination) + size_t(row) * destinationPitch,
                   static_cast<const uint8_t*>(source) + size_t(row) * sourcePitch, width);
  }
  _mm_empty();
}

// The MMX moves with the next source row prefetched.
SSE_FORM void ReadBackSse(void* destination, const void* source, int width, int height,
                          int destinationPitch, int sourcePitch) {
  for (int row = 0; row < height; ++row) {
    const auto* from = static_cast<const uint8_t*>(source) + size_t(row) * sourcePitch;
    // The last row has no successor to prefetch. The hint covers just the cache line at the start
    // of the next row.
    if (row + 1 < height) {
      _mm_prefetch(reinterpret_cast<const char*>(from + sourcePitch), _MM_HINT_NTA);
    }
    ReadBackRowMmx(static_cast<uint8_t*>(destination) + size_t(row) * destinationPitch, from,
                   width);
  }
  _mm_empty();
}

SSE2_FORM void ReadBackSse2(void* destination, const void* source, int width, int height,
                            int destinationPitch, int sourcePitch) {
  const __m128i opaque = _mm_set1_epi32(int(kOpaque));
  for (int row = 0; row < height; ++row) {
    const auto* from = static_cast<const uint8_t*>(source) + size_t(row) * sourcePitch;
    auto* to = static_cast<uint8_t*>(destination) + size_t(row) * destinationPitch;
    int i = 0;
    // The unaligned load and store put no 16-byte alignment demand on either buffer or pitch. A
    // width of 7 takes one move of four pixels and then three single ones.
    for (; i + 4 <= width; i += 4) {
      const __m128i quad = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i), _mm_or_si128(quad, opaque));
    }
    for (; i < width; ++i) {
      Store32(to + 4 * i, Load32(from + 4 * i) | kOpaque);
    }
  }
}

}  // namespace

const ReadBackKernel kReadBackKernels[4] = {ReadBackPlain, ReadBackMmx, ReadBackSse,
                                            ReadBackSse2};

// The pointers are typed, so pitches in pixels step them directly; a byte pitch would step too
// far. Full red, 0xF800, becomes 0xFFF80000, because the low bits stay 0.
PLAIN_FORM void ReadBackR5G6B5(uint32_t* destination, int sourcePitchPixels,
                               const uint16_t* source, int width, int height,
                               int destinationPitchPixels) {
  for (int row = 0; row < height; ++row) {
    const uint16_t* from = source + size_t(row) * sourcePitchPixels;
    uint32_t* to = destination + size_t(row) * destinationPitchPixels;
    for (int i = 0; i < width; ++i) {
      to[i] = R5G6B5ToA8R8G8B8(from[i]);
    }
  }
}
