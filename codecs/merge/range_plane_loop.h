#pragma once
// The decoding loop of a range-coded plane (see range_decoder.h), as a
// template over a side task: work that needs the plane's bytes as they come
// and runs between its symbols. The loop is a chain of dependent operations
// that leaves most of the core idle; an independent chain of the side task
// fills it. A side task has Step(const uint8_t* decoded), called after each
// symbol with the end of the bytes decoded so far; NoSideTask compiles to the
// plain loop.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "codecs/merge/range_model.h"

struct NoSideTask {
  void Step(const uint8_t*) {}
};

namespace range_detail {

struct Decoder {
  const uint8_t* coded;
  uint32_t size;
  uint32_t pos = 0;
  bool exhausted = false;
  // distance = code - low, which is all the division needs; the renormalising
  // shifts move code and low together, so it shifts the same way.
  uint32_t distance = 0, low = 0, range = 0xFFFFFFFF;

  // Near the end of the coded bytes every byte read is checked; before it,
  // at most six are read per symbol (three shifts, three resets).
  template <bool kChecked>
  uint32_t Next() {
    if (kChecked && pos == size) {
      exhausted = true;
      return 0;
    }
    return coded[pos++];
  }

  void Start() {
    for (int i = 0; i < 4; ++i) distance = distance << 8 | Next<true>();
  }

