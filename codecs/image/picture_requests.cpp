/*
 * Draws picture files held in memory into a locked surface of 4-byte pixels. DrawMcg checks the
 * header, the surface flags and the placement, then fills a DecodeJob that points into the file,
 * the palette and the companion's values, and hands it to DecodePicture. DrawAcd decodes into a
 * buffer of its own and stores the values in the fourth byte of the pixels, so the colours there
 * stay. Its checks and those of DrawMcg come before the first pixel is written.
 */
#include "codecs/image/picture_requests.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "codecs/image/decode_job.h"
#include "codecs/image/picture_layout.h"

namespace picture {

// Both bits of 0x10004 must be set and 0x100 clear: 0x10004 passes, 0x4 and 0x10104 do not.
bool HoldsArgbPixels(uint32_t flags) { return (flags & 0x10004) == 0x10004 && !(flags & 0x100); }

// The first dot counts, so "a.b.mcg" gives "a.acd"; a name without a dot is kept whole.
std::string CompanionName(const char* name) {
  const char* dot = std::strchr(name, '.');
  return std::string(name, dot ? size_t(dot - name) : std::strlen(name)) + ".acd";
}

// The fields read here lie in the first 64 bytes, which the size test covers. A side out of range
// also gives false, but by then out is filled.
bool ReadMcgSize(const uint8_t* file, uint32_t size, McgSize* out) {
  if (size < mcg::kHeaderSize) return false;
  out->type = file[mcg::kType];
  out->width = ReadI32(file + mcg::kWidth);
  out->height = ReadI32(file + mcg::kHeight);
  out->bitsPerPixel = ReadI32(file + mcg::kBitsPerPixel);
  return SaneSize(out->width, out->height);
}

namespace {

// The destination rectangle of a request, cut to the surface, and the
// picture's source corner that goes to its top-left pixel.
struct Placement {
  int32_t x, y, width, height, sourceX, sourceY;
};

// Negative positions move the source corner and shrink the rectangle; a
// rectangle past the surface is cut. False when nothing lies inside.
bool Place(const DecodeParams& params, int32_t pictureWidth, int32_t pictureHeight, const SurfaceView& surface,
           Placement* out) {
  // A requested side of 0 stands for the picture's full side.
  Placement p{params.x, params.y, params.width ? params.width : pictureWidth,
              params.height ? params.height : pictureHeight, params.sourceX, params.sourceY};
  // With x -10, width 100 and sourceX 0 this gives x 0, width 90 and sourceX 10, so the visible
  // pixels keep their place on the surface.
  if (p.x < 0) {
    p.sourceX -= p.x;
    p.width += p.x;
    p.x = 0;
  }
  if (p.y < 0) {
    p.sourceY -= p.y;
    p.height += p.y;
    p.y = 0;
  }
  if (p.x >= surface.width || p.y >= surface.height || p.width <= 0 || p.height <= 0) return false;
  p.width = std::min(p.width, surface.width - p.x);
  p.height = std::min(p.height, surface.height - p.y);
  *out = p;
  return true;
}

uint8_t* PixelAt(const SurfaceView& surface, int32_t x, int32_t y) {
  return surface.pixels + size_t(y) * size_t(surface.pitch) + size_t(x) * 4;
}

}  // namespace

int DrawMcg(const uint8_t* file, uint32_t size, const AcdPicture* companion, const DecodeParams& params,
            const SurfaceView& surface) {
  McgSize picture;
  if (!ReadMcgSize(file, size, &picture) || !KnownType(picture.type)) return -1;
  if (!HoldsArgbPixels(surface.flags)) return -1;
  Placement place;
  if (!Place(params, picture.width, picture.height, surface, &place)) return -1;
  if (picture.width < place.width || picture.height < place.height) return -1;

  const uint32_t entries = ReadU32(file + mcg::kPaletteEntries);
  // Keeps the copy below inside palette[256] and 4 * entries from overflowing; dataOffset is at
  // most 64 + 1024 + 12 = 1100.
  if (entries > 256) return -1;
  const uint32_t extra = ReadU32(file + mcg::kExtraMarker) == 3 ? mcg::kExtraBytes : 0;
  const uint32_t dataOffset = mcg::kHeaderSize + 4 * entries + extra;
  // The last byte of the file is not picture data.
  if (size <= dataOffset + 1) return -1;

  // Zero-filled because PixelRows reads all 256 entries, whatever the file supplies. The job only
  // points here, so the array must outlive DecodePicture.
  uint32_t palette[256] = {};
  const bool indexed = picture.bitsPerPixel == 8;
  if (indexed && entries == 0) return -1;
  for (uint32_t i = 0; i < entries; ++i) palette[i] = ReadU32(file + mcg::kHeaderSize + 4 * i);

  const int32_t keyWord = ReadI32(file + mcg::kColourKey);
  int32_t colourKey = kNoColourKey;
  if (keyWord < 0) {
    // Stored red, green, blue from the low byte; pixels compare as 0xRRGGBB.
    const uint32_t k = uint32_t(keyWord);
    // The masks drop the top byte with its sign bit: 0x800000FF is pure red and becomes 0xFF0000.
    // For indexed pictures the low byte is the palette index.
    colourKey = indexed ? int32_t(k & 0xFF) : int32_t((k & 0xFF) << 16 | (k & 0xFF00) | (k >> 16 & 0xFF));
  }

  DecodeJob job;
  job.destination = PixelAt(surface, place.x, place.y);
  job.pitch = surface.pitch;
  job.data = file + dataOffset;
  job.size = size - dataOffset - 1;
  // Alpha is looked up at y * picture width + x, so only a companion of the same size lines up.
  if (companion && companion->width == picture.width && companion->height == picture.height &&
      TypeTakesAlpha(picture.type))
    job.alpha = companion->values.data();
  const bool paletteType = picture.type == '3' || picture.type == '4';
  job.palette = (indexed || paletteType) && entries > 0 ? palette : nullptr;
  job.width = picture.width;
  job.height = picture.height;
  job.padRows = picture.type == '1';
  job.key = uint8_t(params.key);
  job.colourKey = colourKey;
  // Right and bottom are exclusive.
  job.source = {place.sourceX, place.sourceY, place.sourceX + place.width, place.sourceY + place.height};
  return DecodePicture(picture.type, job) ? 0 : -1;
}

int DrawAcd(const uint8_t* file, uint32_t size, const DecodeParams& params, const SurfaceView& surface) {
  int32_t width, height;
  if (!ReadAcdSize(file, size, &width, &height)) return -1;
  if (!HoldsArgbPixels(surface.flags)) return -1;
  if (surface.width < width || surface.height < height) return -1;
  const int32_t x = params.x, y = params.y, sourceX = params.sourceX, sourceY = params.sourceY;
  if (x < 0 || y < 0 || sourceX < 0 || sourceY < 0) return -1;
  int32_t w = params.width ? params.width : std::min(surface.width, width);
  int32_t h = params.height ? params.height : std::min(surface.height, height);
  // Cut to the surface and to the picture, so that no row is written past.
  w = std::min({w, surface.width - x, width - sourceX});
  h = std::min({h, surface.height - y, height - sourceY});
  // A start beyond the surface or the picture ends here: x 120 on a surface 100 wide gives w =
  // -20.
  if (w <= 0 || h <= 0) return -1;

  AcdPicture acd;
  if (!DecodeAcd(file, size, &acd)) return -1;
  for (int32_t row = 0; row < h; ++row) {
    // In little-endian A8R8G8B8 the alpha is byte 3 of a pixel.
    uint8_t* out = PixelAt(surface, x, y + row) + 3;
    const uint8_t* in = acd.values.data() + size_t(sourceY + row) * size_t(width) + size_t(sourceX);
    for (int32_t i = 0; i < w; ++i) out[4 * i] = in[i];
  }
  return 0;
}

}  // namespace picture
