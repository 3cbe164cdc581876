#pragma once
// The picture requests of the codec on plain memory: a file's bytes and a
// locked 32-bit surface. The codec module adds files, locks and the cache.
#include <cstdint>
#include <string>

#include "codecs/image/acd_decoder.h"
#include "plugin/media.h"

namespace picture {

// A locked surface: its whole pixels from the top-left corner.
struct SurfaceView {
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  int32_t pitch = 0;
  uint32_t flags = 0;  // creation flags; pictures need 32-bit A8R8G8B8 (0x10004)
};

// Whether a surface of these creation flags holds 4-byte pixels.
bool HoldsArgbPixels(uint32_t flags);


// The alpha companion of an .mcg: the name up to its first '.' plus ".acd".
std::string CompanionName(const char* name);

struct McgSize {
  uint8_t type;
  int32_t width, height, bitsPerPixel;
};
bool ReadMcgSize(const uint8_t* file, uint32_t size, McgSize* out);

// Draws an .mcg with its companion's alpha (null: opaque; a companion of
// another size is ignored). 0, or -1 when the request or the file is refused.
int DrawMcg(const uint8_t* file, uint32_t size, const AcdPicture* companion, const DecodeParams& params,
            const SurfaceView& surface);

// Writes an .acd's values into the alpha bytes of the surface. 0 / -1.
int DrawAcd(const uint8_t* file, uint32_t size, const DecodeParams& params, const SurfaceView& surface);

}  // namespace picture
