#include "driver/kernels/movie_frame.h"

#include "driver/kernels/cpu_target.h"
#include "driver/kernels/pixel_convert.h"
#include "driver/kernels/tile_walk.h"
#include "driver/kernels/yuv_tables.h"

namespace {

inline int32_t Clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Calls convert(Y, U, V) for each pixel of the frame and stores its result as
// a texel of type Texel.
template <class Texel, class Convert>
inline void ConvertFrame(void* const* tiles, const void* frame, int width, int height,
                         int rowBytes, int side, int tilesPerRow, Convert convert) {
  const auto* bytes = static_cast<const uint8_t*>(frame);
  ForEachTileRun<sizeof(Texel)>(
      tiles, 0, 0, width, height, side, tilesPerRow, [&](uint8_t* texels, int x, int y, int n) {
        const uint8_t* row = bytes + size_t(y) * rowBytes;
        for (int i = 0; i < n; ++i, ++x, texels += sizeof(Texel)) {
          const uint8_t* word = row + (x >> 1) * 4;
          const Texel value = convert(word[(x & 1) * 2], word[1], word[3]);
          std::memcpy(texels, &value, sizeof(Texel));
        }
      });
}

struct Rgb {
  int32_t r, g, b;
};

inline Rgb YuvToRgb(int y, int u, int v) {
  const YuvToRgbTables& t = kYuvToRgb;
  const int32_t luma = t.luma[y];
  return Rgb{Clamp255(luma + t.vRed[v]), Clamp255(luma + t.uGreen[u] + t.vGreen[v]),
             Clamp255(luma + t.uBlue[u])};
}

PLAIN_FORM void Yuy2ToA8R8G8B8(void* const* tiles, const void* frame, int width, int height,
                               int rowBytes, int side, int tilesPerRow) {
  ConvertFrame<uint32_t>(tiles, frame, width, height, rowBytes, side, tilesPerRow,
                         [](int y, int u, int v) {
                           const Rgb c = YuvToRgb(y, u, v);
                           return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 |
                                  uint32_t(c.b);
                         });
}

PLAIN_FORM void Yuy2ToA4R4G4B4(void* const* tiles, const void* frame, int width, int height,
                               int rowBytes, int side, int tilesPerRow) {
  ConvertFrame<uint16_t>(tiles, frame, width, height, rowBytes, side, tilesPerRow,
                         [](int y, int u, int v) {
                           const Rgb c = YuvToRgb(y, u, v);
                           return PackA4R4G4B4(0xFF, c.r, c.g, c.b);
                         });
}

// Texel x takes the 16 bits at byte 2x of its row: (Y0, U) for even x, (Y1,
// V) for odd x.
PLAIN_FORM void Yuy2Copy(void* const* tiles, const void* frame, int width, int height,
                         int rowBytes, int side, int tilesPerRow) {
  const auto* bytes = static_cast<const uint8_t*>(frame);
  ForEachTileRun<2>(tiles, 0, 0, width, height, side, tilesPerRow,
                    [&](uint8_t* texels, int x, int y, int n) {
                      std::memcpy(texels, bytes + size_t(y) * rowBytes + 2 * size_t(x),
                                  size_t(n) * 2);
                    });
}

}  // namespace

const MovieFrameKernel kMovieFrameKernels[3] = {Yuy2ToA8R8G8B8, Yuy2Copy, Yuy2ToA4R4G4B4};