  // Answers whether the range was reset from low, which voids a prediction.
  template <bool kChecked>
  bool Renormalise(uint32_t mask) {
    while (((low ^ (low + range)) & 0xFF000000) == 0) {
      low <<= 8;
      distance = distance << 8 | Next<kChecked>();
      range <<= 8;
    }
    bool reset = false;
    while ((range & ~mask) == 0) [[unlikely]] {
      distance = distance << 8 | Next<kChecked>();
      range = (~low & mask) << 8;
      low <<= 8;
      reset = true;
    }
    return reset;
  }
};

inline uint32_t Unit(uint32_t range, uint32_t step) { return ((range >> 8) * step) >> 8; }

// Position tables have a power-of-two size, so that a prediction needs a
// mask rather than a bound. Positions from the total up have freq 0, which
// no distance fits.
inline uint32_t PositionCount(uint32_t total) {
  uint32_t size = 1;
  while (size < total) size <<= 1;
  return size;
}

// Totals up to 4096 (steps of 16 and more): each symbol carries a
// reciprocal of the unit to the next one instead of looking one up.
//
// rinv ~ 2^37 / unit and scale ~ 2^29 / (freq x step) make rinv x scale ~
// 2^66 / (unit x freq x step), and below x rinv x scale, the next position
// x 2^50, stays under 2^62 for such a step. The next unit is about unit x freq
// x step / 2^16 (x 2^8 when the range shifts), so rinv x scale / 2^13 (2^21)
// is the next rinv. Its rounding drifts slowly; a miss takes it afresh.
inline constexpr uint32_t kSmallTotalStep = 16;
inline constexpr int kReciprocalBits = 37, kScaleBits = 29;
inline constexpr int kNextShift = kScaleBits - 16, kPositionShift = kReciprocalBits + kScaleBits - 16;

struct SmallPosition {
  uint16_t cum;
  uint8_t freq;
  uint8_t symbol;
  uint32_t scale;  // 2^29 / (freq x step), rounded up
};

inline uint64_t Reciprocal(uint32_t unit) { return (uint64_t(1) << kReciprocalBits) / unit; }

// A prediction is below 2^(64 - kPositionShift) however wrong. Long planes
// take a table of every such position (128 KB, its tail freq 0), which spares
// the mask; short ones the power of two above the total.
inline constexpr uint32_t kWholeTableSymbols = 1u << 16;

template <bool kWholeTable, typename SideTask>
int32_t DecodeSmallTotal(const RangeModel& counts, const uint8_t* coded, uint32_t codedSize, uint8_t* out,
                         uint32_t n, SideTask& side) {
  const uint32_t total = counts.total, step = 0x10000 / total, mask = counts.mask;
  const uint32_t positionMask = kWholeTable ? (1u << (64 - kPositionShift)) - 1 : PositionCount(total) - 1;
  std::unique_ptr<SmallPosition[]> table(new (std::nothrow) SmallPosition[positionMask + 1]());
  if (!table) return -1;
  for (uint32_t s = 0; s < 256; ++s) {
    if (!counts.freq[s]) continue;
    const uint32_t width = counts.freq[s] * step;
    const SmallPosition at{uint16_t(counts.cum[s]), uint8_t(counts.freq[s]), uint8_t(s),
                           uint32_t(((uint64_t(1) << kScaleBits) + width - 1) / width)};
    std::fill(table.get() + counts.cum[s], table.get() + counts.cum[s + 1], at);
  }
  const SmallPosition* positions = table.get();

  Decoder d{coded, codedSize};
  d.Start();
  uint32_t unit = Unit(d.range, step);
  uint64_t rinv = unit ? Reciprocal(unit) : 0;
  uint64_t predicted = 0;  // the first symbol divides unless it is at 0
  // The loop keeps the coder's state in locals; the Decoder takes it for the
  // rare renormalisations past the first shift.
  uint32_t distance = d.distance, low = d.low, pos = d.pos;
  // Six bytes are left to read unchecked while pos <= lastUnchecked.
  const int64_t lastUnchecked = int64_t(codedSize) - 6;
  for (uint8_t* const end = out + n; out != end;) {
    const SmallPosition* at = positions + (kWholeTable ? predicted : predicted & positionMask);
    uint32_t below = distance - at->cum * unit;
    uint32_t width = at->freq * unit;
    // The symbol owns [cum x unit, (cum + freq) x unit); below wraps when the
    // prediction is too high.
    if (below >= width) [[unlikely]] {
      // A unit of 0 (a damaged stream) fits no symbol and ends here.
      if (unit == 0) return -1;
      const uint32_t position = distance / unit;
      if (position >= total) return -1;
      at = positions + position;
      below = distance - at->cum * unit;
      width = at->freq * unit;
      rinv = Reciprocal(unit);
    }
    const uint64_t next = rinv * at->scale;
    predicted = (uint64_t(below) * next) >> kPositionShift;
    *out++ = at->symbol;
    side.Step(out);
    low += at->cum * unit;
    if (int64_t(pos) <= lastUnchecked) [[likely]] {
      // The first shift of the renormalisation, taken by nearly half the
      // symbols of a picture plane and not foreseeable, is done by shift
      // counts rather than a branch.
      const uint32_t shifted = ((low ^ (low + width)) & 0xFF000000) == 0;
      const uint32_t bits = shifted << 3;
      distance = below << bits | (coded[pos] & (0 - shifted));
      low <<= bits;
      const uint32_t range = width << bits;
      pos += shifted;
      unit = Unit(range, step);
      // Rounded to nearest: truncating every symbol drifts downwards.
      rinv = ((next >> (kNextShift - 1 + bits)) + 1) >> 1;
      if (((low ^ (low + range)) & 0xFF000000) == 0 || (range & ~mask) == 0) [[unlikely]] {
        d.distance = distance;
        d.low = low;
        d.range = range;
        d.pos = pos;
        if (d.Renormalise<false>(mask)) predicted = 0;
        distance = d.distance;
        low = d.low;
        pos = d.pos;
        unit = Unit(d.range, step);
        if (unit) rinv = Reciprocal(unit);
      }
    } else {
      d.distance = below;
      d.low = low;
      d.range = width;
      d.pos = pos;
      if (d.Renormalise<true>(mask)) predicted = 0;
      if (d.exhausted) return -1;
      distance = d.distance;
      low = d.low;
      pos = d.pos;
      unit = Unit(d.range, step);
      if (unit) rinv = Reciprocal(unit);
    }
  }
  return int32_t(pos);
}

// Larger totals (steps below 16) look up the unit's reciprocal every symbol;
// their loop takes no side task.
int32_t DecodeLargeTotal(const RangeModel& counts, const uint8_t* coded, uint32_t codedSize, uint8_t* out,
                         uint32_t n);

}  // namespace range_detail

// DecodePlane (range_decoder.h) with side.Step() after each symbol of a plane
// whose total takes the small-total loop; a plane of a larger total is
// decoded without a call, so that the side task finds all its work left.
template <typename SideTask>
int32_t DecodePlaneBeside(const uint8_t table[256], const uint8_t* coded, uint32_t codedSize, uint8_t* out,
                          uint32_t n, SideTask& side) {
  using namespace range_detail;
  RangeModel counts;
  counts.Build(table);
  if (counts.total == 0) return -1;
  if (0x10000 / counts.total < kSmallTotalStep) return DecodeLargeTotal(counts, coded, codedSize, out, n);
  return n >= kWholeTableSymbols ? DecodeSmallTotal<true>(counts, coded, codedSize, out, n, side)
                                 : DecodeSmallTotal<false>(counts, coded, codedSize, out, n, side);
}
