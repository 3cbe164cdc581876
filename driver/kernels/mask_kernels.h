#pragma once
// Mask kernels: write alpha bytes into the tiles of a texture's mask.
#include <cstdint>

// Mask texel (tx, ty) for start ≤ t < end takes the byte at column
// sourceX + (tx − startX) and row sourceY + (ty − startY) of the alpha bytes,
// whose rows are sourceWidth bytes apart; sourceHeight is not used. The rows
// of mask tile i are tilePitches[i] bytes apart.
using MaskKernel = void (*)(void* const* tiles, const int32_t* tilePitches,
                            const unsigned char* alpha, int sourceX, int sourceY, int endX,
                            int endY, int startX, int startY, int tileSide, int tilesPerRow,
                            int sourceWidth, int sourceHeight);

// Indexed by mask texel bits / 16: 0 copies the byte into an A8 texel, 1
// stores (byte & 0xF0) << 8 into a 16-bit texel (the alpha of A4R4G4B4, or
// the A8L8 alpha at 4-bit precision; colour 0).
extern const MaskKernel kMaskKernels[2];
