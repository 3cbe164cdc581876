#pragma once
// Lookup tables of the YUV → RGB conversion of movie frames, indexed by the
// component byte v (trunc rounds toward zero).
#include <cstdint>

struct YuvToRgbTables {
  int32_t luma[256];    // clamp(trunc((v − 16) × 256 / 220), 0, 255)
  int32_t vRed[256];    // trunc(1.402 × (v − 128))
  int32_t uGreen[256];  // trunc(−0.34414 × (v − 128))
  int32_t vGreen[256];  // trunc(−0.71414 × (v − 128))
  int32_t uBlue[256];   // trunc(1.772 × (v − 128))
};

extern const YuvToRgbTables kYuvToRgb;
