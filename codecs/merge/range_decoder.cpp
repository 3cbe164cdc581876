#include "codecs/merge/range_decoder.h"

#include <memory>

namespace {

// Each call builds its own tables: archive members are read from several
// threads at once.
struct RangeTables {
  uint32_t freq[256];
  uint32_t cum[257];
  uint32_t total;
  uint32_t mask;
  uint8_t symbol[65536];  // position in [cum[s], cum[s + 1]) -> s
};

// Renormalisation loops run at most this often per symbol.
constexpr int kRenormalisations = 4;

bool BuildTables(const uint8_t* table, RangeTables& t) {
  t.cum[0] = 0;
  for (int i = 0; i < 256; ++i) {
    t.freq[i] = table[i];
    t.cum[i + 1] = t.cum[i] + t.freq[i];
  }
  t.total = t.cum[256];
  if (t.total == 0) return false;
  t.mask = 65535;
  for (uint32_t limit = 256; limit <= 32768; limit <<= 1) {
    if (t.total <= limit) {
      t.mask = limit - 1;
      break;
    }
  }
  for (int s = 0; s < 256; ++s)
    for (uint32_t p = t.cum[s]; p < t.cum[s + 1]; ++p) t.symbol[p] = uint8_t(s);
  return true;
}

}  // namespace

bool RangeDecodePlane(const uint8_t* source, size_t sourceSize, uint8_t* destination, size_t n) {
  if (sourceSize < kRangeTableBytes + 4) return false;
  auto tables = std::make_unique<RangeTables>();
  RangeTables& t = *tables;
  if (!BuildTables(source, t)) return false;

  const uint8_t* in = source + kRangeTableBytes;
  const uint8_t* const end = source + sourceSize;
  bool exhausted = false;
  auto next = [&]() -> uint32_t {
    if (in == end) {
      exhausted = true;
      return 0;
    }
    return *in++;
  };

  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code = (code << 8) | next();
  const uint32_t step = 0x10000 / t.total;
  uint32_t low = 0, range = 0xFFFFFFFF;
  for (size_t i = 0; i < n; ++i) {
    range = ((range >> 8) * step) >> 8;
    if (range == 0) return false;
    const uint32_t position = (code - low) / range;
    if (position >= t.total) return false;
    const uint8_t s = t.symbol[position];
    destination[i] = s;
    low += t.cum[s] * range;
    range *= t.freq[s];
    for (int k = 0; k < kRenormalisations && ((low ^ (low + range)) & 0xFF000000) == 0; ++k) {
      low <<= 8;
      code = (code << 8) | next();
      range <<= 8;
    }
    for (int k = 0; k < kRenormalisations && (range & ~t.mask) == 0; ++k) {
      code = (code << 8) | next();
      range = (~low & t.mask) << 8;
      low <<= 8;
    }
    if (exhausted) return false;
  }
  return true;
}

bool RangeMemberLength(const uint8_t* source, size_t sourceSize, uint32_t* length) {
  const size_t first = kRangeMemberHeader + kRangeTableBytes;
  if (sourceSize < first + 4) return false;
  auto word = [&](size_t at) {
    return uint32_t(source[at]) | uint32_t(source[at + 1]) << 8 | uint32_t(source[at + 2]) << 16 |
           uint32_t(source[at + 3]) << 24;
  };
  *length = word(0) ^ word(first);
  return true;
}

bool RangeDecodeMember(const uint8_t* source, size_t sourceSize, uint8_t* destination,
                       size_t capacity, size_t* written) {
  *written = 0;
  uint32_t length = 0;
  if (!RangeMemberLength(source, sourceSize, &length) || length > capacity) return false;
  if (!RangeDecodePlane(source + kRangeMemberHeader, sourceSize - kRangeMemberHeader, destination,
                        length))
    return false;
  *written = length;
  return true;
}
