#pragma once
// Addressing of a picture that is cut into square tiles: texel (x, y) lies in
// tile (x div side) + tiles-per-row × (y div side), in row (y mod side) and
// column (x mod side) of that tile's locked bits. Each tile's rows are its
// locked pitch apart, which a device may make wider than side texels.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Calls run(texels, x, y, count) for each stretch of one row of the rectangle
// [x, x + width) × [y, y + height) that lies in one tile; texels points at the
// first texel of the stretch. Divides once per row and stretch, never per
// texel. Tiles that are not locked (null) are passed over.
template <int TexelBytes, class Run>
inline void ForEachTileRun(void* const* tiles, const int32_t* pitches, int x, int y, int width,
                           int height, int side, int tilesPerRow, Run&& run) {
  const int endX = x + width;
  for (int row = y; row < y + height; ++row) {
    const int tileRowBase = tilesPerRow * (row / side);
    const int texelRow = row % side;
    int column = x;
    int tileColumn = x / side;
    int texelColumn = x % side;
    while (column < endX) {
      const int stretch = side - texelColumn < endX - column ? side - texelColumn : endX - column;
      const int index = tileColumn + tileRowBase;
      if (auto* tile = static_cast<uint8_t*>(tiles[index])) {
        run(tile + ptrdiff_t(texelRow) * pitches[index] + texelColumn * TexelBytes, column, row,
            stretch);
      }
      column += stretch;
      ++tileColumn;
      texelColumn = 0;
    }
  }
}

// Unaligned little-endian loads and stores (sources are byte arrays).
inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
