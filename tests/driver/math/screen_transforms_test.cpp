/*
 * Checks the functions that build world matrices from positions, scales and angles given in screen
 * terms. The fixture holds an 800 × 600 camera and the half-texel offset, and runs each test with
 * both forms of the matrix routines. The builders turn a screen pivot into a world point, so many
 * checks push that point through the finished matrix and expect it to stay where it was.
 * Tolerances there allow for the camera's small offset between screen and world.
 */
#include "driver/math/screen_transforms.h"

#include <gtest/gtest.h>


#include "driver/math/matrix_routines.h"

namespace {

// Uses the globally installed routine, so it follows the form chosen in SetUp. The w component is
// dropped without a divide.
Vector3 Transform(const Vector3& p, const Matrix& m) {
  Vector4 out;
  g_matrixRoutines.transformPoint(&out, &p, &m);
  return {out.x, out.y, out.z};
}

// Compares exactly, without a tolerance: where a test expects the identity, rounding residue isn't
// accepted.
bool IsIdentity(const Matrix& m) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (m.m[i][j] != kIdentityMatrix.m[i][j]) {
        return false;
      }
    }
  }
  return true;
}

class ScreenTransforms : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The choice is global and must come before the camera is built; TearDown puts x87 back for
    // later tests.
    SelectMatrixRoutines(GetParam());
    ASSERT_TRUE(SetUpCamera(&camera, 800, 600, ScreenViewport{0, 0, 800, 600}));
  }
  void TearDown() override { SelectMatrixRoutines(false); }

  Camera camera;
  const float k = HalfTexelOffset(800, 600);
};

