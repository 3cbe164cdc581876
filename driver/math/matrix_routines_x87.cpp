// The x87 forms: each computes into a temporary and copies the result out.
#include "driver/kernels/cpu_target.h"
#include "driver/math/matrix_routines.h"

namespace {

// The product stays in a temporary until it is complete, because a->m[row][0] is still needed for
// columns 1 to 3 and b's rows for every later row; out may therefore be a or b.
X87_FORM void MultiplyX87(Matrix* out, const Matrix* a, const Matrix* b) {
  float result[4][4];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      result[row][column] = a->m[row][0] * b->m[0][column] + a->m[row][1] * b->m[1][column] +
                            a->m[row][2] * b->m[2][column] + a->m[row][3] * b->m[3][column];
    }
  }
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      out->m[row][column] = result[row][column];
    }
  }
}

// The point's implied w of 1 adds the fourth row unscaled, and nothing is divided by w: (1, 2, 3)
// through an identity moved by (5, 7, 0) gives (6, 9, 3, 1).
X87_FORM void TransformPointX87(Vector4* out, const Vector3* p, const Matrix* m) {
  const float x = p->x, y = p->y, z = p->z;
  float result[4];
  for (int column = 0; column < 4; ++column) {
    result[column] = x * m->m[0][column] + y * m->m[1][column] + z * m->m[2][column] +
                     m->m[3][column];
  }
  out->x = result[0];
  out->y = result[1];
  out->z = result[2];
  out->w = result[3];
}

// All three products exist before the first store, so out may be a or b.
X87_FORM void ComponentProductX87(Vector3* out, const Vector3* a, const Vector3* b) {
  const float x = a->x * b->x, y = a->y * b->y, z = a->z * b->z;
  out->x = x;
  out->y = y;
  out->z = z;
}

}  // namespace

// Constant-initialised as well, so SelectMatrixRoutines can copy it even while static objects are
// being constructed.
constinit const MatrixRoutines kX87MatrixRoutines = {MultiplyX87, TransformPointX87,
                                                     ComponentProductX87};

// Constant-initialised, so the slots hold the x87 forms before any
// constructor runs.
constinit MatrixRoutines g_matrixRoutines = {MultiplyX87, TransformPointX87, ComponentProductX87};
