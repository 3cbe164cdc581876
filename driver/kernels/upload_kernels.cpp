/*
 * Copies or converts a rectangle of a linear picture into the locked tiles of a texture. Each
 * kernel supplies a per-pixel conversion to a shared loop, or copies whole stretches, while the
 * tile walk handles the tile borders. The kernels sit in two tables of function pointers;
 * InstallUploadCopies picks the copy entries by processor level, and FindUploadKernel looks up the
 * entry for a source depth and target code. Installation has to come before lookup, since a lookup
 * hands out the pointer held at that moment.
 */
#include "driver/kernels/upload_kernels.h"

#include "driver/kernels/cpu_level.h"
#include "driver/kernels/cpu_target.h"
#include "driver/kernels/pixel_convert.h"
#include "driver/kernels/tile_walk.h"

#include <emmintrin.h>

namespace {

// Converts each source pixel of the rectangle with convert(source pixel bytes,
// old texel) into a texel of type Texel.
template <int SourceBytes, class Texel, class Convert>
inline void UploadEach(void* const* tiles, const int32_t* pitches, const void* source, int x, int y,
                       int width, int height, int sourceWidth, int side, int tilesPerRow,
                       Convert convert) {
  // The rectangle must already lie inside both the source and the tile grid, because the loop
  // indexes them directly. A zero or negative width or height writes nothing.
  const auto* pixels = static_cast<const uint8_t*>(source);
  ForEachTileRun<sizeof(Texel)>(
      tiles, pitches, x, y, width, height, side, tilesPerRow,
      [&](uint8_t* texels, int sx, int sy, int n) {
        // The same x and y address source and texture, and source rows are packed with no padding.
        // For a 100-pixel-wide 24-bit source, pixel (5, 2) starts at byte (200 + 5) × 3 = 615.
        const uint8_t* from = pixels + (size_t(sy) * sourceWidth + sx) * SourceBytes;
        for (int i = 0; i < n; ++i, from += SourceBytes, texels += sizeof(Texel)) {
          Texel old;
          // The old texel is loaded for the X1R5G5B5 conversions, which keep its bit 15; the other
          // conversions ignore it.
          std::memcpy(&old, texels, sizeof(Texel));
          const Texel value = convert(from, old);
          std::memcpy(texels, &value, sizeof(Texel));
        }
      });
}

// One signature for every kernel, so that each fits the UploadKernel tables; a template line may
// stand in front of the macro.
#define UPLOAD_KERNEL(name)                                                                       \
  PLAIN_FORM void name(void* const* tiles, const int32_t* pitches, const void* source, int x,     \
                       int y, int width, int height, int sourceWidth, int sourceHeight, int side, \
                       int tilesPerRow)

UPLOAD_KERNEL(R5G6B5ToX1R5G5B5Kernel) {
  UploadEach<2, uint16_t>(
      tiles, pitches, source, x, y, width, height, sourceWidth, side, tilesPerRow,
      [](const uint8_t* p, uint16_t old) { return R5G6B5ToX1R5G5B5(Load16(p), old); });
}

// Serves 24-bit and 32-bit sources alike, as both begin with blue, green, red; a fourth byte is
// only stepped over. White gives 0x7FFF over an old texel of 0 and 0xFFFF over one with bit 15
// set.
template <int SourceBytes>
UPLOAD_KERNEL(ToX1R5G5B5Kernel) {
  UploadEach<SourceBytes, uint16_t>(
      tiles, pitches, source, x, y, width, height, sourceWidth, side, tilesPerRow,
      [](const uint8_t* p, uint16_t old) { return PackX1R5G5B5(p[2], p[1], p[0], old); });
}

// White, 0x7FFF, becomes 0xFFDF: green gains a sixth bit, which stays 0.
UPLOAD_KERNEL(X1R5G5B5ToR5G6B5Kernel) {
  UploadEach<2, uint16_t>(tiles, pitches, source, x, y, width, height, sourceWidth, side,
                          tilesPerRow,
                          [](const uint8_t* p, uint16_t) { return X1R5G5B5ToR5G6B5(Load16(p)); });
}

// Red 255, green 128, blue 0 packs as 31 << 11 | 32 << 5 | 0, which is 0xFC00.
template <int SourceBytes>
UPLOAD_KERNEL(ToR5G6B5Kernel) {
  UploadEach<SourceBytes, uint16_t>(
      tiles, pitches, source, x, y, width, height, sourceWidth, side, tilesPerRow,
      [](const uint8_t* p, uint16_t) { return PackR5G6B5(p[2], p[1], p[0]); });
}

// The source has no alpha, so 0xFF fills the top nibble: red 0x56, green 0x34, blue 0x12 gives
// 0xF531.
UPLOAD_KERNEL(Bits24ToA4R4G4B4Kernel) {
  UploadEach<3, uint16_t>(
      tiles, pitches, source, x, y, width, height, sourceWidth, side, tilesPerRow,
      [](const uint8_t* p, uint16_t) { return PackA4R4G4B4(0xFF, p[2], p[1], p[0]); });
}

// The source alpha is kept.
UPLOAD_KERNEL(Bits32ToA4R4G4B4Kernel) {
  UploadEach<4, uint16_t>(
      tiles, pitches, source, x, y, width, height, sourceWidth, side, tilesPerRow,
      [](const uint8_t* p, uint16_t) { return PackA4R4G4B4(p[3], p[2], p[1], p[0]); });
}

UPLOAD_KERNEL(X1R5G5B5ToA8R8G8B8Kernel) {
  UploadEach<2, uint32_t>(tiles, pitches, source, x, y, width, height, sourceWidth, side,
                          tilesPerRow,
                          [](const uint8_t* p, uint32_t) { return X1R5G5B5ToA8R8G8B8(Load16(p)); });
}

UPLOAD_KERNEL(R5G6B5ToA8R8G8B8Kernel) {
  UploadEach<2, uint32_t>(tiles, pitches, source, x, y, width, height, sourceWidth, side,
                          tilesPerRow,
                          [](const uint8_t* p, uint32_t) { return R5G6B5ToA8R8G8B8(Load16(p)); });
}

UPLOAD_KERNEL(Bits24ToA8R8G8B8Kernel) {
  UploadEach<3, uint32_t>(tiles, pitches, source, x, y, width, height, sourceWidth, side,
                          tilesPerRow, [](const uint8_t* p, uint32_t) {
                            return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                          });
}

// Copies each stretch with 16-byte moves and the remainder byte-wise.
template <int TexelBytes>
SSE2_FORM void CopySse2(void* const* tiles, const int32_t* pitches, const void* source, int x,
                        int y, int width, int height, int sourceWidth, int side, int tilesPerRow) {
  const auto* pixels = static_cast<const uint8_t*>(source);
  ForEachTileRun<TexelBytes>(
      tiles, pitches, x, y, width, height, side, tilesPerRow,
      [&](uint8_t* texels, int sx, int sy, int n) {
        const uint8_t* from = pixels + (size_t(sy) * sourceWidth + sx) * TexelBytes;
        size_t bytes = size_t(n) * TexelBytes;
        // Ten 16-bit texels are 20 bytes: one 16-byte move, then 4 bytes through memcpy.
        for (; bytes >= 16; bytes -= 16, from += 16, texels += 16) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(texels),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
        }
        std::memcpy(texels, from, bytes);
      });
}

}  // namespace

