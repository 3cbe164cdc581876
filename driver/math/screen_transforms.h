#pragma once
// The graphics device's screen-space slots (13-19 and 32): conversions
// between screen pixels and the world of the fixed camera, and the world
// matrices that the video device builds from pixels, degrees and percent.
// Results are the slots' own: 0, or -1 for a null pointer.
#include "driver/math/camera.h"
#include "driver/math/matrix_types.h"

// Screen point (pixels) to the world point on the plane z = 0 under it; the
// input z is only scaled (by about 0.9997).
int ScreenToWorld(const Camera& camera, Vector3* point);

// World point to whole screen pixels (truncated, stored as floats), z = 0.
int WorldToScreen(const Camera& camera, Vector3* point);

int MatrixIdentity(Matrix* out);

// out = I × a × b × c, skipping null ones; out may be one of them.
int MatrixCombine(Matrix* out, const Matrix* a, const Matrix* b, const Matrix* c);

// Identity moved to the world point of the screen point (x, y, z).
int MatrixTranslation(const Camera& camera, Matrix* out, float x, float y, float z);

// Rotation by the angles (degrees) about the screen pivot (px, py, pz); k is
// the half-texel offset (HalfTexelOffset).
int MatrixRotation(const Camera& camera, float k, Matrix* out, float px, float py, float pz,
                   float ax, float ay, float az);

// Scaling by percent about the screen point (x, y); z stays unscaled.
int MatrixScaling(const Camera& camera, Matrix* out, float x, float y, float z, float percent);

// (W/2, H/2, eye distance) for the camera of a W × H client area.
int GetEyePosition(const Camera& camera, Vector3* out);
