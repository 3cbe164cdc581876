// The cross draw's strips: the steps a frame takes and the area copied after
// a number of steps.
#include "game/system/cross_draw_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

TEST(CrossDrawSteps, StepsPerFrameDivideBothSidesOrRoundDownToFourAndNeverZero) {
  // 10 divides both 800 and 600 and stays. 6 divides 600 but not 800, so it drops to 4, the next
  // multiple of four below. 3 would drop to 0 and becomes 1, as do zero and negative requests.
  const struct {
    int32_t width, height, requested, expected;
  } cases[] = {
      {800, 600, 4, 4},   {800, 600, 8, 8},   {800, 600, 10, 10}, {800, 600, 6, 4},
      {800, 600, 16, 16}, {800, 600, 7, 4},   {800, 600, 3, 1},   {800, 600, 0, 1},
      {800, 600, -8, 1},  {802, 600, 2, 2},   {10, 6, 9, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CrossDrawStepsPerFrame(c.width, c.height, c.requested), c.expected)
        << c.width << "x" << c.height << " " << c.requested;
  }
}

// Marks in a WIDTH x HEIGHT grid what the first STEPS steps copy.
std::vector<int> Copied(int32_t width, int32_t height, int32_t steps) {
  std::vector<int> grid(size_t(width * height), 0);
  for (int32_t step = 0; step < steps; ++step) {
    for (const PixelRect& strip : CrossDrawStrips(width, height, step)) {
      for (int32_t y = strip.y; y < strip.y + strip.height; ++y) {
        for (int32_t x = strip.x; x < strip.x + strip.width; ++x) {
          EXPECT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << x << "," << y;
          // EXPECT_TRUE reports a pixel outside the grid but does not stop the test, so the same
          // condition guards the write.
          if (x >= 0 && y >= 0 && x < width && y < height) grid[size_t(y * width + x)] = 1;
        }
      }
    }
  }
  return grid;
}

TEST(CrossDrawSteps, StripsCloseInFromAllFourEdges) {
  const int32_t width = 10, height = 6;
  const std::vector<int> afterTwo = Copied(width, height, 2);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Two steps on 10 x 6 leave x 2 to 7 and y 2 to 3 uncopied.
      const bool edge = x < 2 || x >= width - 2 || y < 2 || y >= height - 2;
      EXPECT_EQ(afterTwo[size_t(y * width + x)], edge ? 1 : 0) << x << "," << y;
    }
  }
}

TEST(CrossDrawSteps, TheLastStepLeavesNothingUncopied) {
  for (const auto& [width, height] : {std::pair{10, 6}, std::pair{4, 12}, std::pair{2, 2}, std::pair{8, 8}}) {
    // The count is checked from both sides: one step fewer must leave a gap and the full count
    // none. For 10 x 6 it is 3, half the shorter side: after 2 steps a core of 6 x 2 remains, and
    // the third covers it. For 2 x 2 the first grid is made with no steps at all.
    const int32_t steps = CrossDrawStepCount(width, height);
    const std::vector<int> before = Copied(width, height, steps - 1);
    const std::vector<int> after = Copied(width, height, steps);
    EXPECT_NE(std::count(before.begin(), before.end(), 0), 0) << width << "x" << height;
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), 0) << width << "x" << height;
  }
  EXPECT_EQ(CrossDrawStepCount(0, 600), 0);
}

}  // namespace
