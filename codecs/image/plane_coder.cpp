#include "codecs/image/plane_coder.h"

#include <array>
#include <memory>
#include <new>

#include "codecs/image/range_model.h"

namespace picture {
namespace {

// The symbol position is distance / unit, and a division every symbol would
// set the pace. Instead each symbol predicts the next one's position: with no
// reset of the range, the next position is about (below / unit) x the
// symbol's scale 2^16 / (freq x step), below being what is left of the
// distance inside the symbol. The reciprocal of the unit comes from a table
// while the symbol is looked up, so the prediction costs a few multiplies.
// A prediction is used only when the symbol's bounds prove it; otherwise the
// position is divided out.
constexpr int kReciprocalBits = 11;  // below the unit's leading 1

// reciprocal[i] ~ 2^32 / (2^11 + i + 0.5): unit << clz(unit) lies in
// [(2^11 + i) << 20, (2^11 + i + 1) << 20) for i = the bits below its top.
const std::array<uint32_t, 1u << kReciprocalBits>& Reciprocals() {
  static const auto table = [] {
    std::array<uint32_t, 1u << kReciprocalBits> t{};
    for (uint32_t i = 0; i < t.size(); ++i) {
      const uint64_t doubled = 2 * ((uint64_t(1) << kReciprocalBits) + i) + 1;
      t[i] = uint32_t((uint64_t(1) << 33) / doubled);
    }
    return t;
  }();
  return table;
}

// Per position: the symbol's cumulative count (low 16 bits), its count
// (next 8) and the symbol (top 8), so that one load gives the update; and
// the symbol's scale 2^32 / (freq x step).
struct Entry {
  uint32_t packed;
  uint32_t scale;
};

struct PlaneDecoder {
  const uint8_t* coded;
  uint32_t size;
  uint32_t pos = 0;
  bool exhausted = false;
  // distance = code - low, which is all the division needs; the renormalising
  // shifts move code and low together, so it shifts the same way.
  uint32_t distance = 0, low = 0, range = 0xFFFFFFFF;

  // Near the end of the coded bytes every byte read is checked; before it,
  // at most six are read per symbol.
  template <bool kChecked>
  uint32_t Next() {
    if (kChecked && pos == size) {
      exhausted = true;
      return 0;
    }
    return coded[pos++];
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

}  // namespace

int32_t DecodePlane(const uint8_t table[256], const uint8_t* coded, uint32_t codedSize,
                    uint8_t* out, uint32_t n) {
  RangeModel model;
  model.Build(table);
  if (model.total == 0) return -1;
  const uint32_t total = model.total;
  const uint32_t step = 0x10000 / total;
  std::unique_ptr<Entry[]> entries(new (std::nothrow) Entry[total]);
  if (!entries) return -1;
  for (uint32_t s = 0; s < 256; ++s) {
    if (!model.freq[s]) continue;
    const uint64_t scale = (uint64_t(1) << 32) / (model.freq[s] * step);
    const Entry entry{model.cum[s] | model.freq[s] << 16 | s << 24, uint32_t(scale > 0xFFFFFFFF ? 0xFFFFFFFF : scale)};
    for (uint32_t p = model.cum[s]; p < model.cum[s + 1]; ++p) entries[p] = entry;
  }
  const uint32_t* reciprocal = Reciprocals().data();

  PlaneDecoder d{coded, codedSize};
  for (int i = 0; i < 4; ++i) d.distance = d.distance << 8 | d.Next<true>();
  const uint32_t mask = model.mask;
  uint32_t unit = ((d.range >> 8) * step) >> 8;
  uint64_t predicted = 0;  // wrong at first: the first symbol divides
  for (uint32_t i = 0; i < n; ++i) {
    // A damaged stream can leave a unit of 0, on which the loops would not end.
    if (unit == 0) return -1;
    const int shift = __builtin_clz(unit);
    const uint32_t inverse = reciprocal[(unit << shift) >> (32 - 1 - kReciprocalBits) & ((1u << kReciprocalBits) - 1)];
    Entry entry = entries[predicted < total ? predicted : total - 1];
    uint32_t below = d.distance - (entry.packed & 0xFFFF) * unit;
    uint32_t width = (entry.packed >> 16 & 0xFF) * unit;
    // The symbol owns [cum x unit, (cum + freq) x unit); below wraps when the
    // prediction is too high.
    if (below >= width) [[unlikely]] {
      const uint32_t position = d.distance / unit;
      if (position >= total) return -1;
      entry = entries[position];
      below = d.distance - (entry.packed & 0xFFFF) * unit;
      width = (entry.packed >> 16 & 0xFF) * unit;
    }
    // below / unit x scale, in fixed point: inverse x 2^(shift - 52) ~ 1 / unit.
    predicted = (uint64_t(below) * ((uint64_t(inverse) * entry.scale) >> 21)) >> (47 - shift);
    out[i] = uint8_t(entry.packed >> 24);
    d.low += (entry.packed & 0xFFFF) * unit;
    d.distance = below;
    d.range = width;
    bool reset;
    if (codedSize - d.pos >= 6) [[likely]] {
      reset = d.Renormalise<false>(mask);
    } else {
      reset = d.Renormalise<true>(mask);
      if (d.exhausted) return -1;
    }
    unit = ((d.range >> 8) * step) >> 8;
    if (reset) predicted = 0;
  }
  return int32_t(d.pos);
}

}  // namespace picture
