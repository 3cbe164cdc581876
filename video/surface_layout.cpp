/*
 * Turns creation flags and a size into a surface's bitmap header, colour masks, pitch and store
 * size, and does the rectangle arithmetic behind SurfaceStore::Lock. LayOutSurface picks a Format
 * through FormatOf and writes to the object once its refusal tests have passed. LockRectangle
 * later tests against the width and height stored there, and AddDirty merges the accepted
 * rectangles.
 */
#include "video/surface_layout.h"

#include <algorithm>

namespace {

constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitFields = 3;

struct Format {
  uint16_t bitsPerPixel;
  uint32_t bytesPerAlignedPixel;  // pitch = this x aligned width
  uint32_t masks[3];
};

constexpr Format kNoStore{0, 2, {0, 0, 0}};
constexpr Format kR5G6B5{16, 2, {0xF800, 0x7E0, 0x1F}};
constexpr Format kX1R5G5B5{16, 2, {0x7C00, 0x3E0, 0x1F}};
constexpr Format kBgr24{24, 3, {0, 0, 0}};
constexpr Format kArgb32{32, 4, {0xFF0000, 0xFF00, 0xFF}};
// One alpha byte per pixel, but rows of two bytes per pixel.
constexpr Format kAlpha8{8, 2, {0, 0, 0}};

// The order decides: text wins over the colour bits, and the 15-bit flag counts only when neither
// true colour nor alpha is set.
Format FormatOf(uint32_t flags) {
  if (flags == kSurfaceNoStore) return kNoStore;
  if (flags & kSurfaceText) return kR5G6B5;
  const bool trueColour = flags & kSurfaceTrueColour, alpha = flags & kSurfaceAlpha;
  if (trueColour && alpha) return kArgb32;
  if (trueColour) return kBgr24;
  if (alpha) return kAlpha8;
  return flags & kSurface15Bit ? kX1R5G5B5 : kR5G6B5;
}

}  // namespace

bool LayOutSurface(SurfaceObject& surface, int32_t width, int32_t height, uint32_t flags) {
  if ((flags & kSurfaceAlpha) && (flags & 0x3)) return false;
  if (width < 0 || height < 0) return false;
  // CreateSurface and Lock compare the stored flags with kSurfaceText for equality, so the other
  // bits are dropped here.
  if (flags & kSurfaceText) flags = kSurfaceText;
  const Format format = FormatOf(flags);
  // Rounds up to a multiple of 8: width 10 gives 16, so a 32-bit row takes 64 bytes. The header
  // gets 16, while surface.width keeps 10 as the bound for locks.
  const int64_t alignedWidth = (int64_t(width) + 7) & ~int64_t(7);
  const int64_t pitch = alignedWidth * format.bytesPerAlignedPixel;
  const int64_t store = pitch * height;
  // Sizes come from picture files: the store and its 16-byte rounding must
  // fit the 32-bit size fields.
  if (store + 15 > INT32_MAX) return false;

  surface.header = SurfaceBitmapHeader{};
  surface.header.size = sizeof(SurfaceBitmapHeader);
  surface.header.width = int32_t(alignedWidth);
  surface.header.height = height;
  surface.header.planes = 1;
  surface.header.bitsPerPixel = format.bitsPerPixel;
  surface.header.compression =
      format.bitsPerPixel == 24 || format.bitsPerPixel == 0 ? kCompressionRgb : kCompressionBitFields;
  std::copy(format.masks, format.masks + 3, surface.masks);
  surface.flags = flags;
  surface.width = width;
  surface.height = height;
  surface.pitch = int32_t(pitch);
  surface.storeBytes = int32_t(store);
  return true;
}

bool LockRectangle(const SurfaceObject& surface, const SurfaceRect* given, SurfaceRect* out) {
  *out = given ? *given : SurfaceRect{0, 0, surface.width, surface.height};
  if (RectEmpty(*out)) return false;
  return out->left >= 0 && out->top >= 0 && out->right <= surface.width && out->bottom <= surface.height;
}

void AddDirty(SurfaceRect& dirty, const SurfaceRect& rect) {
  // An empty rectangle is replaced, not merged, or a zeroed one would stretch the result to (0,
  // 0). Otherwise the bounding box results: {0, 0, 4, 4} with {10, 10, 12, 12} gives {0, 0, 12,
  // 12}.
  if (RectEmpty(dirty)) {
    dirty = rect;
    return;
  }
  dirty.left = std::min(dirty.left, rect.left);
  dirty.top = std::min(dirty.top, rect.top);
  dirty.right = std::max(dirty.right, rect.right);
  dirty.bottom = std::max(dirty.bottom, rect.bottom);
}
