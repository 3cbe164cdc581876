#pragma once
// The texture format a layer makes for what it shows.
#include <cstdint>

#include "plugin/directx.h"
#include "plugin/surface.h"

inline uint32_t LayerTextureFormat(const SurfaceObject& surface) {
  if (surface.header.bitsPerPixel != 16) return kTextureAlpha32;
  if (surface.flags == kSurfaceText) return kTextureA4R4G4B4;
  return surface.masks[1] == 0x3E0 ? kTextureX1R5G5B5 : kTextureR5G6B5;
}
