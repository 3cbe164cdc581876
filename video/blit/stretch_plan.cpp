/*
 * Turns sizes, a fixed point and two factors into a routine choice and a clipped destination
 * rectangle, without touching pixels. The plan starts as "draw nothing, result 0", and each early
 * return leaves with what has been filled in so far.
 */
#include "video/blit/stretch_plan.h"

#include <algorithm>

StretchPlan PlanStretch(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                        int32_t destinationHeight, int32_t x, int32_t y, float scaleX, float scaleY) {
  StretchPlan plan{0, StretchKind::kNothing, 0, 0, 0, 0, 0, 0};
  if (scaleY <= -1.0f) {
    scaleY = scaleX;
  }
  if (scaleX <= 0.0f || scaleY <= 0.0f || sourceWidth <= 0 || sourceHeight <= 0 ||
      destinationWidth <= 0 || destinationHeight <= 0) {
    return plan;
  }
  // Only factors of exactly 1 copy, and the fixed point then has no influence, even when negative.
  if (scaleX == 1.0f && scaleY == 1.0f) {
    plan.kind = StretchKind::kCopy;
    plan.width = std::min(sourceWidth, destinationWidth);
    plan.height = std::min(sourceHeight, destinationHeight);
    return plan;
  }
  const bool enlarging = scaleX >= 1.0f && scaleY >= 1.0f;
  const bool reducing = scaleX <= 1.0f && scaleY <= 1.0f;
  if ((!enlarging && !reducing) || x < 0 || y < 0) {
    plan.result = -1;
    return plan;
  }
  plan.zoomedWidth = int32_t(float(sourceWidth) * scaleX);
  plan.zoomedHeight = int32_t(float(sourceHeight) * scaleY);
  // Where the fixed point lands in the zoomed image. Enlarging 100 columns twofold about x = 10
  // gives 200 - 20 + 10 = 190 visible columns.
  const int32_t shownX = int32_t(float(x) * scaleX);
  const int32_t shownY = int32_t(float(y) * scaleY);
  if (enlarging) {
    plan.width = std::min(plan.zoomedWidth - shownX + x, destinationWidth);
    plan.height = std::min(plan.zoomedHeight - shownY + y, destinationHeight);
  } else {
    // Halving about x = 10 starts the image at 10 - 5 = 5, so the fixed point stays put.
    plan.left = x - shownX;
    plan.top = y - shownY;
    plan.width = std::min({plan.zoomedWidth, destinationWidth, destinationWidth - plan.left});
    plan.height = std::min({plan.zoomedHeight, destinationHeight, destinationHeight - plan.top});
  }
  // Truncation can bring a zoomed size to 0, which draws nothing but is no error.
  if (plan.width > 0 && plan.height > 0 && plan.zoomedWidth > 0 && plan.zoomedHeight > 0) {
    plan.kind = enlarging ? StretchKind::kEnlarge : StretchKind::kReduce;
  } else {
    plan.width = plan.height = 0;
  }
  return plan;
}
