#pragma once
// Upload kernels: write a rectangle of a caller's picture into the tiles of a
// texture, converting to the texture's format.
#include <cstdint>

// The source pixel (sx, sy) lies at byte (sy × sourceWidth + sx) × bytes per
// pixel (rows packed, top-down) and goes to the tile texel of (sx, sy); the
// rows of tile i are tilePitches[i] bytes apart. sourceHeight is not used.
// Every variant converts exactly the rectangle.
using UploadKernel = void (*)(void* const* tiles, const int32_t* tilePitches, const void* source,
                              int x, int y, int width, int height, int sourceWidth,
                              int sourceHeight, int tileSide, int tilesPerRow);

// Upload group 0: targets with 16-bit texels.
enum : int {
  kCopy16Bit,
  kR5G6B5ToX1R5G5B5,
  k24BitToX1R5G5B5,
  k32BitToX1R5G5B5,
  kX1R5G5B5ToR5G6B5,
  k24BitToR5G6B5,
  k32BitToR5G6B5,
  k24BitToA4R4G4B4,
  k32BitToA4R4G4B4,
  kUploadGroup0Size
};

// Upload group 1: A8R8G8B8 targets.
enum : int {
  kX1R5G5B5ToA8R8G8B8,
  kR5G6B5ToA8R8G8B8,
  k24BitToA8R8G8B8,
  kCopy32Bit,
  kUploadGroup1Size
};

// Module-wide; the copies are patched by InstallUploadCopies.
extern UploadKernel g_uploadGroup0[kUploadGroup0Size];
extern UploadKernel g_uploadGroup1[kUploadGroup1Size];

// At CPU level 3 the 16-bit and 32-bit copies take their SSE2 forms; below it
// they keep the plain ones (the texture manager's constructor calls this).
void InstallUploadCopies(int cpuLevel);

// The forms of the two copies, for tests that force a variant.
void Copy16BitPlain(void* const* tiles, const int32_t* tilePitches, const void* source, int x,
                    int y, int width, int height, int sourceWidth, int sourceHeight, int tileSide,
                    int tilesPerRow);
void Copy16BitSse2(void* const* tiles, const int32_t* tilePitches, const void* source, int x, int y,
                   int width, int height, int sourceWidth, int sourceHeight, int tileSide,
                   int tilesPerRow);
void Copy32BitPlain(void* const* tiles, const int32_t* tilePitches, const void* source, int x,
                    int y, int width, int height, int sourceWidth, int sourceHeight, int tileSide,
                    int tilesPerRow);
void Copy32BitSse2(void* const* tiles, const int32_t* tilePitches, const void* source, int x, int y,
                   int width, int height, int sourceWidth, int sourceHeight, int tileSide,
                   int tilesPerRow);

// Source depth as the upload table counts it: the bit count, except 16 with a
// green mask of 0x3E0, which is 15 (X1R5G5B5).
int UploadSourceBits(int bitCount, uint32_t greenMask);

// The kernel of the first upload-table row for this source depth and target
// format code, read from the current tables; null when no row matches (as for
// 0x102 and 0x10000).
UploadKernel FindUploadKernel(int sourceBits, uint32_t targetCode);
