#pragma once
// The strip arithmetic of the cross draw: each step copies the next column
// in from the left and from the right edge and the next row in from the top
// and from the bottom edge, so the copied area closes in on the middle.
#include <array>
#include <cstdint>

#include "game/system/pixel_operations.h"

// Steps done between two frames. A count that does not divide both sides
// is rounded down to a multiple of 4, and never below 1 (0 would never end).
int32_t CrossDrawStepsPerFrame(int32_t width, int32_t height, int32_t requested);

// Steps until the columns or the rows meet; by then every pixel is copied.
int32_t CrossDrawStepCount(int32_t width, int32_t height);

// The four one-pixel strips step STEP copies, relative to the rectangle.
std::array<PixelRect, 4> CrossDrawStrips(int32_t width, int32_t height, int32_t step);
