#include "script/state/range_coder.h"

#include <algorithm>
#include <iterator>

namespace {

// The model's tables live in module storage: the coder runs on the game
// thread only, one call at a time, and the symbol index is 64 KB.
struct RangeModel {
  uint32_t freq[256];
  uint32_t cum[257];
  uint32_t total;
  uint32_t mask;
  uint8_t symbolIndex[65536];
};
RangeModel model;

// Builds the cumulative table and the range mask from model.freq.
void BuildModel() {
  model.cum[0] = 0;
  for (int i = 0; i < 256; ++i) model.cum[i + 1] = model.cum[i] + model.freq[i];
  model.total = model.cum[256];
  model.mask = 65535;
  for (uint32_t limit = 256; limit <= 32768; limit <<= 1) {
    if (model.total <= limit) {
      model.mask = limit - 1;
      break;
    }
  }
}

// The coding unit of the next symbol; both directions compute it alike.
uint32_t Unit(uint32_t range) { return ((range >> 8) * (0x10000 / model.total)) >> 8; }

}  // namespace

uint32_t RangeEncode(const uint8_t* source, uint8_t* destination, uint32_t n) {
  if (n < kRangeCodeMinimum) return n;

  std::fill(std::begin(model.freq), std::end(model.freq), 0u);
  for (uint32_t i = 0; i < n; ++i) ++model.freq[source[i]];
  uint32_t largest = *std::max_element(std::begin(model.freq), std::end(model.freq));
  if (largest >= 256) {
    // Rounded up so that no byte that occurs gets a count of 0.
    for (uint32_t& c : model.freq) c = (c * 255 + largest - 1) / largest;
  }
  BuildModel();

  uint32_t written = 0;
  for (uint32_t c : model.freq) destination[written++] = uint8_t(c);

  // Stopping once the output passes n - 260 bounds every write below n: one
  // symbol emits at most eight bytes and the final flush four.
  const uint32_t limit = n - 260;
  uint32_t low = 0, range = 0xFFFFFFFF;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t b = source[i];
    range = Unit(range);
    low += model.cum[b] * range;
    range *= model.freq[b];
    while ((low >> 24) == ((low + range) >> 24)) {
      destination[written++] = uint8_t(low >> 24);
      low <<= 8;
      range <<= 8;
    }
    while ((range & ~model.mask) == 0) {
      destination[written++] = uint8_t(low >> 24);
      range = (~low & model.mask) << 8;
      low <<= 8;
    }
    if (written > limit) return n;
  }
  for (int shift = 24; shift >= 0; shift -= 8) destination[written++] = uint8_t(low >> shift);
  return written;
}

int32_t RangeDecode(uint8_t* destination, uint32_t n, const uint8_t* source,
                    uint32_t sourceSize) {
  if (sourceSize < kRangeTableSize + 4) return -1;
  for (int i = 0; i < 256; ++i) model.freq[i] = source[i];
  BuildModel();
  if (model.total == 0) return -1;
  for (int s = 0; s < 256; ++s)
    std::fill(model.symbolIndex + model.cum[s], model.symbolIndex + model.cum[s + 1], uint8_t(s));

  uint32_t pos = kRangeTableSize;
  bool exhausted = false;
  auto next = [&]() -> uint32_t {
    if (pos == sourceSize) {
      exhausted = true;
      return 0;
    }
    return source[pos++];
  };

  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code = (code << 8) | next();
  uint32_t low = 0, range = 0xFFFFFFFF;
  for (uint32_t i = 0; i < n; ++i) {
    range = Unit(range);
    // A damaged table can give a unit of 0; the loops below would not end.
    if (range == 0) return -1;
    uint32_t position = (code - low) / range;
    if (position >= model.total) return -1;
    uint8_t s = model.symbolIndex[position];
    destination[i] = s;
    low += model.cum[s] * range;
    range *= model.freq[s];
    while (((low ^ (low + range)) & 0xFF000000) == 0) {
      low <<= 8;
      code = (code << 8) | next();
      range <<= 8;
    }
    while ((range & ~model.mask) == 0) {
      code = (code << 8) | next();
      range = (~low & model.mask) << 8;
      low <<= 8;
    }
    if (exhausted) return -1;
  }
  return int32_t(pos);
}
