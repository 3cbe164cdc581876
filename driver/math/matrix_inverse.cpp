#include "driver/math/matrix_inverse.h"

bool InvertMatrix(DoubleMatrix* m) {
  // lu holds L below the diagonal (unit diagonal implied) and U on and above.
  double lu[4][4];
  for (int k = 0; k < 4; ++k) {
    for (int j = k; j < 4; ++j) {
      double sum = m->m[k][j];
      for (int s = 0; s < k; ++s) {
        sum -= lu[k][s] * lu[s][j];
      }
      lu[k][j] = sum;
    }
    if (lu[k][k] == 0) {
      return false;
    }
    for (int i = k + 1; i < 4; ++i) {
      double sum = m->m[i][k];
      for (int s = 0; s < k; ++s) {
        sum -= lu[i][s] * lu[s][k];
      }
      lu[i][k] = sum / lu[k][k];
    }
  }
  // Column j of the inverse solves L U x = e_j.
  double inverse[4][4];
  for (int j = 0; j < 4; ++j) {
    double y[4];
    for (int i = 0; i < 4; ++i) {
      double sum = i == j ? 1.0 : 0.0;
      for (int s = 0; s < i; ++s) {
        sum -= lu[i][s] * y[s];
      }
      y[i] = sum;
    }
    for (int i = 3; i >= 0; --i) {
      double sum = y[i];
      for (int s = i + 1; s < 4; ++s) {
        sum -= lu[i][s] * inverse[s][j];
      }
      inverse[i][j] = sum / lu[i][i];
    }
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      m->m[i][j] = inverse[i][j];
    }
  }
  return true;
}
