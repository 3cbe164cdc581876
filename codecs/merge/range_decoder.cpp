#include "codecs/merge/range_decoder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "codecs/merge/range_plane_loop.h"

namespace range_detail {
namespace {

constexpr int kUnitReciprocalBits = 11;  // below the unit's leading 1

// kUnitReciprocals[i] ~ 2^32 / (2^11 + i + 0.5): unit << clz(unit) lies in
// [(2^11 + i) << 20, (2^11 + i + 1) << 20) for i = the bits below its top.
constexpr std::array<uint32_t, 1u << kUnitReciprocalBits> kUnitReciprocals = [] {
  std::array<uint32_t, 1u << kUnitReciprocalBits> table{};
  for (uint32_t i = 0; i < table.size(); ++i) {
    const uint64_t doubled = 2 * ((uint64_t(1) << kUnitReciprocalBits) + i) + 1;
    table[i] = uint32_t((uint64_t(1) << 33) / doubled);
  }
  return table;
}();

// ~ 2^(52 - shift) / unit, 21 bits, for a unit above 0 and shift = clz(unit).
uint32_t UnitReciprocal(uint32_t unit, int shift) {
  return kUnitReciprocals[(unit << shift) >> (32 - 1 - kUnitReciprocalBits) & ((1u << kUnitReciprocalBits) - 1)];
}

struct PlanePosition {
  uint16_t cum;
  uint8_t freq;
  uint8_t symbol;
  uint32_t scale;  // 2^32 / (freq x step)
};

}  // namespace

int32_t DecodeLargeTotal(const RangeModel& counts, const uint8_t* coded, uint32_t codedSize, uint8_t* out,
                         uint32_t n) {
  const uint32_t total = counts.total, step = 0x10000 / total, mask = counts.mask;
  const uint32_t positionMask = PositionCount(total) - 1;
  std::unique_ptr<PlanePosition[]> table(new (std::nothrow) PlanePosition[positionMask + 1]());
  if (!table) return -1;
  for (uint32_t s = 0; s < 256; ++s) {
    if (!counts.freq[s]) continue;
    const uint64_t scale = (uint64_t(1) << 32) / (counts.freq[s] * step);
    const PlanePosition at{uint16_t(counts.cum[s]), uint8_t(counts.freq[s]), uint8_t(s),
                           uint32_t(scale > 0xFFFFFFFF ? 0xFFFFFFFF : scale)};
    std::fill(table.get() + counts.cum[s], table.get() + counts.cum[s + 1], at);
  }
  const PlanePosition* positions = table.get();

  Decoder d{coded, codedSize};
  d.Start();
  uint32_t unit = Unit(d.range, step);
  uint64_t predicted = 0;  // the first symbol divides unless it is at 0
  for (uint32_t i = 0; i < n; ++i) {
    // A damaged stream can leave a unit of 0, on which the loops would not end.
    if (unit == 0) return -1;
    const int shift = __builtin_clz(unit);
    const uint32_t inverse = UnitReciprocal(unit, shift);
    PlanePosition at = positions[predicted & positionMask];
    uint32_t below = d.distance - at.cum * unit;
    uint32_t width = at.freq * unit;
    // The symbol owns [cum x unit, (cum + freq) x unit); below wraps when the
    // prediction is too high.
    if (below >= width) [[unlikely]] {
      const uint32_t position = d.distance / unit;
      if (position >= total) return -1;
      at = positions[position];
      below = d.distance - at.cum * unit;
      width = at.freq * unit;
    }
    // below / unit x scale / 2^16, in fixed point: inverse x 2^(shift - 52) ~ 1 / unit.
    predicted = (uint64_t(below) * ((uint64_t(inverse) * at.scale) >> 21)) >> (47 - shift);
    *out++ = at.symbol;
    d.low += at.cum * unit;
    d.distance = below;
    d.range = width;
    if (codedSize - d.pos >= 6) [[likely]] {
      // The first shift of the renormalisation, nearly a third of symbols,
      // is taken by selects; a range that shifts once is below 2^24, so its
      // unit is width x step / 2^8.
      const bool shifted = ((d.low ^ (d.low + width)) & 0xFF000000) == 0;
      const uint32_t byte = coded[d.pos];
      d.distance = shifted ? below << 8 | byte : below;
      d.low = shifted ? d.low << 8 : d.low;
      d.range = shifted ? width << 8 : width;
      d.pos += shifted;
      unit = shifted ? (width * step) >> 8 : ((width >> 8) * step) >> 8;
      if ((((d.low ^ (d.low + d.range)) & 0xFF000000) == 0 || (d.range & ~mask) == 0)) [[unlikely]] {
        if (d.Renormalise<false>(mask)) predicted = 0;
        unit = Unit(d.range, step);
      }
    } else {
      if (d.Renormalise<true>(mask)) predicted = 0;
      if (d.exhausted) return -1;
      unit = Unit(d.range, step);
    }
  }
  return int32_t(d.pos);
}

}  // namespace range_detail

int32_t DecodePlane(const uint8_t table[256], const uint8_t* coded, uint32_t codedSize, uint8_t* out, uint32_t n) {
  NoSideTask none;
  return DecodePlaneBeside(table, coded, codedSize, out, n, none);
}

bool RangeDecodePlane(const uint8_t* source, size_t sourceSize, uint8_t* destination, size_t n) {
  if (sourceSize < kRangeTableBytes + 4 || n > UINT32_MAX) return false;
  // The count of bytes consumed is an int32_t; no stream reads that far.
  const size_t codedSize = std::min<size_t>(sourceSize - kRangeTableBytes, INT32_MAX);
  return DecodePlane(source, source + kRangeTableBytes, uint32_t(codedSize), destination, uint32_t(n)) >= 0;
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
