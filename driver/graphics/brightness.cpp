/*
 * Turns a brightness level and a colour into four floats.
 */
#include "driver/graphics/brightness.h"

#include <algorithm>

std::array<float, 4> BrightnessConstant(int32_t level, uint32_t colour) {
  level = std::clamp(level, 0, 200);
  if (level <= 100) return {0, 0, 0, float(level) / 100};
  // Level 150 with a red byte of 255 gives 0.5 red and 0.5 last.
  const float k = float(level - 100) / 100 / 255;
  return {float(colour & 0xFF) * k, float(colour >> 8 & 0xFF) * k, float(colour >> 16 & 0xFF) * k,
          float(200 - level) / 100};
}
