#pragma once
// Tile sets for kernel tests: each tile is its own heap block (so the
// sanitizers see a write past it), pre-filled with a byte pattern so that
// texels a kernel must not touch can be checked. Tile rows are `pitch` bytes
// apart (side texels when 0), as a device may lock them wider.
#include <cstdint>
#include <cstring>
#include <vector>

struct TiledPicture {
  TiledPicture(int width, int height, int side, int texelBytes, uint8_t fill = 0xA5, int pitch = 0)
      : side(side),
        texelBytes(texelBytes),
        pitch(pitch ? pitch : side * texelBytes),
        tilesPerRow((width + side - 1) / side),
        tileRows((height + side - 1) / side),
        tiles(size_t(tilesPerRow * tileRows),
              std::vector<uint8_t>(size_t(side * this->pitch), fill)),
        pitches(tiles.size(), this->pitch) {
    for (auto& tile : tiles) {
      pointers.push_back(tile.data());
    }
  }

  void* const* Tiles() const { return pointers.data(); }
  const int32_t* Pitches() const { return pitches.data(); }

  const uint8_t* TexelBytes(int x, int y) const {
    const auto& tile = tiles[size_t(x / side + tilesPerRow * (y / side))];
    return tile.data() + size_t(y % side) * pitch + size_t(x % side) * texelBytes;
  }

  uint32_t Texel(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, TexelBytes(x, y), size_t(texelBytes));
    return v;
  }

  // Whether the bytes past each tile row's texels still hold `fill`.
  bool PaddingHolds(uint8_t fill) const {
    for (const auto& tile : tiles)
      for (int row = 0; row < side; ++row)
        for (int b = side * texelBytes; b < pitch; ++b)
          if (tile[size_t(row * pitch + b)] != fill) return false;
    return true;
  }

  bool operator==(const TiledPicture& other) const { return tiles == other.tiles; }

  int side, texelBytes, pitch, tilesPerRow, tileRows;
  std::vector<std::vector<uint8_t>> tiles;
  std::vector<int32_t> pitches;
  std::vector<void*> pointers;
};

// Deterministic pseudo-random bytes.
inline std::vector<uint8_t> PatternBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  for (auto& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8_t(seed >> 24);
  }
  return bytes;
}
