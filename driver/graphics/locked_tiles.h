#pragma once
// The locks a texture record's tiles are written under: the record's mutex,
// and the level-0 bits of the tiles a texel rectangle meets.
#include <windows.h>
#include <d3d9.h>

#include <cstdint>

#include "driver/graphics/tile_layout.h"
#include "plugin/directx.h"

TileGrid GridOf(const TextureRecord& record);

class MutexHold {
 public:
  explicit MutexHold(HANDLE mutex) : mutex_(mutex) { WaitForSingleObject(mutex_, INFINITE); }
  ~MutexHold() { ReleaseMutex(mutex_); }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;

 private:
  HANDLE mutex_;
};

// The level-0 bits and pitches of the tiles that meet a texel rectangle,
// locked for the life of the object; other tiles stay null, as the kernels
// expect.
class LockedTiles {
 public:
  LockedTiles(IDirect3DTexture9** tiles, const TileGrid& grid, const TexelRect& rect);
  ~LockedTiles();
  LockedTiles(const LockedTiles&) = delete;
  LockedTiles& operator=(const LockedTiles&) = delete;

  bool Ok() const { return ok_; }
  void* const* Bits() const { return bits_; }
  const int32_t* Pitches() const { return pitches_; }

 private:
  IDirect3DTexture9** textures_;
  int32_t count_;
  void** bits_;
  int32_t* pitches_;
  bool ok_ = false;
};
