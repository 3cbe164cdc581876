#include "extend/mask/mask_transition.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(MaskTransition, PatternNamesGainTheExtensionOnlyWithoutADotAfterTheFirstCharacter) {
  EXPECT_EQ(MaskPatternName("wipe01"), "wipe01.acd");
  EXPECT_EQ(MaskPatternName("wipe01.ACD"), "wipe01.ACD");
  EXPECT_EQ(MaskPatternName("rule.d\\wipe"), "rule.d\\wipe");  // a dot in a folder counts
  EXPECT_EQ(MaskPatternName(".hidden"), ".hidden.acd");
  EXPECT_EQ(MaskPatternName(std::string(251, 'a').c_str()), std::string(251, 'a') + ".acd");
  EXPECT_EQ(MaskPatternName(std::string(252, 'a').c_str()), "");
}

TEST(MaskTransition, StepsComeEvery33Milliseconds) {
  EXPECT_EQ(MaskStepsDue(1032, 1000), 0u);
  EXPECT_EQ(MaskStepsDue(1033, 1000), 1u);
  EXPECT_EQ(MaskStepsDue(1100, 1000), 3u);
}

// Appearing over the pattern {0, 85, 170, 255} at the default speed, one step
// per tick: the brightest pixel leads, each moves at most 32, a sum past 255
// lands on 255, and the step after the last pixel arrives ends the transition.
TEST(MaskTransition, AppearingFollowsThePatternAndEndsAtStep26) {
  const std::array<uint8_t, 4> pattern{0, 85, 170, 255};
  struct Row {
    int step;
    std::array<uint8_t, 4> values;
  };
  const Row rows[] = {
      {1, {0, 0, 0, 16}},    {5, {0, 0, 0, 144}},    {6, {0, 0, 11, 176}},
      {9, {0, 0, 102, 255}}, {11, {0, 6, 166, 255}}, {16, {1, 156, 255, 255}},
      {20, {114, 255, 255, 255}}, {25, {255, 255, 255, 255}},
  };
  std::array<uint8_t, 4> values{};  // the appearing start: target XOR 0xFF
  size_t next = 0;
  int endedAt = 0;
  for (int step = 1; step <= 30 && !endedAt; ++step) {
    if (StepMaskValues(pattern.data(), values.data(), 4, step * kMaskDefaultSpeed,
                       kMaskDefaultSpeed, kMaskAppear)) {
      endedAt = step;
    }
    if (next < std::size(rows) && rows[next].step == step) {
      EXPECT_EQ(values, rows[next].values) << "step " << step;
      ++next;
    }
  }
  EXPECT_EQ(next, std::size(rows));
  EXPECT_EQ(endedAt, 26);
}

TEST(MaskTransition, VanishingTakesTheDarkestFirstAndEndsAtZero) {
  const std::array<uint8_t, 3> pattern{0, 128, 255};
  std::array<uint8_t, 3> values{255, 255, 255};
  StepMaskValues(pattern.data(), values.data(), 3, 16, 16, kMaskVanish);
  EXPECT_EQ(values, (std::array<uint8_t, 3>{239, 255, 255}));
  // Three steps at once raise the threshold by 48 but move by at most 32.
  StepMaskValues(pattern.data(), values.data(), 3, 64, 16, kMaskVanish);
  EXPECT_EQ(values[0], 207);
  bool ended = false;
  for (int threshold = 80; threshold < 2000 && !ended; threshold += 16) {
    ended = StepMaskValues(pattern.data(), values.data(), 3, threshold, 16, kMaskVanish);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(values, (std::array<uint8_t, 3>{0, 0, 0}));
}

}  // namespace