TEST_P(ScreenTransforms, IdentityAndCombine) {
  Matrix m;
  // Puts a wrong value off the diagonal, so a call that left the matrix alone would be noticed.
  m._23 = 5;
  ASSERT_EQ(MatrixIdentity(&m), 0);
  EXPECT_TRUE(IsIdentity(m));
  EXPECT_EQ(MatrixIdentity(nullptr), -1);

  Matrix move = kIdentityMatrix;
  move._41 = 1, move._42 = 2, move._43 = 3;
  Matrix scale = kIdentityMatrix;
  scale._11 = scale._22 = scale._33 = 2;

  // A null input counts as the identity, so three of them give the identity. A null output is an
  // error.
  ASSERT_EQ(MatrixCombine(&m, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(IsIdentity(m));
  // a × b: move first, then scale.
  ASSERT_EQ(MatrixCombine(&m, &move, nullptr, &scale), 0);
  EXPECT_FLOAT_EQ(m._11, 2);
  EXPECT_FLOAT_EQ(m._41, 2);
  EXPECT_FLOAT_EQ(m._42, 4);
  EXPECT_FLOAT_EQ(m._43, 6);
  // The order is now scale first, then move, so the translation stays (1, 2) and isn't doubled to
  // (2, 4) as above.
  ASSERT_EQ(MatrixCombine(&m, nullptr, &scale, &move), 0);
  EXPECT_FLOAT_EQ(m._41, 1);
  EXPECT_FLOAT_EQ(m._42, 2);
  // The output may be one of the inputs.
  Matrix alias = move;
  // Move, scale, move again: x goes 1 × 2 + 1 = 3, y 2 × 2 + 2 = 6 and z 3 × 2 + 3 = 9. Writing
  // the output before both uses of the input were finished would change these.
  ASSERT_EQ(MatrixCombine(&alias, &alias, &scale, &alias), 0);
  EXPECT_FLOAT_EQ(alias._41, 3);
  EXPECT_FLOAT_EQ(alias._42, 6);
  EXPECT_FLOAT_EQ(alias._43, 9);
  EXPECT_EQ(MatrixCombine(nullptr, &move, &scale, nullptr), -1);
}

TEST_P(ScreenTransforms, TranslationMovesToTheWorldPointOfTheScreenPoint) {
  Matrix m;
  // The screen point (10, 20) lies at about (9.871, −19.904) in the world. Screen y is negated, so
  // a larger y moves down.
  ASSERT_EQ(MatrixTranslation(camera, &m, 10, 20, 0), 0);
  EXPECT_NEAR(m._41, 10 - 0.1286f, 1e-3f);
  EXPECT_NEAR(m._42, -20 + 0.0964f, 1e-3f);
  EXPECT_EQ(m._43, 0);
  EXPECT_EQ(m._11, 1);
  EXPECT_EQ(m._44, 1);
  EXPECT_EQ(MatrixTranslation(camera, nullptr, 1, 2, 3), -1);
}

TEST_P(ScreenTransforms, ScalingAboutAScreenPoint) {
  Matrix m;
  // The scale is a percentage, so 100 changes nothing and the result is exactly the identity,
  // wherever the pivot lies.
  ASSERT_EQ(MatrixScaling(camera, &m, 123, 456, 7, 100), 0);
  EXPECT_TRUE(IsIdentity(m));

  // 200 percent doubles x and y and leaves z alone.
  ASSERT_EQ(MatrixScaling(camera, &m, 400, 300, 0, 200), 0);
  EXPECT_FLOAT_EQ(m._11, 2);
  EXPECT_FLOAT_EQ(m._22, 2);
  EXPECT_FLOAT_EQ(m._33, 1);
  // The world point under the pivot stays where it is (to the camera's
  // fraction of a pixel), a point beside it moves twice as far away.
  const Vector3 pivot = {400, -300, 0};
  const Vector3 moved = Transform(pivot, m);
  // The matrix holds still the camera's world point, which is about 0.13 left of x = 400. Doubling
  // moves the tested point away by that same 0.13, which is within the 0.2 allowed.
  EXPECT_NEAR(moved.x, pivot.x, 0.2f);
  EXPECT_NEAR(moved.y, pivot.y, 0.2f);
  const Vector3 beside = Transform({pivot.x + 10, pivot.y - 5, 0}, m);
  // Measured from the moved pivot, so the offset cancels and the tight tolerance is possible: 10
  // becomes 20 and −5 becomes −10.
  EXPECT_NEAR(beside.x - moved.x, 20, 1e-3f);
  EXPECT_NEAR(beside.y - moved.y, -10, 1e-3f);
  EXPECT_EQ(MatrixScaling(camera, nullptr, 0, 0, 0, 50), -1);
}

TEST_P(ScreenTransforms, RotationWithoutAnglesIsTheIdentity) {
  Matrix m;
  // With all angles 0 the moves to the pivot and back must cancel exactly, even for a pivot with a
  // depth of 20.
  ASSERT_EQ(MatrixRotation(camera, k, &m, 400, 300, 20, 0, 0, 0), 0);
  EXPECT_TRUE(IsIdentity(m));
  EXPECT_EQ(MatrixRotation(camera, k, nullptr, 0, 0, 0, 0, 0, 90), -1);
}

TEST_P(ScreenTransforms, RotationQuarterTurnAboutZ) {
  Matrix m;
  // Angles are in degrees. A quarter turn sends the x axis to +y and the y axis to −x, which gives
  // the rows (0, 1) and (−1, 0).
  ASSERT_EQ(MatrixRotation(camera, k, &m, 400, 300, 0, 0, 0, 90), 0);
  EXPECT_NEAR(m._11, 0, 1e-6f);
  EXPECT_NEAR(m._12, 1, 1e-6f);
  EXPECT_NEAR(m._21, -1, 1e-6f);
  EXPECT_NEAR(m._22, 0, 1e-6f);
  EXPECT_NEAR(m._33, 1, 1e-6f);
  // Screen-space: a pixel right of the pivot ends up below it.
  const Vector3 pivot = Transform({400 - k, -(300 - k), 0}, m);
  const Vector3 right = Transform({410 - k, -(300 - k), 0}, m);
  // The 10 units along world x have become 10 along world y.
  EXPECT_NEAR(right.x - pivot.x, 0, 1e-3f);
  EXPECT_NEAR(right.y - pivot.y, 10, 1e-3f);
}

// For any angles the rotation part is orthonormal with determinant 1, and the
// pivot (on the plane z = 0) keeps its world point.
TEST_P(ScreenTransforms, RotationKeepsThePivotInPlace) {
  const float angles[][3] = {{0, 0, 30}, {45, 0, 0}, {0, -60, 0}, {10, 20, 30}, {-170, 95, 200}};
  const float pivots[][2] = {{400, 300}, {0, 0}, {640.5f, 123.25f}};
  for (const auto& a : angles) {
    for (const auto& p : pivots) {
      SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2] << " about " << p[0]
                                      << "," << p[1]);
      Matrix m;
      ASSERT_EQ(MatrixRotation(camera, k, &m, p[0], p[1], 0, a[0], a[1], a[2]), 0);
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          const float dot = m.m[i][0] * m.m[j][0] + m.m[i][1] * m.m[j][1] + m.m[i][2] * m.m[j][2];
          // The dot product of two rows is 1 for a row with itself and 0 for different rows, so
          // the matrix neither scales nor skews.
          EXPECT_NEAR(dot, i == j ? 1 : 0, 1e-5f);
        }
      }
      const float det = m._11 * (m._22 * m._33 - m._23 * m._32) -
                        m._12 * (m._21 * m._33 - m._23 * m._31) +
                        m._13 * (m._21 * m._32 - m._22 * m._31);
      // A mirrored matrix has orthonormal rows too, but its determinant is −1, so this check is
      // needed to rule it out.
      EXPECT_NEAR(det, 1, 1e-5f);
      // The offset is subtracted in screen terms before y is negated: (400, 300) becomes (399.625,
      // −299.625) with k = 0.375.
      const Vector3 pivot = {p[0] - k, -(p[1] - k), 0};
      const Vector3 moved = Transform(pivot, m);
      EXPECT_NEAR(moved.x, pivot.x, 0.5f);
      EXPECT_NEAR(moved.y, pivot.y, 0.5f);
      EXPECT_NEAR(moved.z, pivot.z, 0.5f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ScreenTransforms, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sse" : "X87"; });

}  // namespace
