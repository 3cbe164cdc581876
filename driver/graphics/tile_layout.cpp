/*
 * Does the arithmetic of tiles without any device calls: it chooses the tile side, cuts the
 * picture into a grid numbered row by row and builds the quads. TileQuad covers a tile's visible
 * part and ViewQuad the part inside a rectangle; both finish in LocalQuad. ClipUpload limits an
 * upload to texels that both picture and source have.
 */
#include "driver/graphics/tile_layout.h"

#include <algorithm>

namespace {

// Texels [a, e) × [c, f) of the tile whose corner is (x0, y0), in strip order.
QuadBlock LocalQuad(float x0, float y0, float a, float c, float e, float f, float side,
                    float offset, const QuadBlock* colours) {
  const float xs[4] = {a, a, e, e};
  const float ys[4] = {c, f, c, f};
  QuadBlock quad{};
  for (int i = 0; i < 4; ++i) {
    QuadVertex& v = quad.vertex[i];
    v.x = x0 - offset + xs[i];
    // y is negated because rows count downwards while the quad's y axis points up.
    v.y = -(y0 - offset + ys[i]);
    v.z = 0;
    v.colour = colours ? colours->vertex[i].colour : 0xFFFFFFFFu;
    v.u = xs[i] / side;
    v.v = ys[i] / side;
  }
  return quad;
}

// One edge pair of a view's quad within a tile: (start, end) from the
// rectangle's low and high edge along one axis.
void ViewSpan(float low, float high, float origin, float side, float& start, float& end) {
  // A span of 100 to 300 with side 128 gives 100 to 128 in the first tile, 0 to 128 in the second
  // and 0 to 44 in the third. A tile it misses gets 0 to 0, an empty quad that keeps the numbering
  // intact.
  start = low > origin ? low - origin : 0;
  if (start > side) start = 0;
  end = high > origin + side ? side : high - origin;
  if (end < 0 || low - origin > side) end = 0;
}

}  // namespace

int32_t ChooseTileSide(int32_t width, int32_t height, uint32_t flags, int32_t maxTextureWidth,
                       uint64_t availableBytes, int32_t texelBytes) {
  const int32_t larger = std::max(width, height);
  int32_t side = 8;
  if (flags & kTextureSingleTileMax) {
    while (side < larger && side < maxTextureWidth) side *= 2;
    // When one tile cannot hold the picture or would not fit in memory, the side falls back to
    // 128.
    if (side < larger || uint64_t(side) * side * texelBytes >= availableBytes) side = 128;
  } else if (flags & kTextureSingleTile256) {
    while (side < larger && side < 256) side *= 2;
  } else {
    const int32_t smaller = std::min(width, height);
    const int32_t difference = width > height ? width - height : height > width ? height - width : width;
    const int32_t b = std::min(smaller, difference);
    // 640 by 480 gives b = 160 and cap 128, hence side 128; 1024 by 768 gives b = 256, which
    // divides both sizes, hence side 256.
    const int32_t cap = (width & (b - 1)) == 0 && (height & (b - 1)) == 0 && (b & 0xFF) == 0 ? 256 : 128;
    while (side < b && side < cap) side *= 2;
  }
  return side;
}

TileGrid MakeTileGrid(int32_t width, int32_t height, int32_t side) {
  TileGrid grid;
  grid.side = side;
  while ((1 << grid.shift) < side) ++grid.shift;
  // Rounded up, so a partly filled last column or row still gets its tiles: 300 at side 128 makes
  // 3.
  grid.columns = (width + side - 1) / side;
  grid.rows = (height + side - 1) / side;
  grid.count = grid.columns * grid.rows;
  return grid;
}

QuadBlock TileQuad(const TileGrid& grid, int32_t width, int32_t height, int32_t index,
                   float offset) {
  const int32_t x0 = (index % grid.columns) * grid.side;
  const int32_t y0 = (index / grid.columns) * grid.side;
  // In the last column of a 300-wide picture with side 128, x0 is 256, so 44 texels show and u
  // ends at 44 / 128.
  const int32_t visibleWidth = std::min(grid.side, width - x0);
  const int32_t visibleHeight = std::min(grid.side, height - y0);
  return LocalQuad(float(x0), float(y0), 0, 0, float(visibleWidth), float(visibleHeight),
                   float(grid.side), offset, nullptr);
}

QuadBlock ViewQuad(const TileGrid& grid, const float* rect, int32_t index, float offset,
                   const QuadBlock& recordQuad) {
  const float side = float(grid.side);
  const float x0 = float((index % grid.columns) * grid.side);
  const float y0 = float((index / grid.columns) * grid.side);
  float a, c, e, f;
  ViewSpan(rect[0], rect[2], x0, side, a, e);
  ViewSpan(rect[1], rect[3], y0, side, c, f);
  return LocalQuad(x0, y0, a, c, e, f, side, offset, &recordQuad);
}

TexelRect ClipUpload(const TexelRect& requested, int32_t pictureWidth, int32_t pictureHeight,
                     int32_t sourceWidth, int32_t sourceHeight) {
  TexelRect clipped;
  clipped.left = std::max(requested.left, 0);
  clipped.top = std::max(requested.top, 0);
  clipped.right = std::min({requested.right, pictureWidth, sourceWidth});
  clipped.bottom = std::min({requested.bottom, pictureHeight, sourceHeight});
  return clipped;
}

TexelRect ClipMaskUpload(int32_t x, int32_t y, int32_t sourceWidth, int32_t sourceHeight,
                         int32_t pictureWidth, int32_t pictureHeight) {
  TexelRect texels;
  texels.left = x < 0 ? -x : 0;
  texels.top = y < 0 ? -y : 0;
  // With x of 10, a source 50 wide reaches picture columns 0 to 39.
  texels.right = std::min(pictureWidth, sourceWidth - std::max(x, 0));
  texels.bottom = std::min(pictureHeight, sourceHeight - std::max(y, 0));
  return texels;
}
