#pragma once
// Tile sets for kernel tests: each tile is its own heap block (so the
// sanitizers see a write past it), pre-filled with a byte pattern so that
// texels a kernel must not touch can be checked.
#include <cstdint>
#include <cstring>
#include <vector>

struct TiledPicture {
  TiledPicture(int width, int height, int side, int texelBytes, uint8_t fill = 0xA5)
      : side(side),
        texelBytes(texelBytes),
        tilesPerRow((width + side - 1) / side),
        tileRows((height + side - 1) / side),
        tiles(size_t(tilesPerRow * tileRows), std::vector<uint8_t>(size_t(side * side * texelBytes), fill)) {
    for (auto& tile : tiles) {
      pointers.push_back(tile.data());
    }
  }

  void* const* Tiles() const { return pointers.data(); }

  const uint8_t* TexelBytes(int x, int y) const {
    const auto& tile = tiles[size_t(x / side + tilesPerRow * (y / side))];
    return tile.data() + size_t((x % side + side * (y % side)) * texelBytes);
  }

  uint32_t Texel(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, TexelBytes(x, y), size_t(texelBytes));
    return v;
  }

  bool operator==(const TiledPicture& other) const { return tiles == other.tiles; }

  int side, texelBytes, tilesPerRow, tileRows;
  std::vector<std::vector<uint8_t>> tiles;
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
