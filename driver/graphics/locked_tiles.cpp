/*
 * Locks the tiles a rectangle meets and keeps their pointers in zeroed arrays indexed by tile, so
 * that the destructor can tell a locked tile by its non-null entry.
 */
#include "driver/graphics/locked_tiles.h"

#include <new>

TileGrid GridOf(const TextureRecord& record) {
  TileGrid grid;
  grid.side = record.tileSide;
  grid.shift = record.tileShift;
  grid.columns = record.tilesPerRow;
  grid.rows = record.tileRows;
  grid.count = record.tileCount;
  return grid;
}

LockedTiles::LockedTiles(IDirect3DTexture9** tiles, const TileGrid& grid, const TexelRect& rect)
    : textures_(tiles),
      count_(grid.count),
      bits_(new (std::nothrow) void*[grid.count]()),
      pitches_(new (std::nothrow) int32_t[grid.count]()) {
  if (!bits_ || !pitches_) return;
  ok_ = true;
  ForEachTileIn(grid, rect, [&](int32_t index) {
    D3DLOCKED_RECT locked{};
    // One failed lock fails the whole object, yet tiles already locked stay recorded and are
    // unlocked by the destructor.
    if (FAILED(textures_[index]->LockRect(0, &locked, nullptr, 0))) {
      ok_ = false;
      return;
    }
    bits_[index] = locked.pBits;
    pitches_[index] = locked.Pitch;
  });
}

LockedTiles::~LockedTiles() {
  if (bits_)
    for (int32_t i = 0; i < count_; ++i)
      if (bits_[i]) textures_[i]->UnlockRect(0);
  delete[] bits_;
  delete[] pitches_;
}