UPLOAD_KERNEL(Copy16BitPlain) {
  UploadEach<2, uint16_t>(tiles, pitches, source, x, y, width, height, sourceWidth, side,
                          tilesPerRow, [](const uint8_t* p, uint16_t) { return Load16(p); });
}

UPLOAD_KERNEL(Copy32BitPlain) {
  UploadEach<4, uint32_t>(tiles, pitches, source, x, y, width, height, sourceWidth, side,
                          tilesPerRow, [](const uint8_t* p, uint32_t) { return Load32(p); });
}

UPLOAD_KERNEL(Copy16BitSse2) {
  CopySse2<2>(tiles, pitches, source, x, y, width, height, sourceWidth, side, tilesPerRow);
}

UPLOAD_KERNEL(Copy32BitSse2) {
  CopySse2<4>(tiles, pitches, source, x, y, width, height, sourceWidth, side, tilesPerRow);
}

// The order must agree with the slot constants that index this table in InstallUploadCopies and
// FindUploadKernel; moving an entry alone would pair a source with the wrong conversion.
UploadKernel g_uploadGroup0[kUploadGroup0Size] = {
    Copy16BitPlain,         R5G6B5ToX1R5G5B5Kernel, ToX1R5G5B5Kernel<3>,
    ToX1R5G5B5Kernel<4>,    X1R5G5B5ToR5G6B5Kernel, ToR5G6B5Kernel<3>,
    ToR5G6B5Kernel<4>,      Bits24ToA4R4G4B4Kernel, Bits32ToA4R4G4B4Kernel,
};

