#pragma once
// Icon and cursor files of one image, made in memory.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hosttest {

inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, uint16_t(v));
  Put16(b, at + 2, uint16_t(v >> 16));
}

// TYPE 1 icon or 2 cursor, SIZE x SIZE pixels of BITS bits, hot spot at
// (hotX, hotY); the palette and colour bits hold a pattern.
inline std::vector<uint8_t> IconFile(uint16_t type, int size, uint16_t bits, uint16_t hotX = 0, uint16_t hotY = 0) {
  const size_t palette = bits <= 8 ? (4u << bits) : 0;
  const size_t colourRow = ((size * bits + 31) / 32) * 4, maskRow = ((size + 31) / 32) * 4;
  std::vector<uint8_t> b(22 + 40 + palette + (colourRow + maskRow) * size, 0);
  Put16(b, 2, type);
  Put16(b, 4, 1);
  b[6] = uint8_t(size);
  b[7] = uint8_t(size);
  Put16(b, 10, hotX);
  Put16(b, 12, hotY);
  Put32(b, 14, uint32_t(b.size() - 22));
  Put32(b, 18, 22);
  Put32(b, 22, 40);
  Put32(b, 26, uint32_t(size));
  Put32(b, 30, uint32_t(size * 2));
  Put16(b, 34, 1);
  Put16(b, 36, bits);
  for (size_t i = 0; i < palette; i += 4) b[62 + i] = uint8_t(i * 7);
  for (size_t i = 62 + palette; i < 62 + palette + colourRow * size; ++i) b[i] = uint8_t(i * 13);
  return b;
}

}  // namespace hosttest
