#pragma once
// Inverse 8x8 DCT of MPEG-1 video: a separable transform in single precision,
// which keeps within the IEEE 1180 error limits, rounded to the nearest
// integer and clamped to [-256, 255].
#include <cstdint>

namespace mpeg {

// coefficients and out in raster order.
void InverseDct(const int16_t* coefficients, int16_t* out);

}  // namespace mpeg
