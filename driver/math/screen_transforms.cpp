/*
 * Converts between pixels and world points, and builds world matrices whose translations are first
 * worked out in pixels. The matrix builders pass such pixel offsets through ScreenToWorld, which
 * flips y and scales z slightly, so they depend on the inverse screen matrix and need a
 * SetUpCamera that returned true. WorldToScreen and GetEyePosition use only the view and
 * projection. Outputs are written after the null check, and a null leaves everything untouched.
 */
#include "driver/math/screen_transforms.h"

#include <cmath>
#include <initializer_list>

#include "driver/math/matrix_routines.h"

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180;

struct Point {
  double x, y, z;
};

// The homogeneous screen point (x, y, depth, 1) through the inverse screen
// matrix, divided by w.
Point Unproject(const Camera& camera, double x, double y, double depth) {
  const DoubleMatrix& m = camera.inverseScreen;
  double h[4];
  for (int j = 0; j < 4; ++j) {
    h[j] = x * m.m[0][j] + y * m.m[1][j] + depth * m.m[2][j] + m.m[3][j];
  }
  return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

Vector3 ScreenToWorldPoint(const Camera& camera, float x, float y, float z) {
  Vector3 v = {x, y, z};
  ScreenToWorld(camera, &v);
  return v;
}

}  // namespace

// A is the pixel's point at depth 0 and B at the far plane; the ray from A
// through B meets z = 0 at the result. Evaluated in double (see Camera).
int ScreenToWorld(const Camera& camera, Vector3* point) {
  if (!point) {
    return -1;
  }
  const Point a = Unproject(camera, point->x, point->y, 0);
  const Point b = Unproject(camera, point->x, point->y, camera.farDepth);
  // The two depths unproject to points about one unit apart in z, so g is close to 1: 0.9997 for a
  // client height of 600 and width of 800.
  const double g = 1 / (a.z - b.z);
  point->x = float((a.x - a.z * (a.x - b.x)) * g);
  point->y = float((a.y - a.z * (a.y - b.y)) * g);
  point->z = float(point->z * g);
  return 0;
}

int WorldToScreen(const Camera& camera, Vector3* point) {
  if (!point) {
    return -1;
  }
  Vector4 q, r;
  g_matrixRoutines.transformPoint(&q, point, &camera.view);
  // Dropping q.w loses nothing, since the view matrix is affine and keeps w at 1.
  const Vector3 viewPoint = {q.x, q.y, q.z};
  g_matrixRoutines.transformPoint(&r, &viewPoint, &camera.projection);
  const Matrix& view = camera.view;
  // Divides by the eye distance view._43, which equals r.w for points on z = 0. On 800×600, world
  // (100, -50, 0) is (-300, 250) in view space, giving 400 - 300 = 100 and 300 - 250 = 50 before
  // truncation.
  point->x = std::trunc(-view._41 + r.x / view._43 * -view._41);
  point->y = std::trunc(view._42 - r.y / view._43 * view._42);
  point->z = 0;
  return 0;
}

int MatrixIdentity(Matrix* out) {
  if (!out) {
    return -1;
  }
  *out = kIdentityMatrix;
  return 0;
}

int MatrixCombine(Matrix* out, const Matrix* a, const Matrix* b, const Matrix* c) {
  if (!out) {
    return -1;
  }
  // Accumulating in a local lets out be one of the factors, and three null factors give the
  // identity. The multiply below has m as both output and input, which the routines must support.
  Matrix m = kIdentityMatrix;
  for (const Matrix* factor : {a, b, c}) {
    if (factor) {
      g_matrixRoutines.multiply(&m, &m, factor);
    }
  }
  *out = m;
  return 0;
}

int MatrixTranslation(const Camera& camera, Matrix* out, float x, float y, float z) {
  if (!out) {
    return -1;
  }
  const Vector3 v = ScreenToWorldPoint(camera, x, y, z);
  *out = kIdentityMatrix;
  out->_41 = v.x;
  out->_42 = v.y;
  out->_43 = v.z;
  return 0;
}

int MatrixScaling(const Camera& camera, Matrix* out, float x, float y, float z, float percent) {
  if (!out) {
    return -1;
  }
  *out = kIdentityMatrix;
  // Returns the exact identity; x, y and z have no effect at 100 percent.
  if (percent == 100) {
    return 0;
  }
  const float s = percent / 100;
  // The shift that keeps (x, y) fixed: at 50 percent about (100, 80) it is (50, 40), and 100 × 0.5
  // + 50 is 100 again.
  const Vector3 v = ScreenToWorldPoint(camera, x - s * x, y - s * y, z);
  out->_11 = s;
  out->_22 = s;
  out->_41 = v.x;
  out->_42 = v.y;
  out->_43 = v.z;
  return 0;
}

// Rz(az) × Rx(ax) × Ry(ay), with the translation that keeps the pivot in place
// built one axis at a time.
int MatrixRotation(const Camera& camera, float k, Matrix* out, float px, float py, float pz,
                   float ax, float ay, float az) {
  if (!out) {
    return -1;
  }
  // The half-texel offset moves the pivot as well: with k = 0.375, pixel 100 becomes 99.625.
  px -= k;
  py -= k;
  const float cx = std::cos(ax * kDegreesToRadians), sx = std::sin(ax * kDegreesToRadians);
  const float cy = std::cos(ay * kDegreesToRadians), sy = std::sin(ay * kDegreesToRadians);
  const float cz = std::cos(az * kDegreesToRadians), sz = std::sin(az * kDegreesToRadians);

  Vector3 t = {0, 0, 0};
  if (az != 0) {
    // For 90 degrees about (100, 50) the shift is (50, 150) in pixels, about (50, -150) in the
    // world. The pivot's world point (100, -50) rotates to (50, 100), and the shift brings it
    // back.
    t = ScreenToWorldPoint(camera, px - cz * px - sz * py, py - cz * py + sz * px, 0);
  }
  if (ax != 0) {
    const Vector3 v = ScreenToWorldPoint(camera, 0, py - (sx * pz + cx * py), sx * py - cx * pz);
    // The x rotation follows the z rotation, so the earlier shift must be rotated too before the
    // new one is added. The braces read the old t for all three components before assigning.
    t = {t.x + v.x, cx * t.y - sx * t.z + v.y, sx * t.y + cx * t.z + v.z};
  }
  if (ay != 0) {
    const Vector3 v = ScreenToWorldPoint(camera, px - (cy * px - sy * pz), 0, sy * px + cy * pz);
    t = {cy * t.x + sy * t.z + v.x, t.y + v.y, -sy * t.x + cy * t.z + v.z};
  }

  *out = Matrix{{{cz * cy + sz * sx * sy, sz * cx, -cz * sy + sz * sx * cy, 0,  //
                  -sz * cy + cz * sx * sy, cz * cx, sz * sy + cz * sx * cy, 0,  //
                  cx * sy, -sx, cx * cy, 0,  //
                  t.x, t.y, t.z, 1}}};
  return 0;
}

// Only _41 changes sign, because the view's translation row is (-W/2, H/2, eye distance): 800×600
// gives (400, 300, 724.26).
int GetEyePosition(const Camera& camera, Vector3* out) {
  if (!out) {
    return -1;
  }
  *out = {-camera.view._41, camera.view._42, camera.view._43};
  return 0;
}