UploadKernel g_uploadGroup1[kUploadGroup1Size] = {
    X1R5G5B5ToA8R8G8B8Kernel,
    R5G6B5ToA8R8G8B8Kernel,
    Bits24ToA8R8G8B8Kernel,
    Copy32BitPlain,
};

// Only the two plain copies have an SSE2 form, so the MMX and SSE levels keep the plain ones. A
// pointer fetched earlier by FindUploadKernel does not change when this runs.
void InstallUploadCopies(int cpuLevel) {
  const bool sse2 = cpuLevel >= kCpuLevelSse2;
  g_uploadGroup0[kCopy16Bit] = sse2 ? Copy16BitSse2 : Copy16BitPlain;
  g_uploadGroup1[kCopy32Bit] = sse2 ? Copy32BitSse2 : Copy32BitPlain;
}

// Both 16-bit layouts have the same bit count, so the green mask tells them apart: 0x3E0 is five
// bits and yields 15, while 0x7E0 is six bits and stays 16.
int UploadSourceBits(int bitCount, uint32_t greenMask) {
  return bitCount == 16 && greenMask == 0x3E0 ? 15 : bitCount;
}

// Expects the depth from UploadSourceBits, so that 15 and 16 select different rows.
UploadKernel FindUploadKernel(int sourceBits, uint32_t targetCode) {
  struct Row {
    int sourceBits;
    uint32_t target;
    // Holding the slot's address rather than the kernel lets the lookup return whichever copy is
    // installed.
    UploadKernel* slot;
  };
  // Rows in search order.
  const Row rows[] = {
      {32, 0x10102, &g_uploadGroup1[kCopy32Bit]},
      {24, 0x10102, &g_uploadGroup1[k24BitToA8R8G8B8]},
      {16, 0x10102, &g_uploadGroup1[kR5G6B5ToA8R8G8B8]},
      {15, 0x10102, &g_uploadGroup1[kX1R5G5B5ToA8R8G8B8]},
      {32, 0x201, &g_uploadGroup0[k32BitToR5G6B5]},
      {24, 0x201, &g_uploadGroup0[k24BitToR5G6B5]},
      {15, 0x201, &g_uploadGroup0[kX1R5G5B5ToR5G6B5]},
      {32, 0x101, &g_uploadGroup0[k32BitToX1R5G5B5]},
      {24, 0x101, &g_uploadGroup0[k24BitToX1R5G5B5]},
      {16, 0x101, &g_uploadGroup0[kR5G6B5ToX1R5G5B5]},
      {16, 0x201, &g_uploadGroup0[kCopy16Bit]},
      {15, 0x101, &g_uploadGroup0[kCopy16Bit]},
      {32, 0x401, &g_uploadGroup0[k32BitToA4R4G4B4]},
      {24, 0x401, &g_uploadGroup0[k24BitToA4R4G4B4]},
      {16, 0x401, &g_uploadGroup0[kCopy16Bit]},
      {16, 0x800, &g_uploadGroup0[kCopy16Bit]},
      {16, 0x801, &g_uploadGroup0[kCopy16Bit]},
  };
  // Both fields must match exactly. Depth 15 with target 0x101 finds the 16-bit copy, as no
  // conversion is needed there.
  for (const Row& row : rows) {
    if (row.sourceBits == sourceBits && row.target == targetCode) {
      return *row.slot;
    }
  }
  // A pair without a row, such as depth 15 with target 0x401, gives null, so callers must test the
  // result before calling it.
  return nullptr;
}
