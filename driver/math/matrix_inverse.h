#pragma once
// A 4×4 matrix in double precision, for the screen matrix whose inverse feeds
// ScreenToWorld (that formula cancels about three decimal digits).
struct DoubleMatrix {
  double m[4][4];
};

// Inverts m in place by LU decomposition without pivoting (Doolittle). A zero
// pivot leaves m unchanged and answers false.
bool InvertMatrix(DoubleMatrix* m);
