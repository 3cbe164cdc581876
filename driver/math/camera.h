#pragma once
// The graphics device's fixed camera: one world unit is one screen pixel on
// the plane z = 0, screen x to the right is world x, screen y downward is
// world −y.
#include <cstdint>

#include "driver/math/matrix_inverse.h"
#include "driver/math/matrix_types.h"

// The viewport as the device reports it.
struct ScreenViewport {
  uint32_t x, y, width, height;
};

// The camera members of the graphics device. The inverse screen matrix and
// the far depth are kept in double: ScreenToWorld subtracts nearly equal
// values scaled by the eye distance, which in float would put its results up
// to 0.03 pixel off. Aligned to 4 bytes (see DoubleMatrix).
#pragma pack(push, 4)
struct Camera {
  Matrix viewProjection;  // the vertex shader's c0-c3
  Matrix view;
  Matrix projection;
  DoubleMatrix inverseScreen;  // inverse of view × projection × viewport matrix
  double farDepth;             // screen depth of the far plane
};
#pragma pack(pop)
static_assert(sizeof(Camera) == 3 * 64 + 128 + 8 && alignof(Camera) == 4);

// Sets the camera up for a client area of width × height pixels (fovy 45
// degrees, eye distance from the height, near 1, far 10000) and the viewport
// read back from the device. False when the screen matrix cannot be inverted
// (an empty viewport); ScreenToWorld is then not usable.
bool SetUpCamera(Camera* camera, int width, int height, const ScreenViewport& viewport);

// Half-texel offset k = 0.5 × back-buffer height / back-buffer width, shared
// by the texture quads and the rotation pivot (0.375 for 800×600).
inline float HalfTexelOffset(int backBufferWidth, int backBufferHeight) {
  return 0.5f * float(backBufferHeight) / float(backBufferWidth);
}
