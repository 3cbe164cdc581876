#include "driver/graphics/movie_frame_converters.h"

#include "driver/graphics/locked_tiles.h"
#include "driver/kernels/movie_frame.h"

namespace {

template <int kIndex>
int ConvertMovieFrame(TextureRecord* record, const void* frame, int width, int height) {
  if (!record || !frame || width <= 0 || height <= 0) return -1;
  // The kernel walks the frame's texels through the tiles; a larger frame
  // would write past the last tile.
  if (width > record->width || height > record->height) return -1;
  MutexHold hold(record->textureMutex);
  const TileGrid grid = GridOf(*record);
  LockedTiles locked(record->tiles, grid, TexelRect{0, 0, record->width, record->height});
  if (!locked.Ok()) return -2;
  kMovieFrameKernels[kIndex](locked.Bits(), locked.Pitches(), frame, width, height,
                             Yuy2RowBytes(width), record->tileSide, record->tilesPerRow);
  return 0;
}

}  // namespace

const MovieFrameConverter kMovieFrameConverters[3] = {
    ConvertMovieFrame<0>, ConvertMovieFrame<1>, ConvertMovieFrame<2>};
