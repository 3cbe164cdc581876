#pragma once
// The software pixel routines of surface blits: rectangle copy, alpha blend,
// bilinear enlarging and box reduction of 32-bit pixels. Each routine walks
// rows top to bottom with each surface's own pitch in bytes.
#include <cstdint>

struct PixelBlock32 {
  uint8_t* pixels;  // first pixel of the rectangle
  int32_t pitch;    // bytes per row
};

struct ConstPixelBlock32 {
  const uint8_t* pixels;
  int32_t pitch;
};

using Copy32Routine = void (*)(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width,
                               int32_t height);

// Plain 4-byte moves, MMX 8-byte moves, and 8-byte moves with non-temporal
// stores; each copies an odd leading pixel alone so its wide moves land on
// 8-byte boundaries. The rectangles must not overlap (CopyPixels32 decides).
void Copy32Plain(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width, int32_t height);
void Copy32Mmx(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width, int32_t height);
void Copy32Streaming(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width,
                     int32_t height);

// Streaming at the SSE levels, MMX at the MMX level, else plain.
Copy32Routine SelectCopy32(int cpuLevel);

// Copies with the chosen routine, or in the safe direction when the two
// rectangles share bytes (a surface blitted onto itself), so every routine
// gives the result of copying from an untouched source.
void CopyPixels32(Copy32Routine copy, PixelBlock32 destination, ConstPixelBlock32 source,
                  int32_t width, int32_t height);

// Source over destination by the source's alpha, two channels per multiply;
// the destination keeps its own alpha. Overlapping rectangles are walked in
// the safe direction like CopyPixels32.
uint32_t BlendPixel32(uint32_t destination, uint32_t source);
void AlphaBlend32(PixelBlock32 destination, ConstPixelBlock32 source, int32_t width, int32_t height);

// A whole source surface and the zoom it is drawn with.
struct ZoomSource {
  ConstPixelBlock32 pixels;
  int32_t width, height;
  int32_t fixedX, fixedY;         // the source point that keeps its place
  int32_t zoomedWidth, zoomedHeight;  // source size times the factors, truncated
};

// Enlarging in 16.16 fixed point into a destination rectangle of width x
// height at the surface's top-left. Neighbours past the last column or row
// repeat it.
void StretchBilinear32(PixelBlock32 destination, int32_t width, int32_t height,
                       const ZoomSource& source);

// Reduction by block means in 8.8 fixed point; answers -1 when the zoomed size
// is too small for a step (nothing drawn), else 0.
int ReduceBox32(PixelBlock32 destination, int32_t width, int32_t height, const ZoomSource& source);
