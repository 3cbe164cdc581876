/*
 * Builds a camera that shows the plane z = 0 at one unit per client-area pixel. View and
 * projection are composed in double and narrowed to float, while the screen matrix stays in double
 * up to its inverse. The view's translation row comes out as (-W/2, H/2, eye distance), and the
 * screen transforms read those entries back. viewProjection goes through whichever multiply
 * routine is installed at the time of the call.
 */
#include "driver/math/camera.h"

#include <cmath>

#include "driver/math/matrix_routines.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNear = 1;
constexpr double kFar = 10000;

struct Vec3 {
  double x, y, z;
};

Vec3 Subtract(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The length must not be zero: LookAt needs an eye that differs from its target and an up vector
// not parallel to the view direction.
Vec3 Normalize(const Vec3& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / length, v.y / length, v.z / length};
}

DoubleMatrix Multiply(const DoubleMatrix& a, const DoubleMatrix& b) {
  DoubleMatrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

Matrix ToFloat(const DoubleMatrix& d) {
  Matrix m;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      m.m[i][j] = float(d.m[i][j]);
    }
  }
  return m;
}

// Left-handed look-at view matrix.
DoubleMatrix LookAt(const Vec3& eye, const Vec3& at, const Vec3& up) {
  const Vec3 z = Normalize(Subtract(at, eye));
  const Vec3 x = Normalize(Cross(up, z));
  const Vec3 y = Cross(z, x);
  return {{{x.x, y.x, z.x, 0},
           {x.y, y.y, z.y, 0},
           {x.z, y.z, z.z, 0},
           {-Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1}}};
}

// Left-handed perspective projection. The depth terms are written as
// zf × (zn / zf), which with zn = 1 gives _33 = 1 and _43 = −1.
DoubleMatrix Perspective(double fovy, double aspect, double zn, double zf) {
  const double ys = 1 / std::tan(fovy / 2);
  return {{{ys / aspect, 0, 0, 0},
           {0, ys, 0, 0},
           {0, 0, zf * (zn / zf), 1},
           {0, 0, -zn * zf * (zn / zf), 0}}};
}

}  // namespace

bool SetUpCamera(Camera* camera, int width, int height, const ScreenViewport& viewport) {
  const double w = width, h = height;
  const double fovy = kPi / 180 * 45;
  const double t = std::tan(fovy / 2);
  // At this distance half the height fills half of the 45-degree angle: for 600 pixels, 300 /
  // 0.41421 = 724.26 units.
  const double eyeDistance = (h / 2) / t;
  const double aspect = w / h;

  const DoubleMatrix view = LookAt({w / 2, -h / 2, -eyeDistance}, {w / 2, -h / 2, 0}, {0, 1, 0});
  const DoubleMatrix projection = Perspective(fovy, aspect, kNear, kFar);
  camera->view = ToFloat(view);
  camera->projection = ToFloat(projection);
  g_matrixRoutines.multiply(&camera->viewProjection, &camera->view, &camera->projection);
  camera->farDepth = (kFar - kNear) * t / aspect;

  const double halfWidth = viewport.width / 2.0, halfHeight = viewport.height / 2.0;
  // Maps x and y from -1..1 to pixels and flips y: for 800×600 at the origin, x = -1 gives 0, x =
  // 1 gives 800 and y = 1 gives 0.
  const DoubleMatrix viewportMatrix = {{{halfWidth, 0, 0, 0},
                                        {0, -halfHeight, 0, 0},
                                        {0, 0, 1, 0},
                                        {viewport.x + halfWidth, viewport.y + halfHeight, 0, 1}}};
  camera->inverseScreen = Multiply(Multiply(view, projection), viewportMatrix);
  // On failure inverseScreen keeps the product before inversion, while the other members are
  // already set.
  return InvertMatrix(&camera->inverseScreen);
}
