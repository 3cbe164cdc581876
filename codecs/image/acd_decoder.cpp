/*
 * Unpacks a grey picture in two passes: LzssDecode fills a buffer sized from the header's bit
 * count, then the bits are read in order into one byte per pixel. The header's counts are checked
 * before memory is taken for them. After a false answer the output may be partly filled.
 */
#include "codecs/image/acd_decoder.h"

#include "codecs/image/lzss_stream.h"
#include "codecs/image/picture_layout.h"

namespace picture {

// Entry 1 is 2 x 255 / 100 = 5, and entry 99 reaches 255.
uint8_t AcdLevel(uint32_t index) { return index == 0 ? 0 : uint8_t((index + 1) * 255 / 100); }

bool ReadAcdSize(const uint8_t* file, uint32_t size, int32_t* width, int32_t* height) {
  if (size < acd::kData) return false;
  *width = ReadI32(file + acd::kWidth);
  *height = ReadI32(file + acd::kHeight);
  return SaneSize(*width, *height);
}

bool DecodeAcd(const uint8_t* file, uint32_t size, AcdPicture* out) {
  int32_t width, height;
  if (!ReadAcdSize(file, size, &width, &height)) return false;
  const uint32_t packed = ReadU32(file + acd::kPackedLength);
  const uint32_t bitCount = ReadU32(file + acd::kBitCount);
  if (packed > size - acd::kData) return false;
  // Every pixel takes at least one bit; a count beyond nine bits a pixel
  // cannot be a picture of this size.
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  if (bitCount < pixels || bitCount > pixels * 9) return false;

  std::vector<uint8_t> bits((bitCount + 7) / 8);
  size_t filled = 0;
  LzssDecode(file + acd::kData, packed, [&](uint8_t b) {
    bits[filled++] = b;
    // False asks for no more bytes once the buffer is full; another one would be written past its
    // end.
    return filled < bits.size();
  });
  if (filled < bits.size()) return false;

  uint32_t bit = 0;
  auto next = [&]() -> uint32_t {
    // Bit 10, for example, is in byte 1, shifted down by 5.
    const uint32_t v = bits[bit >> 3] >> (7 - (bit & 7)) & 1;
    ++bit;
    return v;
  };
  out->width = width;
  out->height = height;
  out->values.assign(size_t(pixels), 0);
  for (uint8_t& value : out->values) {
    if (bit >= bitCount) return false;
    if (!next()) continue;
    if (bit >= bitCount) return false;
    if (next()) {
      value = 255;
      continue;
    }
    // The checks above keep bit at or below bitCount, so the difference cannot wrap.
    if (bitCount - bit < 7) return false;
    uint32_t level = 0;
    for (int i = 0; i < 7; ++i) level = level << 1 | next();
    if (level > 99) return false;
    value = AcdLevel(level);
  }
  return true;
}

}  // namespace picture
