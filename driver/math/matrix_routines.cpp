/*
 * Replaces all three slots together, so the two forms never mix.
 */
#include "driver/math/matrix_routines.h"

void SelectMatrixRoutines(bool sse) {
  g_matrixRoutines = sse ? kSseMatrixRoutines : kX87MatrixRoutines;
}
