#pragma once
// Read-back kernels: turn a captured back buffer into 32-bit pixels (bytes
// blue, green, red, alpha 0xFF).
#include <cstdint>

// Copies width × height 32-bit pixels with the top byte forced to 0xFF; rows
// are the pitches (bytes) apart.
using ReadBackKernel = void (*)(void* destination, const void* source, int width, int height,
                                int destinationPitch, int sourcePitch);

// By CPU level: 0 one pixel at a time, 1 (MMX) and 2 (SSE) two pixels, 3
// (SSE2) four pixels per move.
extern const ReadBackKernel kReadBackKernels[4];

// Expands an R5G6B5 back buffer as the R5G6B5 → A8R8G8B8 upload does; the
// pitches count pixels (16-bit on the source side, 32-bit on the other).
void ReadBackR5G6B5(uint32_t* destination, int sourcePitchPixels, const uint16_t* source,
                    int width, int height, int destinationPitchPixels);
