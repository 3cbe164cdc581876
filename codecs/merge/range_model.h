#pragma once
// The model of the order-0 range coder: counts from the 256-byte table, their
// cumulative sums and the range mask chosen by the total.
#include <cstdint>

struct RangeModel {
  uint32_t freq[256];
  uint32_t cum[257];
  uint32_t total;
  uint32_t mask;

  void Build(const uint8_t table[256]) {
    cum[0] = 0;
    for (int i = 0; i < 256; ++i) {
      freq[i] = table[i];
      cum[i + 1] = cum[i] + freq[i];
    }
    total = cum[256];
    mask = 65535;
    for (uint32_t limit = 256; limit <= 32768; limit <<= 1) {
      if (total <= limit) {
        mask = limit - 1;
        break;
      }
    }
  }
};
