#pragma once
// The geometry of a zoomed blit: which routine draws, into which destination
// rectangle, for a source zoomed by (scaleX, scaleY) about a fixed point.
#include <cstdint>

enum class StretchKind { kNothing, kCopy, kEnlarge, kReduce };

struct StretchPlan {
  int result;            // 0 or -1; kNothing with 0 draws nothing
  StretchKind kind;
  int32_t left, top, width, height;  // destination rectangle
  int32_t zoomedWidth, zoomedHeight;
};

// A scaleY of -1 or less takes scaleX. Factors of 0 or below draw nothing;
// one factor enlarging and the other reducing is refused. The rectangle is
// clipped to the destination, and a fixed point left of or above the source
// origin is refused, since the zoomed image would start before the source.
StretchPlan PlanStretch(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                        int32_t destinationHeight, int32_t x, int32_t y, float scaleX, float scaleY);
