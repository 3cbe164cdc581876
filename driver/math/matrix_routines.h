#pragma once
// The three routine slots through which the driver multiplies matrices and
// transforms points, each with an x87 form and an SSE form. Both forms agree
// up to floating-point rounding, and each output may alias an input.
#include "driver/math/matrix_types.h"

struct MatrixRoutines {
  void (*multiply)(Matrix* out, const Matrix* a, const Matrix* b);        // out = a × b
  void (*transformPoint)(Vector4* out, const Vector3* p, const Matrix* m);  // (p, 1) × m
  void (*componentProduct)(Vector3* out, const Vector3* a, const Vector3* b);
};

extern const MatrixRoutines kX87MatrixRoutines;
extern const MatrixRoutines kSseMatrixRoutines;

// Module-wide slots; the x87 forms until SelectMatrixRoutines installs others.
extern MatrixRoutines g_matrixRoutines;

// The graphics device's constructor installs the SSE forms when CPUID reports
// SSE.
void SelectMatrixRoutines(bool sse);
