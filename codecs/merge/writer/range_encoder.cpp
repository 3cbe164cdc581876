#include "codecs/merge/writer/range_encoder.h"

#include <algorithm>

#include "codecs/merge/archive_format.h"
#include "codecs/merge/range_decoder.h"

std::vector<uint8_t> RangeEncodePlane(const uint8_t* source, size_t size) {
  uint32_t freq[256] = {};
  for (size_t i = 0; i < size; ++i) ++freq[source[i]];
  const uint32_t largest = *std::max_element(freq, freq + 256);
  if (largest >= 256)
    for (uint32_t& c : freq) c = uint32_t((uint64_t(c) * 255 + largest - 1) / largest);
  // An empty input still needs a model the decoder accepts.
  if (largest == 0) freq[0] = 1;

  uint32_t cum[257] = {};
  for (int i = 0; i < 256; ++i) cum[i + 1] = cum[i] + freq[i];
  const uint32_t total = cum[256];
  uint32_t mask = 65535;
  for (uint32_t limit = 256; limit <= 32768; limit <<= 1) {
    if (total <= limit) {
      mask = limit - 1;
      break;
    }
  }

  std::vector<uint8_t> out(freq, freq + 256);
  out.reserve(size + kRangeTableBytes + 16);
  uint32_t low = 0, range = 0xFFFFFFFF;
  const uint32_t step = 0x10000 / total;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = source[i];
    range = ((range >> 8) * step) >> 8;
    low += cum[b] * range;
    range *= freq[b];
    while ((low >> 24) == ((low + range) >> 24)) {
      out.push_back(uint8_t(low >> 24));
      low <<= 8;
      range <<= 8;
    }
    while ((range & ~mask) == 0) {
      out.push_back(uint8_t(low >> 24));
      range = (~low & mask) << 8;
      low <<= 8;
    }
  }
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(low >> shift));
  return out;
}

std::vector<uint8_t> RangeEncodeMember(const uint8_t* source, size_t size) {
  std::vector<uint8_t> out = RangeEncodePlane(source, size);
  out.insert(out.begin(), kRangeMemberHeader, 0);
  WriteU32(out.data(), uint32_t(size) ^ ReadU32(out.data() + kRangeMemberHeader + kRangeTableBytes));
  return out;
}
