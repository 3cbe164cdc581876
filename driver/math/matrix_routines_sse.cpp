// The SSE forms: a row of the result is the sum of the rows of the right-hand
// matrix, each scaled by one element of the left-hand row.
#include "driver/kernels/cpu_target.h"
#include "driver/math/matrix_routines.h"

#include <xmmintrin.h>

namespace {

SSE_FORM void MultiplySse(Matrix* out, const Matrix* a, const Matrix* b) {
  const __m128 b0 = _mm_loadu_ps(b->m[0]);
  const __m128 b1 = _mm_loadu_ps(b->m[1]);
  const __m128 b2 = _mm_loadu_ps(b->m[2]);
  const __m128 b3 = _mm_loadu_ps(b->m[3]);
  __m128 rows[4];
  for (int row = 0; row < 4; ++row) {
    const float* r = a->m[row];
    rows[row] = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(_mm_set1_ps(r[0]), b0), _mm_mul_ps(_mm_set1_ps(r[1]), b1)),
        _mm_add_ps(_mm_mul_ps(_mm_set1_ps(r[2]), b2), _mm_mul_ps(_mm_set1_ps(r[3]), b3)));
  }
  for (int row = 0; row < 4; ++row) {
    _mm_storeu_ps(out->m[row], rows[row]);
  }
}

SSE_FORM void TransformPointSse(Vector4* out, const Vector3* p, const Matrix* m) {
  const __m128 sum = _mm_add_ps(
      _mm_add_ps(_mm_mul_ps(_mm_set1_ps(p->x), _mm_loadu_ps(m->m[0])),
                 _mm_mul_ps(_mm_set1_ps(p->y), _mm_loadu_ps(m->m[1]))),
      _mm_add_ps(_mm_mul_ps(_mm_set1_ps(p->z), _mm_loadu_ps(m->m[2])), _mm_loadu_ps(m->m[3])));
  _mm_storeu_ps(&out->x, sum);
}

// A 3-vector is 12 bytes: load and store it without touching a fourth float.
SSE_FORM void ComponentProductSse(Vector3* out, const Vector3* a, const Vector3* b) {
  const __m128 product =
      _mm_mul_ps(_mm_setr_ps(a->x, a->y, a->z, 0), _mm_setr_ps(b->x, b->y, b->z, 0));
  _mm_storel_pi(reinterpret_cast<__m64*>(&out->x), product);
  _mm_store_ss(&out->z, _mm_movehl_ps(product, product));
}

}  // namespace

constinit const MatrixRoutines kSseMatrixRoutines = {MultiplySse, TransformPointSse,
                                                     ComponentProductSse};
