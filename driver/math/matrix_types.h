#pragma once
// Matrices and vectors of the graphics device, laid out as Direct3D's: 16
// floats row-major (_11 … _44), row-vector convention (p × M, translation in
// the fourth row; A × B applies A first).

struct Matrix {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};
static_assert(sizeof(Matrix) == 64);
static_assert(alignof(Matrix) == 4);

struct Vector3 {
  float x, y, z;
};
static_assert(sizeof(Vector3) == 12);

struct Vector4 {
  float x, y, z, w;
};
static_assert(sizeof(Vector4) == 16);

inline constexpr Matrix kIdentityMatrix = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
