/*
 * Works out a cross draw's steps and the strips each step copies.
 */
#include "game/system/cross_draw_steps.h"

#include <algorithm>

int32_t CrossDrawStepsPerFrame(int32_t width, int32_t height, int32_t requested) {
  int32_t steps = std::max(requested, int32_t(1));
  // For 420 by 106, a request of 6 becomes 4; 3 becomes 0, which is raised to 1.
  if (width % steps != 0 || height % steps != 0) steps &= ~int32_t(3);
  return std::max(steps, int32_t(1));
}

int32_t CrossDrawStepCount(int32_t width, int32_t height) {
  return std::max(std::min(width, height) / 2, int32_t(0));
}

std::array<PixelRect, 4> CrossDrawStrips(int32_t width, int32_t height, int32_t step) {
  return {PixelRect{step, 0, 1, height}, PixelRect{width - 1 - step, 0, 1, height}, PixelRect{0, step, width, 1},
          PixelRect{0, height - 1 - step, width, 1}};
}
