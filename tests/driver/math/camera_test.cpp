/*
 * Checks a camera set up so that, on the plane z = 0, one world unit is about one screen pixel,
 * with world y running opposite to screen y. The fixture builds an 800 × 600 camera under each
 * form of the matrix routines, and its tests compare the matrices, the eye position and the
 * mappings in both directions with worked-out numbers. The tests after it build their own cameras
 * for viewport, alignment and failure cases.
 */
#include "driver/math/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "driver/math/matrix_routines.h"
#include "driver/math/screen_transforms.h"

namespace {

// Each case runs with the x87 and with the SSE routine forms installed.
class Camera800x600 : public testing::TestWithParam<bool> {
 protected:
  // The routine form is a global choice, so it is made before the camera is built and set back to
  // x87 in TearDown. A failed assertion here keeps the test body from running on a half-built
  // camera.
  void SetUp() override {
    SelectMatrixRoutines(GetParam());
    ASSERT_TRUE(SetUpCamera(&camera, 800, 600, ScreenViewport{0, 0, 800, 600}));
  }
  void TearDown() override { SelectMatrixRoutines(false); }

  // Uses EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  Vector3 ToWorld(float x, float y, float z) {
    Vector3 v = {x, y, z};
    EXPECT_EQ(ScreenToWorld(camera, &v), 0);
    return v;
  }

  Camera camera;
};

TEST_P(Camera800x600, EyeDistanceFarDepthAndEyePosition) {
  // D = 300 / tan(π/8), d_far = 9999 × tan(π/8) / (4/3).
  EXPECT_NEAR(camera.view._43, 724.264f, 1e-3f);
  EXPECT_NEAR(camera.farDepth, 3106.291f, 1e-3f);
  Vector3 eye;
  ASSERT_EQ(GetEyePosition(camera, &eye), 0);
  EXPECT_FLOAT_EQ(eye.x, 400);
  EXPECT_FLOAT_EQ(eye.y, 300);
  EXPECT_NEAR(eye.z, 724.264f, 1e-3f);
  EXPECT_EQ(GetEyePosition(camera, nullptr), -1);
}

TEST_P(Camera800x600, ProjectionAndViewProjection) {
  // The cotangent of half the view angle, about 2.4142. The x scale is this times 600 / 800, about
  // 1.8107, so pixels stay square.
  const float ys = 1 / std::tan(3.14159265f / 8);
  EXPECT_NEAR(camera.projection._11, ys * 0.75f, 1e-5f);
  EXPECT_NEAR(camera.projection._22, ys, 1e-5f);
  EXPECT_FLOAT_EQ(camera.projection._33, 1);
  EXPECT_FLOAT_EQ(camera.projection._34, 1);
  EXPECT_FLOAT_EQ(camera.projection._43, -1);
  EXPECT_FLOAT_EQ(camera.projection._44, 0);
  // The view only moves: the screen's centre column lies before the eye.
  EXPECT_FLOAT_EQ(camera.view._11, 1);
  EXPECT_FLOAT_EQ(camera.view._22, 1);
  EXPECT_FLOAT_EQ(camera.view._33, 1);
  EXPECT_FLOAT_EQ(camera.view._41, -400);
  EXPECT_FLOAT_EQ(camera.view._42, 300);
  // The view's x offset times the projection's x scale: −400 × 1.8107 is about −724.3. The w below
  // is the view's z offset, passed through by _34 = 1.
  EXPECT_NEAR(camera.viewProjection._41, -400 * ys * 0.75f, 1e-2f);
  EXPECT_NEAR(camera.viewProjection._44, 724.264f, 1e-3f);
}

