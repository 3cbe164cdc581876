#pragma once
// The arithmetic of layer placement: how the setters turn a request into the
// stored position, scale and rotation, the perspective correction of turns
// about the X and Y axes, and the screen placement a layer derives from its
// own values and its parent's.
#include <cstdint>

struct Vec3f {
  float x, y, z;
};

// Positions keep whole pixels in x and y (truncated toward zero), z as given.
Vec3f TruncatedPosition(float x, float y, float z);

// A scale percentage other than exactly 100 gains 0.5 before it becomes a factor.
float ScaleFactorFromPercent(float percent);

struct ScaleRequest {
  bool refused;          // a negative x percentage
  Vec3f pivot;           // (0, 0, 0) when both factors are exactly 1
  float factorX, factorY;
};
// A negative y percentage takes the x factor.
ScaleRequest ScaleFromPercent(float pivotX, float pivotY, float pivotZ, float percentX,
                              float percentY);

// Angles of 360 or more lose whole turns; negative angles stay as given.
float ReducedAngle(float degrees);

// The angle in degrees between (x, y) and the x axis.
float AngleFromVector(float x, float y);

struct RotationRequest {
  Vec3f pivot;   // truncated x and y; (0, 0, 0) when every angle is 0
  Vec3f angles;  // reduced
};
RotationRequest NormalisedRotation(Vec3f pivot, Vec3f angles);

// Maps a requested 0, 90 and 180 degrees about X (or Y) to 0, the angle at
// which the line of sight from the eye meets the pivot, and 180, so that a
// quarter turn shows the layer edge-on from the eye.
float PerspectiveAngle(float requested, float lineOfSight);

// The angles in use for a request at a layer position, seen from the eye.
Vec3f AnglesInUse(const RotationRequest& request, Vec3f position, Vec3f eye);

// What a layer hands its children: its screen origin and effective factors.
struct Placement {
  float originX, originY;     // the screen origin
  float rotationX, rotationY;  // the screen point the layer turns about
  float factorX, factorY;     // effective scale factors
};

struct OwnTransform {
  Vec3f position;
  Vec3f rotationPivot;  // in use
  Vec3f scalePivot;
  float factorX, factorY;
};

// Without a parent the position is the screen origin; with one it is taken
// in the parent's scaled frame from the parent's origin.
Placement PlaceLayer(const OwnTransform& own, const Placement* parent);

// Filtering is due when the world matrix's diagonal scales anything.
bool DiagonalScales(float m00, float m11, float m22);

// Setter colours are 0x00BBGGRR; stored components are byte / 255.
struct Rgbf {
  float red, green, blue;
};
Rgbf ColourFromBgr(uint32_t colour);
float AlphaFromByte(int32_t alpha);     // clamped to 0..255
float ToneWeight(int32_t ratio);        // clamped to 0..100, as a fraction
