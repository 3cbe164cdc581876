/*
 * Transforms each row of coefficients into a float buffer, then combines those rows down the
 * columns, using one cosine table for both passes. Coefficients are fully read before out is
 * written, so both may be the same block.
 */
#include "driver/media/idct.h"

#include <cmath>

namespace mpeg {
namespace {

struct CosineTable {
  // basis[x][u] = C(u) / 2 × cos((2x + 1) u π / 16), C(0) = 1/√2.
  float basis[8][8];
  CosineTable() {
    const double pi = std::acos(-1.0);
    for (int x = 0; x < 8; ++x) {
      for (int u = 0; u < 8; ++u) {
        const double scale = u == 0 ? std::sqrt(0.5) : 1.0;
        basis[x][u] = float(scale / 2 * std::cos((2 * x + 1) * u * pi / 16));
      }
    }
  }
};

// Filled by a constructor at start-up, so InverseDct must not run from a static initialiser that
// could come earlier.
const CosineTable kCosines;

}  // namespace

void InverseDct(const int16_t* coefficients, int16_t* out) {
  // Most blocks have few coefficients: rows of zeros transform to zeros.
  float rows[64];
  for (int v = 0; v < 8; ++v) {
    const int16_t* in = coefficients + v * 8;
    float* row = rows + v * 8;
    bool zero = true;
    for (int u = 0; u < 8; ++u) zero &= in[u] == 0;
    if (zero) {
      for (int x = 0; x < 8; ++x) row[x] = 0;
      continue;
    }
    for (int x = 0; x < 8; ++x) {
      float sum = 0;
      for (int u = 0; u < 8; ++u) sum += kCosines.basis[x][u] * float(in[u]);
      row[x] = sum;
    }
  }
  for (int y = 0; y < 8; ++y) {
    float sums[8] = {};
    for (int v = 0; v < 8; ++v) {
      // Adding whole weighted rows does all eight columns at once. A lone first coefficient of 8
      // becomes 2.83 across its row and then 1 in all 64 outputs.
      const float weight = kCosines.basis[y][v];
      for (int x = 0; x < 8; ++x) sums[x] += weight * rows[v * 8 + x];
    }
    for (int x = 0; x < 8; ++x) {
      long value = std::lround(sums[x]);
      value = value < -256 ? -256 : value > 255 ? 255 : value;
      out[y * 8 + x] = int16_t(value);
    }
  }
}

}  // namespace mpeg
