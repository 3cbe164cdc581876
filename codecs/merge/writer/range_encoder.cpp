#include "codecs/merge/writer/range_encoder.h"

#include <algorithm>

#include "codecs/merge/archive_format.h"
#include "codecs/merge/range_decoder.h"
#include "codecs/merge/range_model.h"

std::vector<uint8_t> RangeEncodePlane(const uint8_t* source, size_t size) {
  uint32_t counts[256] = {};
  for (size_t i = 0; i < size; ++i) ++counts[source[i]];
  const uint32_t largest = *std::max_element(counts, counts + 256);
  // Large counts must fit a byte. Small totals are scaled up as well, to at
  // least 256 or a single 255: below 256 the step 0x10000 / total exceeds
  // 256, (range >> 8) x step wraps, and a unit that wraps to 0 can be neither
  // coded nor decoded. With the step 257 of a lone 255 no unit wraps to 0.
  const bool scale = largest >= 256 || size < 256;
  uint8_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = uint8_t(scale && largest ? (uint64_t(counts[i]) * 255 + largest - 1) / largest : counts[i]);
  // An empty input still needs a model the decoder accepts.
  if (largest == 0) table[0] = 1;
  RangeModel model;
  model.Build(table);

  std::vector<uint8_t> out(table, table + kRangeTableBytes);
  out.reserve(size + kRangeTableBytes + 16);
  uint32_t low = 0, range = 0xFFFFFFFF;
  const uint32_t step = 0x10000 / model.total;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = source[i];
    range = ((range >> 8) * step) >> 8;
    low += model.cum[b] * range;
    range *= model.freq[b];
    while ((low >> 24) == ((low + range) >> 24)) {
      out.push_back(uint8_t(low >> 24));
      low <<= 8;
      range <<= 8;
    }
    while ((range & ~model.mask) == 0) {
      out.push_back(uint8_t(low >> 24));
      range = (~low & model.mask) << 8;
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
