// The graphics device's screen-space slots over the camera set up at
// CreateDevice.
#include "driver/graphics/direct_graphics.h"
#include "driver/math/screen_transforms.h"

namespace {
// These casts rely on Matrix and Vector3 being plain consecutive floats, so a caller's array must
// be long enough for the whole type.
Matrix* AsMatrix(float* m) { return reinterpret_cast<Matrix*>(m); }
const Matrix* AsMatrix(const float* m) { return reinterpret_cast<const Matrix*>(m); }
Vector3* AsVector(float* v) { return reinterpret_cast<Vector3*>(v); }
}  // namespace

// The leading :: selects the free function; without it the name would find this member instead.
// The same holds for the other calls below.
int DirectGraphics::ScreenToWorld(float* point) {
  return ::ScreenToWorld(state_.camera, AsVector(point));
}

int DirectGraphics::WorldToScreen(float* point) {
  return ::WorldToScreen(state_.camera, AsVector(point));
}

int DirectGraphics::MatrixIdentity(float* out) { return ::MatrixIdentity(AsMatrix(out)); }

int DirectGraphics::MatrixCombine(float* out, const float* a, const float* b, const float* c) {
  return ::MatrixCombine(AsMatrix(out), AsMatrix(a), AsMatrix(b), AsMatrix(c));
}

int DirectGraphics::MatrixTranslation(float* out, float x, float y, float z) {
  return ::MatrixTranslation(state_.camera, AsMatrix(out), x, y, z);
}

int DirectGraphics::MatrixRotation(float* out, float px, float py, float pz, float ax, float ay,
                                   float az) {
  // The offset comes from the back buffer's size, which stays 0 until CreateDevice fills in the
  // present parameters, so rotations are meant for after that call.
  const float k = HalfTexelOffset(int(state_.presentParameters.BackBufferWidth),
                                  int(state_.presentParameters.BackBufferHeight));
  return ::MatrixRotation(state_.camera, k, AsMatrix(out), px, py, pz, ax, ay, az);
}

int DirectGraphics::MatrixScaling(float* out, float x, float y, float z, float percent) {
  return ::MatrixScaling(state_.camera, AsMatrix(out), x, y, z, percent);
}

// Reads the camera that CreateDevice set up; before that it is all zeros.
int DirectGraphics::GetEyePosition(float* out) {
  return ::GetEyePosition(state_.camera, AsVector(out));
}
