#pragma once
// The order-0 range decoder of packed data (archive members and picture
// planes): a 256-byte table of byte counts followed by the coded bytes, the
// first four of which (most significant first) are the initial code. Its
// tables live per call: archive members are read from several threads, and
// animation frames decode on the render thread while pictures decode on the
// game thread.
//
// The symbol position is distance / unit, and a division every symbol would
// set the pace. Instead each symbol predicts the next one's position: unless
// the range is reset, the next position is about below / unit x scale / 2^16,
// below being what is left of the distance inside the symbol and scale
// 2^32 / (freq x step) the symbol's. A prediction is used only when the
// symbol's bounds prove it; otherwise the position is divided out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr size_t kRangeTableBytes = 256;

// Decodes exactly n bytes. False when the table has no counts, the coded
// bytes run out, or a symbol position falls outside the table.
bool RangeDecodePlane(const uint8_t* source, size_t sourceSize, uint8_t* destination, size_t n);

// The archive form puts in front a u32 decoded length XORed with the first
// word of the coded bytes (offset 260, read little-endian).
inline constexpr size_t kRangeMemberHeader = 4;

// The decoded length of the archive form; false when the bytes are too few.
bool RangeMemberLength(const uint8_t* source, size_t sourceSize, uint32_t* length);

// Decodes an archive-form stream whose decoded length must be at most capacity;
// *written gets that length.
bool RangeDecodeMember(const uint8_t* source, size_t sourceSize, uint8_t* destination,
                       size_t capacity, size_t* written);

// One position of the model. Positions from the total up to the table's
// power-of-two size have freq 0, which no distance fits, so that a
// prediction needs a mask rather than a bound.
struct PlanePosition {
  uint16_t cum;
  uint8_t freq;
  uint8_t symbol;
  uint32_t scale;  // 2^32 / (freq x step)
};

struct PlaneModel {
  std::unique_ptr<PlanePosition[]> positions;
  uint32_t positionMask = 0;
  uint32_t total = 0;
  uint32_t step = 0;       // 0x10000 / total
  uint32_t rangeMask = 0;  // chosen by the total
};

// False for a table without counts (or no memory).
bool BuildPlaneModel(const uint8_t table[256], PlaneModel* model);

namespace plane_detail {

inline constexpr int kReciprocalBits = 11;  // below the unit's leading 1

// kReciprocals[i] ~ 2^32 / (2^11 + i + 0.5): unit << clz(unit) lies in
// [(2^11 + i) << 20, (2^11 + i + 1) << 20) for i = the bits below its top.
inline constexpr std::array<uint32_t, 1u << kReciprocalBits> kReciprocals = [] {
  std::array<uint32_t, 1u << kReciprocalBits> table{};
  for (uint32_t i = 0; i < table.size(); ++i) {
    const uint64_t doubled = 2 * ((uint64_t(1) << kReciprocalBits) + i) + 1;
    table[i] = uint32_t((uint64_t(1) << 33) / doubled);
  }
  return table;
}();

// ~ 2^(52 - shift) / unit, 21 bits, for a unit above 0 and shift = clz(unit).
inline uint32_t UnitReciprocal(uint32_t unit, int shift) {
  return kReciprocals[(unit << shift) >> (32 - 1 - kReciprocalBits) & ((1u << kReciprocalBits) - 1)];
}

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

}  // namespace plane_detail

// Decodes exactly n bytes from the coded bytes that follow table, handing
// each to take(uint8_t) in order. Answers the coded bytes consumed, or -1
// for a damaged plane: a table without counts, a symbol position outside the
// table, or coded bytes that run out before n bytes are decoded.
template <typename Take>
int32_t DecodePlane(const uint8_t table[256], const uint8_t* coded, uint32_t codedSize, uint32_t n, Take take) {
  PlaneModel model;
  if (!BuildPlaneModel(table, &model)) return -1;
  const PlanePosition* positions = model.positions.get();
  const uint32_t total = model.total, step = model.step, mask = model.rangeMask, positionMask = model.positionMask;

  plane_detail::Decoder d{coded, codedSize};
  for (int i = 0; i < 4; ++i) d.distance = d.distance << 8 | d.Next<true>();
  uint32_t unit = ((d.range >> 8) * step) >> 8;
  uint64_t predicted = 0;  // wrong at first: the first symbol divides
  for (uint32_t i = 0; i < n; ++i) {
    // A damaged stream can leave a unit of 0, on which the loops would not end.
    if (unit == 0) return -1;
    const int shift = __builtin_clz(unit);
    const uint32_t inverse = plane_detail::UnitReciprocal(unit, shift);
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
    take(at.symbol);
    d.low += at.cum * unit;
    d.distance = below;
    d.range = width;
    if (codedSize - d.pos >= 6) [[likely]] {
      // The first shift of the renormalisation, nearly a third of symbols,
      // is taken by selects rather than a branch that would be guessed
      // wrong as often; a range that shifts once is below 2^24, so its unit
      // is width x step / 2^8.
      const bool shifted = ((d.low ^ (d.low + width)) & 0xFF000000) == 0;
      const uint32_t byte = coded[d.pos];
      d.distance = shifted ? below << 8 | byte : below;
      d.low = shifted ? d.low << 8 : d.low;
      d.range = shifted ? width << 8 : width;
      d.pos += shifted;
      unit = shifted ? (width * step) >> 8 : ((width >> 8) * step) >> 8;
      if ((((d.low ^ (d.low + d.range)) & 0xFF000000) == 0 || (d.range & ~mask) == 0)) [[unlikely]] {
        if (d.Renormalise<false>(mask)) predicted = 0;
        unit = ((d.range >> 8) * step) >> 8;
      }
    } else {
      if (d.Renormalise<true>(mask)) predicted = 0;
      if (d.exhausted) return -1;
      unit = ((d.range >> 8) * step) >> 8;
    }
  }
  return int32_t(d.pos);
}

inline int32_t DecodePlane(const uint8_t table[256], const uint8_t* coded, uint32_t codedSize, uint8_t* out,
                           uint32_t n) {
  // The pointer is the lambda's own, so that it stays in a register.
  return DecodePlane(table, coded, codedSize, n, [out](uint8_t symbol) mutable { *out++ = symbol; });
}
