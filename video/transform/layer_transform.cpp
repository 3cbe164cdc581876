/*
 * Turns setter requests into stored values, and stored values into a screen placement. Scale and
 * rotation requests are normalised first; AnglesInUse then bends the turns about X and Y to suit
 * the eye, and PlaceLayer combines a layer's own values with its parent's Placement. Nothing is
 * kept between calls, so a parent has to be placed before its children.
 */
#include "video/transform/layer_transform.h"

#include <algorithm>
#include <cmath>

Vec3f TruncatedPosition(float x, float y, float z) {
  return {std::trunc(x), std::trunc(y), z};
}

// The test for 100 is exact, so an unscaled layer gets a factor of precisely 1 and
// ScaleFromPercent can drop its pivot; 50 gives 50.5 / 100 = 0.505.
float ScaleFactorFromPercent(float percent) {
  return percent == 100.0f ? 1.0f : (percent + 0.5f) / 100.0f;
}

ScaleRequest ScaleFromPercent(float pivotX, float pivotY, float pivotZ, float percentX,
                              float percentY) {
  ScaleRequest request{};
  if (percentX < 0.0f) {
    request.refused = true;
    return request;
  }
  request.factorX = ScaleFactorFromPercent(percentX);
  request.factorY = percentY < 0.0f ? request.factorX : ScaleFactorFromPercent(percentY);
  if (request.factorX != 1.0f || request.factorY != 1.0f) {
    request.pivot = {std::trunc(pivotX), std::trunc(pivotY), pivotZ};
  }
  return request;
}

// 725 loses floor(725 / 360) = 2 turns and becomes 5.
float ReducedAngle(float degrees) {
  return degrees >= 360.0f ? degrees - 360.0f * std::floor(degrees / 360.0f) : degrees;
}

// The sign of y is lost, because acos answers 0 to 180: (0, 5) and (0, -5) both give 90.
float AngleFromVector(float x, float y) {
  return std::acos(x / std::sqrt(x * x + y * y)) * 180.0f / 3.1415927f;
}

RotationRequest NormalisedRotation(Vec3f pivot, Vec3f angles) {
  RotationRequest request{{std::trunc(pivot.x), std::trunc(pivot.y), pivot.z},
                          {ReducedAngle(angles.x), ReducedAngle(angles.y), ReducedAngle(angles.z)}};
  // Tested after the reduction, so a full turn of 360 drops the pivot too.
  if (request.angles.x == 0.0f && request.angles.y == 0.0f && request.angles.z == 0.0f) {
    request.pivot = {0.0f, 0.0f, 0.0f};
  }
  return request;
}

// With a line of sight of 60, a request of 45 gives 30 and 135 gives 60 + 120 * 45 / 90 = 120.
// From 180 on the curve repeats 180 higher, so 270 gives 240.
float PerspectiveAngle(float requested, float lineOfSight) {
  const bool backSide = requested >= 180.0f;
  const float a = backSide ? requested - 180.0f : requested;
  float corrected = a <= 90.0f ? a * lineOfSight / 90.0f
                               : lineOfSight + (180.0f - lineOfSight) * (a - 90.0f) / 90.0f;
  return backSide ? corrected + 180.0f : corrected;
}

Vec3f AnglesInUse(const RotationRequest& request, Vec3f position, Vec3f eye) {
  const float vertical = AngleFromVector(eye.y - (position.y + request.pivot.y), eye.z);
  const float horizontal = AngleFromVector(eye.x - (position.x + request.pivot.x), eye.z);
  return {PerspectiveAngle(request.angles.x, vertical),
          PerspectiveAngle(request.angles.y, horizontal), request.angles.z};
}

Placement PlaceLayer(const OwnTransform& own, const Placement* parent) {
  const Vec3f& s = own.scalePivot;
  Placement placement{};
  // The scale pivot stays put on screen: position 10, pivot 100 and factor 0.5 give an origin of
  // 10 + 100 - 50 = 60, and 60 + 100 * 0.5 is again 110.
  if (!parent) {
    placement.originX = own.position.x + s.x - s.x * own.factorX;
    placement.originY = own.position.y + s.y - s.y * own.factorY;
    placement.rotationX = placement.originX + own.rotationPivot.x * own.factorX;
    placement.rotationY = placement.originY + own.rotationPivot.y * own.factorY;
    placement.factorX = own.factorX;
    placement.factorY = own.factorY;
    return placement;
  }
  const float kx = parent->factorX, ky = parent->factorY;
  placement.originX = parent->originX + own.position.x * kx + s.x * kx - s.x * own.factorX;
  placement.originY = parent->originY + own.position.y * ky + s.y * ky - s.y * own.factorY;
  placement.rotationX = placement.originX + own.rotationPivot.x * kx * own.factorX;
  placement.rotationY = placement.originY + own.rotationPivot.y * ky * own.factorY;
  placement.factorX = own.factorX * kx;
  placement.factorY = own.factorY * ky;
  return placement;
}

bool DiagonalScales(float m00, float m11, float m22) {
  return m00 * m00 * m11 * m11 * m22 * m22 != 1.0f;
}

// 0x00FF8000 gives red 0, green 128 / 255 and blue 1.
Rgbf ColourFromBgr(uint32_t colour) {
  return {float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
          float((colour >> 16) & 0xFF) / 255.0f};
}

float AlphaFromByte(int32_t alpha) { return float(std::clamp(alpha, 0, 255)) / 255.0f; }

float ToneWeight(int32_t ratio) { return float(std::clamp(ratio, 0, 100)) / 100.0f; }
