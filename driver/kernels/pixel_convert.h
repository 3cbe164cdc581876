#pragma once
// Conversions of one pixel between the system's formats. 32-bit pixels are
// bytes B, G, R, A, 24-bit pixels bytes B, G, R; 16-bit pixels are words. Low
// bits are never filled by replication.
#include <cstdint>

inline uint32_t R5G6B5ToA8R8G8B8(uint32_t v) {
  return 0xFF000000u | (v >> 11) << 19 | ((v >> 5) & 0x3F) << 10 | (v & 0x1F) << 3;
}

inline uint32_t X1R5G5B5ToA8R8G8B8(uint32_t v) {
  return 0xFF000000u | ((v >> 10) & 0x1F) << 19 | ((v >> 5) & 0x1F) << 11 | (v & 0x1F) << 3;
}

inline uint16_t PackR5G6B5(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// Bit 15 of the texel is left as it was.
inline uint16_t PackX1R5G5B5(uint32_t r, uint32_t g, uint32_t b, uint16_t old) {
  return uint16_t((old & 0x8000) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

inline uint16_t PackA4R4G4B4(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
}

// The green field moves up one bit with its low bit 0; the top bit goes.
inline uint16_t X1R5G5B5ToR5G6B5(uint32_t v) {
  return uint16_t(((v >> 10) & 0x1F) << 11 | ((v >> 5) & 0x1F) << 6 | (v & 0x1F));
}

// The low green bit goes; bit 15 of the texel is left as it was.
inline uint16_t R5G6B5ToX1R5G5B5(uint32_t v, uint16_t old) {
  return uint16_t((old & 0x8000) | (v >> 11) << 10 | ((v >> 6) & 0x1F) << 5 | (v & 0x1F));
}
