#include "driver/kernels/movie_frame.h"

#include "driver/kernels/cpu_target.h"
#include "driver/kernels/pixel_convert.h"
#include "driver/kernels/tile_walk.h"
#include "driver/kernels/yuv_tables.h"

namespace {

inline int32_t Clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The chroma terms of one word, shared by its two pixels.
struct Chroma {
  int32_t red, green, blue;
};

struct Rgb {
  int32_t r, g, b;
};

inline Rgb ToRgb(int32_t luma, const Chroma& c) {
  return Rgb{Clamp255(luma + c.red), Clamp255(luma + c.green), Clamp255(luma + c.blue)};
}

// Calls convert(rgb) for each pixel of the frame and stores its result as a
// texel of type Texel. Stretches start at even columns (column 0 or a tile
// edge, and tile sides are even), so each word is read once.
template <class Texel, class Convert>
inline void ConvertFrame(void* const* tiles, const int32_t* pitches, const void* frame, int width,
                         int height, int rowBytes, int side, int tilesPerRow, Convert convert) {
  const auto* bytes = static_cast<const uint8_t*>(frame);
  const YuvToRgbTables& t = kYuvToRgb;
  ForEachTileRun<sizeof(Texel)>(
      tiles, pitches, 0, 0, width, height, side, tilesPerRow,
      [&](uint8_t* texels, int x, int y, int n) {
        const uint8_t* word = bytes + size_t(y) * rowBytes + (x >> 1) * 4;
        for (int i = 0; i < n; i += 2, word += 4, texels += 2 * sizeof(Texel)) {
          const Chroma c = {t.vRed[word[3]], t.uGreen[word[1]] + t.vGreen[word[3]],
                            t.uBlue[word[1]]};
          const Texel first = convert(ToRgb(t.luma[word[0]], c));
          std::memcpy(texels, &first, sizeof(Texel));
          if (i + 1 < n) {
            const Texel second = convert(ToRgb(t.luma[word[2]], c));
            std::memcpy(texels + sizeof(Texel), &second, sizeof(Texel));
          }
        }
      });
}

PLAIN_FORM void Yuy2ToA8R8G8B8(void* const* tiles, const int32_t* pitches, const void* frame,
                               int width, int height, int rowBytes, int side, int tilesPerRow) {
  ConvertFrame<uint32_t>(tiles, pitches, frame, width, height, rowBytes, side, tilesPerRow,
                         [](const Rgb& c) {
                           return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 |
                                  uint32_t(c.b);
                         });
}

PLAIN_FORM void Yuy2ToA4R4G4B4(void* const* tiles, const int32_t* pitches, const void* frame,
                               int width, int height, int rowBytes, int side, int tilesPerRow) {
  ConvertFrame<uint16_t>(tiles, pitches, frame, width, height, rowBytes, side, tilesPerRow,
                         [](const Rgb& c) { return PackA4R4G4B4(0xFF, c.r, c.g, c.b); });
}

// Texel x takes the 16 bits at byte 2x of its row: (Y0, U) for even x, (Y1,
// V) for odd x.
PLAIN_FORM void Yuy2Copy(void* const* tiles, const int32_t* pitches, const void* frame, int width,
                         int height, int rowBytes, int side, int tilesPerRow) {
  const auto* bytes = static_cast<const uint8_t*>(frame);
  ForEachTileRun<2>(tiles, pitches, 0, 0, width, height, side, tilesPerRow,
                    [&](uint8_t* texels, int x, int y, int n) {
                      std::memcpy(texels, bytes + size_t(y) * rowBytes + 2 * size_t(x),
                                  size_t(n) * 2);
                    });
}

}  // namespace

const MovieFrameKernel kMovieFrameKernels[3] = {Yuy2ToA8R8G8B8, Yuy2Copy, Yuy2ToA4R4G4B4};
