#pragma once
// How the texture manager cuts a picture into square power-of-two tiles, the
// quad each tile is drawn with, and which texels an upload may touch.
#include <cstdint>

#include "plugin/directx.h"

struct TileGrid {
  int32_t side = 0;   // texels, a power of two
  int32_t shift = 0;  // log2 of side
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t count = 0;
};

// The tile side for a width × height picture and CreateTexture's flags: one
// tile up to 256 (kTextureSingleTile256), one tile up to the device's largest
// texture (kTextureSingleTileMax, 128 when that does not fit), else the side
// that divides the picture with the least waste, 8 to 256.
int32_t ChooseTileSide(int32_t width, int32_t height, uint32_t flags, int32_t maxTextureWidth,
                       uint64_t availableBytes, int32_t texelBytes);

// Columns and rows of tiles of the given side covering the picture.
TileGrid MakeTileGrid(int32_t width, int32_t height, int32_t side);

// The quad of tile `index`: the tile's visible part, top-left corner of the
// picture at the world origin, y upward; vertex colour opaque white. offset
// is the half-texel offset (HalfTexelOffset).
QuadBlock TileQuad(const TileGrid& grid, int32_t width, int32_t height, int32_t index,
                   float offset);

// The quad of tile `index` restricted to a rectangle {left, top, right,
// bottom} of the picture (zero width or height outside it); colours from
// the record's own quad of that tile.
QuadBlock ViewQuad(const TileGrid& grid, const float* rect, int32_t index, float offset,
                   const QuadBlock& recordQuad);

// A texel rectangle [left, right) × [top, bottom).
struct TexelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

// The part of an upload rectangle that lies both in the picture and in the
// source (so no index falls outside either); empty when nothing is left.
TexelRect ClipUpload(const TexelRect& requested, int32_t pictureWidth, int32_t pictureHeight,
                     int32_t sourceWidth, int32_t sourceHeight);

// The mask texels that an alpha source of sourceWidth × sourceHeight placed
// at (x, y) covers, clipped to the picture; the source byte of texel (tx, ty)
// is at column tx + x, row ty + y.
TexelRect ClipMaskUpload(int32_t x, int32_t y, int32_t sourceWidth, int32_t sourceHeight,
                         int32_t pictureWidth, int32_t pictureHeight);

// Calls visit(index) for every tile that meets a non-empty texel rectangle.
template <typename Visit>
void ForEachTileIn(const TileGrid& grid, const TexelRect& rect, Visit visit) {
  for (int32_t row = rect.top >> grid.shift; row <= (rect.bottom - 1) >> grid.shift; ++row)
    for (int32_t column = rect.left >> grid.shift; column <= (rect.right - 1) >> grid.shift;
         ++column)
      visit(row * grid.columns + column);
}
