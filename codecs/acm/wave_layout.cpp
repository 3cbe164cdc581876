/*
 * Steps from the fixed header over the format chunk and an optional fact chunk to the data,
 * checking offsets against the file size before reading there.
 */
#include "codecs/acm/wave_layout.h"

#include <cstring>

namespace wave {

namespace {

uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

bool ReadLayout(const uint8_t* file, uint32_t size, WaveLayout* out) {
  *out = {};
  if (size < kFormatOffset) return false;
  out->formatSize = Word(file + 16);
  std::memcpy(&out->format, file + kFormatOffset, FormatBytesHeld(size, out->formatSize));
  // 64 bits keep a huge chunk size from wrapping round to an offset inside the file.
  uint64_t chunk = uint64_t(kFormatOffset) + out->formatSize;
  if (chunk + 8 <= size && std::memcmp(file + chunk, "fact", 4) == 0) chunk += 8 + uint64_t(Word(file + chunk + 4));
  if (chunk + 8 > size) return false;
  out->dataOffset = uint32_t(chunk + 8);
  const uint32_t held = size - out->dataOffset;
  const uint32_t written = Word(file + chunk + 4);
  // A header that announces 1,000 bytes with 600 left gives 600.
  out->dataSize = written < held ? written : held;
  return true;
}

}  // namespace wave
