/*
 * Checks the matrix routines in their x87 and SSE forms, and the matrix inverse in double
 * precision. Each form is called through its own table, so these tests don't depend on the
 * globally selected one; only the selection test changes that, and it leaves x87 installed.
 * Results are compared with a product computed in double within a tolerance, since the two forms
 * may round differently.
 */
#include "driver/math/matrix_routines.h"

#include <gtest/gtest.h>

#include <cstring>

#include "driver/math/matrix_inverse.h"
#include "tests/driver/kernels/stack_offset_call.h"

namespace {

// The same seed gives the same matrix, so failures repeat. The low eight bits of the seed are
// dropped because they are the least random in such a generator. The remainder divided by 100
// gives steps of 0.01 with a size below 20.
Matrix PatternMatrix(uint32_t seed) {
  Matrix m;
  for (auto& row : m.m) {
    for (float& v : row) {
      seed = seed * 1664525u + 1013904223u;
      v = float(int32_t(seed >> 8) % 2000) / 100.0f;  // -20 .. 20
    }
  }
  return m;
}

// Exact product in double, the reference for both forms.
Matrix Reference(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) {
        // The sum is kept in double and rounded to float once at the end, so the reference's own
        // error stays far below the tolerances used.
        sum += double(a.m[i][k]) * b.m[k][j];
      }
      r.m[i][j] = float(sum);
    }
  }
  return r;
}

void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "_" << i + 1 << j + 1;
    }
  }
}

class RoutineForms : public testing::TestWithParam<const MatrixRoutines*> {};

// The output may be the left input, the right input or both at once. A form that stored a row
// before it had finished reading its inputs would fail the aliased calls.
TEST_P(RoutineForms, MultiplyAgreesWithTheProductAndMayAliasItsInputs) {
  const MatrixRoutines& r = *GetParam();
  const Matrix a = PatternMatrix(1), b = PatternMatrix(2);
  const Matrix expected = Reference(a, b);
  Matrix out;
  r.multiply(&out, &a, &b);
  ExpectNear(out, expected, 1e-3f);
  Matrix left = a;
  r.multiply(&left, &left, &b);
  ExpectNear(left, expected, 1e-3f);
  Matrix right = b;
  r.multiply(&right, &a, &right);
  ExpectNear(right, expected, 1e-3f);
  Matrix both = a;
  r.multiply(&both, &both, &both);
  ExpectNear(both, Reference(a, a), 1e-3f);
}

TEST_P(RoutineForms, TransformPointAndComponentProduct) {
  const MatrixRoutines& r = *GetParam();
  const Matrix m = PatternMatrix(3);
  const Vector3 p = {1.5f, -2, 0.25f};
  Vector4 out;
  r.transformPoint(&out, &p, &m);
  // Reads the four floats of the result as an array, so that column j of the matrix can be matched
  // with component j.
  const float* o = &out.x;
  for (int j = 0; j < 4; ++j) {
    // The point is a row vector with w = 1, so row 3 of the matrix is added unscaled.
    EXPECT_NEAR(o[j], p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j], 1e-4f);
  }
  // Only 12 bytes are written.
  struct {
    Vector3 v;
    // The guard sits directly behind the 12-byte vector, so a 16-byte vector store would overwrite
    // the 42.
    float guard;
  } product = {{9, 9, 9}, 42};
  const Vector3 a = {2, -3, 0.5f}, b = {4, 5, -6};
  r.componentProduct(&product.v, &a, &b);
  EXPECT_EQ(product.v.x, 8);
  EXPECT_EQ(product.v.y, -15);
  EXPECT_EQ(product.v.z, -3);
  EXPECT_EQ(product.guard, 42);
}

INSTANTIATE_TEST_SUITE_P(Forms, RoutineForms,
                         testing::Values(&kX87MatrixRoutines, &kSseMatrixRoutines),
                         [](const auto& info) { return info.index == 0 ? "X87" : "Sse"; });

// All three pointers are compared in both directions, so a routine left behind by a switch is
// noticed.
TEST(MatrixRoutines, SelectionInstallsTheForms) {
  SelectMatrixRoutines(true);
  EXPECT_EQ(g_matrixRoutines.multiply, kSseMatrixRoutines.multiply);
  EXPECT_EQ(g_matrixRoutines.transformPoint, kSseMatrixRoutines.transformPoint);
  EXPECT_EQ(g_matrixRoutines.componentProduct, kSseMatrixRoutines.componentProduct);
  SelectMatrixRoutines(false);
  EXPECT_EQ(g_matrixRoutines.multiply, kX87MatrixRoutines.multiply);
  EXPECT_EQ(g_matrixRoutines.transformPoint, kX87MatrixRoutines.transformPoint);
  EXPECT_EQ(g_matrixRoutines.componentProduct, kX87MatrixRoutines.componentProduct);
}

TEST(MatrixInverse, InvertsWithoutPivotingAndRefusesAZeroPivot) {
  const Matrix pattern = PatternMatrix(4);
  DoubleMatrix m;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The other entries of a row are below 20 each, so together they stay below 60. The diagonal
      // therefore outweighs them, and elimination without row exchanges meets no zero pivot.
      m.m[i][j] = pattern.m[i][j] + (i == j ? 60 : 0);  // diagonally dominant
    }
  }
  // The inversion works in place, so m is kept to multiply with the result.
  DoubleMatrix inverse = m;
  ASSERT_TRUE(InvertMatrix(&inverse));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) {
        sum += m.m[i][k] * inverse.m[k][j];
      }
      EXPECT_NEAR(sum, i == j ? 1 : 0, 1e-12) << i << "," << j;
    }
  }

  // Invertible, but its first pivot is 0.
  DoubleMatrix swap = {{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  const DoubleMatrix before = swap;
  EXPECT_FALSE(InvertMatrix(&swap));
  // A refused matrix must come back unchanged to the last bit, not partly eliminated.
  EXPECT_EQ(0, std::memcmp(&swap, &before, sizeof(DoubleMatrix)));
}

#if defined(__i386__)
// The results must match bit for bit, with no tolerance, because the same routine runs on the same
// input and only the stack differs.
TEST(MatrixRoutines, SseFormsGiveTheSameResultsOnAMisalignedStack) {
  const Matrix a = PatternMatrix(5), b = PatternMatrix(6);
  Matrix expected;
  kSseMatrixRoutines.multiply(&expected, &a, &b);
  const Vector3 p = {3, 4, 5};
  Vector4 expectedPoint;
  kSseMatrixRoutines.transformPoint(&expectedPoint, &p, &a);
  for (int misalignment : {4, 8, 12}) {
    Matrix out;
    CallMisaligned(misalignment, kSseMatrixRoutines.multiply, &out, &a, &b);
    EXPECT_EQ(0, std::memcmp(&out, &expected, sizeof(Matrix)));
    Vector4 point;
    CallMisaligned(misalignment, kSseMatrixRoutines.transformPoint, &point, &p, &a);
    EXPECT_EQ(0, std::memcmp(&point, &expectedPoint, sizeof(Vector4)));
  }
}
#endif

}  // namespace
