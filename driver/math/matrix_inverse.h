#pragma once
// A 4×4 matrix in double precision, for the screen matrix whose inverse feeds
// ScreenToWorld (that formula cancels about three decimal digits). Aligned to
// 4 bytes like the float members around it, so that the graphics device,
// which sits at root +0x004, can hold it.
#pragma pack(push, 4)
struct DoubleMatrix {
  double m[4][4];
};
#pragma pack(pop)
static_assert(sizeof(DoubleMatrix) == 128 && alignof(DoubleMatrix) == 4);

// Inverts m in place by LU decomposition without pivoting (Doolittle). A zero
// pivot leaves m unchanged and answers false.
bool InvertMatrix(DoubleMatrix* m);
