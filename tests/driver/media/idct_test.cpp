// The inverse transform against the IEEE 1180 accuracy limits: random blocks
// are transformed forward in double precision, rounded and clamped to
// [-2048, 2047], then inverted by ours and by a double-precision reference
// rounded to integers.
#include "driver/media/idct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The orthonormal cosine basis: the factor sqrt(0.5) for u = 0 gives all eight functions the same
// length, so the transpose is the exact inverse and needs no further scaling. A flat block of ones
// gets the first coefficient 64 * 0.3536 * 0.3536 = 8.
struct BasisTable {
  double at[8][8];  // [x][u]
  BasisTable() {
    const double pi = std::acos(-1.0);
    for (int x = 0; x < 8; ++x)
      for (int u = 0; u < 8; ++u)
        at[x][u] = (u == 0 ? std::sqrt(0.5) : 1.0) / 2 * std::cos((2 * x + 1) * u * pi / 16);
  }
};
const BasisTable kBasis;

// Separable 8x8 transform in double precision: out[v][u] = sum over y, x of
// in[y][x] × basis(x, u) × basis(y, v), forward; the transpose inverse.
void Transform(const double* in, double* out, bool forward) {
  // Holds the result of the row pass. The column pass reads only this, never the input.
  double rows[64];
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 8; ++k) {
      double sum = 0;
      // Forward, j runs over the samples and k over the frequencies; for the inverse they change
      // places, which is the transpose.
      for (int j = 0; j < 8; ++j)
        sum += in[r * 8 + j] * (forward ? kBasis.at[j][k] : kBasis.at[k][j]);
      rows[r * 8 + k] = sum;
    }
  for (int c = 0; c < 8; ++c)
    for (int k = 0; k < 8; ++k) {
      double sum = 0;
      for (int j = 0; j < 8; ++j)
        sum += rows[j * 8 + c] * (forward ? kBasis.at[j][k] : kBasis.at[k][j]);
      out[k * 8 + c] = sum;
    }
}

// The clamp does take effect: a block of 300s has the first coefficient 8 * 300 = 2400, which
// becomes 2047. The limits are long because std::clamp wants one type and std::lround returns
// long.
void ForwardDct(const int* pixels, int16_t* out) {
  double in[64], result[64];
  for (int i = 0; i < 64; ++i) in[i] = pixels[i];
  Transform(in, result, true);
  for (int i = 0; i < 64; ++i) out[i] = int16_t(std::clamp(std::lround(result[i]), -2048L, 2047L));
}

// Results saturate at -256 and 255. Blocks from the -300..300 ranges can go beyond that, so the
// transform under test has to saturate in the same way to stay within the peak error of 1.
void ReferenceInverse(const int16_t* coefficients, int* out) {
  double in[64], result[64];
  for (int i = 0; i < 64; ++i) in[i] = coefficients[i];
  Transform(in, result, false);
  for (int i = 0; i < 64; ++i) out[i] = int(std::clamp(std::lround(result[i]), -256L, 255L));
}

TEST(InverseDct, MeetsTheIeee1180Limits) {
  struct Range {
    int low;
    int high;
    int sign;
  };
  // The sign mirrors the range: -256..255 with sign -1 gives samples from -255 to 256.
  const Range ranges[] = {{-256, 255, 1}, {-5, 5, 1}, {-300, 300, 1},
                          {-256, 255, -1}, {-5, 5, -1}, {-300, 300, -1}};
  constexpr int kBlocks = 10000;
  std::mt19937 random(1180);
  for (const Range& range : ranges) {
    SCOPED_TRACE(testing::Message() << range.low << ".." << range.high << " sign " << range.sign);
    std::uniform_int_distribution<int> value(range.low, range.high);
    double errorSum[64] = {};
    double squareSum[64] = {};
    int peak = 0;
    for (int block = 0; block < kBlocks; ++block) {
      int pixels[64];
      for (int& pixel : pixels) pixel = value(random) * range.sign;
      int16_t coefficients[64];
      ForwardDct(pixels, coefficients);
      int16_t ours[64];
      int reference[64];
      mpeg::InverseDct(coefficients, ours);
      ReferenceInverse(coefficients, reference);
      for (int i = 0; i < 64; ++i) {
        const int error = ours[i] - reference[i];
        peak = std::max(peak, std::abs(error));
        // Signed errors cancel out, so this sum shows a bias at one position, while the squares
        // show the size of errors in either direction.
        errorSum[i] += error;
        squareSum[i] += error * error;
      }
    }
    double overallError = 0;
    double overallSquare = 0;
    // Each position is held to its own limit, then all 640000 samples together to a tighter one. A
    // mean of 0.015 allows a position an error sum of 150 over its 10000 blocks.
    for (int i = 0; i < 64; ++i) {
      EXPECT_LE(std::abs(errorSum[i]) / kBlocks, 0.015) << "mean error at " << i;
      EXPECT_LE(squareSum[i] / kBlocks, 0.06) << "mean square error at " << i;
      overallError += errorSum[i];
      overallSquare += squareSum[i];
    }
    EXPECT_LE(peak, 1);
    EXPECT_LE(std::abs(overallError) / (64.0 * kBlocks), 0.0015);
    EXPECT_LE(overallSquare / (64.0 * kBlocks), 0.02);
  }
  // All-zero input gives all-zero output.
  int16_t zero[64] = {};
  int16_t out[64];
  mpeg::InverseDct(zero, out);
  EXPECT_TRUE(std::all_of(out, out + 64, [](int16_t v) { return v == 0; }));
}

}  // namespace
