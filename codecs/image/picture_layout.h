#pragma once
// Byte layouts of the picture files: the .mcg header, the .mca header and its
// frame records, and the .acd header. Every field is little-endian.
#include <cstdint>
#include <cstring>

namespace picture {

inline uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t ReadI32(const uint8_t* p) { return int32_t(ReadU32(p)); }
inline void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}

// The largest side a picture may have; keeps width x height x 3 far inside 32 bits.
inline constexpr int32_t kMaxSide = 8192;
inline bool SaneSize(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// .mcg
namespace mcg {
inline constexpr uint32_t kHeaderSize = 64;
inline constexpr uint32_t kType = 4;
inline constexpr uint32_t kWidth = 28;
inline constexpr uint32_t kHeight = 32;
inline constexpr uint32_t kBitsPerPixel = 36;
inline constexpr uint32_t kPaletteEntries = 44;
inline constexpr uint32_t kColourKey = 48;     // used when negative
inline constexpr uint32_t kExtraMarker = 52;   // 3: twelve bytes follow the palette
inline constexpr uint32_t kExtraBytes = 12;
}  // namespace mcg

// .mca
namespace mca {
inline constexpr uint32_t kVersion = 4;        // high 16 bits: the decoder bias
inline constexpr uint32_t kBitsPerPixel = 20;
inline constexpr uint32_t kPaletteEntries = 24;
inline constexpr uint32_t kFrameCount = 32;
inline constexpr uint32_t kPalette = 48;
inline constexpr uint32_t kFrameHeaderSize = 32;  // McaFrame
// McaFrame fields.
inline constexpr uint32_t kFrameType = 0;
inline constexpr uint32_t kFrameX = 4;
inline constexpr uint32_t kFrameY = 8;
inline constexpr uint32_t kFrameWidth = 12;
inline constexpr uint32_t kFrameHeight = 16;
inline constexpr uint32_t kFrameDataSize = 20;
inline constexpr uint32_t kFrameColourKey = 28;  // used when negative: its low 24 bits
// Versions with scrambled frame data.
inline bool Scrambled(uint32_t version) { return version >= 0x10000 && version <= 0x1FFFF; }
}  // namespace mca

// .acd
namespace acd {
inline constexpr uint32_t kPackedLength = 12;
inline constexpr uint32_t kBitCount = 16;
inline constexpr uint32_t kWidth = 20;
inline constexpr uint32_t kHeight = 24;
inline constexpr uint32_t kData = 28;
}  // namespace acd

// Picture types, the characters '.' to '8' that select a decoder.
inline constexpr uint8_t kFirstType = '.';
inline constexpr uint8_t kLastType = '8';
inline bool KnownType(uint32_t type) { return type >= kFirstType && type <= kLastType; }

// Row padding that brings bytes up to a multiple of 4.
inline uint32_t PaddingTo4(uint32_t bytes) { return (4 - bytes % 4) % 4; }

}  // namespace picture