// World x follows screen x and world y the negated screen y, on z = 0.
TEST_P(Camera800x600, ScreenToWorldMeetsThePlaneUnderThePixel) {
  const Vector3 origin = ToWorld(0, 0, 0);
  EXPECT_NEAR(origin.x, -0.1286f, 1e-3f);
  EXPECT_NEAR(origin.y, 0.0964f, 1e-3f);
  EXPECT_EQ(origin.z, 0);
  // The last point lies off the screen, so the mapping must extend beyond the viewport without
  // clamping.
  const float points[][2] = {{400, 300}, {799, 599}, {123.5f, 456.25f}, {-50, 700}};
  for (const auto& p : points) {
    const Vector3 w = ToWorld(p[0], p[1], 0);
    EXPECT_NEAR(w.x, p[0] - 0.129f, 0.05f) << p[0] << "," << p[1];
    EXPECT_NEAR(w.y, -p[1] + 0.096f, 0.05f) << p[0] << "," << p[1];
  }
  // The input z is scaled by 1 / (A.z − B.z), about 1 / 1.00032.
  EXPECT_NEAR(ToWorld(10, 20, 1).z, 1 / 1.00032f, 2e-5f);
  EXPECT_NEAR(ToWorld(10, 20, -250).z, -250 / 1.00032f, 5e-3f);
  EXPECT_EQ(ScreenToWorld(camera, nullptr), -1);
}

TEST_P(Camera800x600, WorldToScreenTruncatesToWholePixels) {
  const float cases[][4] = {
      // world x, y, screen x, y
      {400, -300, 400, 300},
      {100.5f, -50.5f, 100, 50},
      {700.7f, -599.3f, 700, 599},
      {0.5f, -0.5f, 0, 0},
  };
  for (const auto& c : cases) {
    // The depth of 17 is there to be overwritten: the result's z must be 0. Exact comparison works
    // because x and y come back as whole numbers.
    Vector3 p = {c[0], c[1], 17};
    ASSERT_EQ(WorldToScreen(camera, &p), 0);
    EXPECT_EQ(p.x, c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(p.y, c[3]) << c[0] << "," << c[1];
    EXPECT_EQ(p.z, 0);
  }
  EXPECT_EQ(WorldToScreen(camera, nullptr), -1);
}

INSTANTIATE_TEST_SUITE_P(Forms, Camera800x600, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sse" : "X87"; });

TEST(Camera, ViewportOffsetMovesTheScreenOrigin) {
  Camera camera;
  // With the viewport at (100, 50), that screen point must give the same world point as (0, 0)
  // does without an offset.
  ASSERT_TRUE(SetUpCamera(&camera, 800, 600, ScreenViewport{100, 50, 800, 600}));
  Vector3 v = {100, 50, 0};
  ASSERT_EQ(ScreenToWorld(camera, &v), 0);
  EXPECT_NEAR(v.x, -0.129f, 0.05f);
  EXPECT_NEAR(v.y, 0.096f, 0.05f);
}

// The graphics device holds its camera at an address that is 4 mod 8.
TEST(Camera, WorksAtAFourByteAlignedAddress) {
  // The buffer is aligned to 8 and 4 bytes longer than the camera, so storage + 4 is exactly 4 mod
  // 8 and the object still fits.
  alignas(8) unsigned char storage[sizeof(Camera) + 4];
  auto* camera = new (storage + 4) Camera;
  ASSERT_TRUE(SetUpCamera(camera, 800, 600, ScreenViewport{0, 0, 800, 600}));
  Vector3 v = {0, 0, 0};
  ASSERT_EQ(ScreenToWorld(*camera, &v), 0);
  EXPECT_NEAR(v.x, -0.1286f, 1e-3f);
  EXPECT_NEAR(camera->farDepth, 3106.291, 1e-3);
}

// A viewport of zero size collapses all points onto one, so no inverse exists and setup must
// report failure.
TEST(Camera, EmptyViewportCannotBeInverted) {
  Camera camera;
  EXPECT_FALSE(SetUpCamera(&camera, 800, 600, ScreenViewport{0, 0, 0, 0}));
}

// The results match half a texel scaled by height over width: 0.5 × 600 / 800 = 0.375, and 0.5 for
// a square.
TEST(Camera, HalfTexelOffset) {
  EXPECT_FLOAT_EQ(HalfTexelOffset(800, 600), 0.375f);
  EXPECT_FLOAT_EQ(HalfTexelOffset(1024, 768), 0.375f);
  EXPECT_FLOAT_EQ(HalfTexelOffset(640, 640), 0.5f);
}

}  // namespace
