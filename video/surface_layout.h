#pragma once
// The pixel store of a surface by its creation flags, the lock pointer and
// the dirty rectangle: pure rules over the surface object's fields.
#include <cstdint>

#include "plugin/surface.h"

// Fills header, masks, flags, width, height, pitch and size of a zeroed
// surface object. False for refused flags (0x10000 with bit 0 or 1), a
// negative size, or a pixel store whose size does not fit in 32 bits.
bool LayOutSurface(SurfaceObject& surface, int32_t width, int32_t height, uint32_t flags);

inline bool HasPixelStore(const SurfaceObject& surface) { return surface.flags != kSurfaceNoStore; }

// Bytes of the anonymous mapping: the pixel size rounded up to 16.
inline uint32_t MappingBytes(const SurfaceObject& surface) {
  return (uint32_t(surface.storeBytes) + 15u) & ~15u;
}

// 32-bit surfaces start opaque black; the others all zero.
inline bool StartsOpaqueBlack(const SurfaceObject& surface) { return surface.header.bitsPerPixel == 32; }

// The rectangle Lock uses (the whole surface for null), or false when it is
// empty or reaches beyond the surface.
bool LockRectangle(const SurfaceObject& surface, const SurfaceRect* given, SurfaceRect* out);

// Byte offset of the rectangle's top-left pixel in the store.
inline uint32_t LockOffset(const SurfaceObject& surface, const SurfaceRect& rect) {
  return uint32_t(rect.top) * uint32_t(surface.pitch) +
         uint32_t(rect.left) * (surface.header.bitsPerPixel / 8u);
}

inline bool RectEmpty(const SurfaceRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// dirty := the union of dirty and rect; an empty dirty rectangle takes rect.
void AddDirty(SurfaceRect& dirty, const SurfaceRect& rect);
