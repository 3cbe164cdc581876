#include "codecs/image/plane_coder.h"

#include <memory>

#include "codecs/image/range_model.h"

namespace picture {

int32_t DecodePlane(const uint8_t table[256], const uint8_t* coded, uint32_t codedSize,
                    uint8_t* out, uint32_t n) {
  RangeModel model;
  model.Build(table);
  if (model.total == 0) return -1;
  auto symbols = std::make_unique<uint8_t[]>(model.total);
  for (uint32_t s = 0; s < 256; ++s)
    for (uint32_t p = model.cum[s]; p < model.cum[s + 1]; ++p) symbols[p] = uint8_t(s);

  uint32_t pos = 0;
  bool exhausted = false;
  auto next = [&]() -> uint32_t {
    if (pos == codedSize) {
      exhausted = true;
      return 0;
    }
    return coded[pos++];
  };
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code = code << 8 | next();
  uint32_t low = 0, range = 0xFFFFFFFF;
  const uint32_t step = 0x10000 / model.total;
  for (uint32_t i = 0; i < n; ++i) {
    range = ((range >> 8) * step) >> 8;
    // A damaged stream can leave a unit of 0, on which the loops would not end.
    if (range == 0) return -1;
    const uint32_t position = (code - low) / range;
    if (position >= model.total) return -1;
    const uint8_t s = symbols[position];
    out[i] = s;
    low += model.cum[s] * range;
    range *= model.freq[s];
    while (((low ^ (low + range)) & 0xFF000000) == 0) {
      low <<= 8;
      code = code << 8 | next();
      range <<= 8;
    }
    while ((range & ~model.mask) == 0) {
      code = code << 8 | next();
      range = (~low & model.mask) << 8;
      low <<= 8;
    }
    if (exhausted) return -1;
  }
  return int32_t(pos);
}

}  // namespace picture
