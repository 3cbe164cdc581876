// The configuration screen's slider arithmetic.
#include "game/screens/config_sliders.h"

#include <gtest/gtest.h>

namespace {

// Each slider holds the value at its ends however far the mouse goes. The music rows fit 1 + (x -
// 185) / 5 rounded down: 189 gives 1, 190 gives 2 and 335 gives 31. Density starts at 0 and moves
// one step a pixel, so 600 gives 600 - 492 = 108.
TEST(ConfigSliders, DraggedKnobsReachEveryEndAndNoFurther) {
  struct Case {
    int slider;
    int32_t mouseX;
    int32_t value;
  };
  const Case cases[] = {
      {kMusicSlider, 0, 1},          {kMusicSlider, 189, 1},        {kMusicSlider, 190, 2},
      {kMusicSlider, 335, 31},       {kMusicSlider, 799, 31},       {kAmbientSlider, 260, 16},
      {kEffectsSlider, 0, 1},        {kEffectsSlider, 187, 1},      {kEffectsSlider, 188, 2},
      {kEffectsSlider, 799, 61},     {kVoiceSlider, 335, 61},       {kAnimationSpeedSlider, 593, 0},
      {kAnimationSpeedSlider, 594, 1}, {kAnimationSpeedSlider, 643, 1}, {kAnimationSpeedSlider, 644, 2},
      {kAnimationSpeedSlider, 693, 2}, {kAnimationSpeedSlider, 694, 3}, {kAnimationSpeedSlider, 799, 3},
      {kDensitySlider, 0, 0},        {kDensitySlider, 600, 108},    {kDensitySlider, 799, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SliderValueAtMouse(c.slider, c.mouseX), c.value) << c.slider << " at " << c.mouseX;
  }

  EXPECT_EQ(SliderKnobPlace(kMusicSlider, 31).x, 330);
  EXPECT_EQ(SliderKnobPlace(kMusicSlider, 1).y, 128);
  EXPECT_EQ(SliderKnobPlace(kEffectsSlider, 61).x, 330);
  // Effects and voice spread 60 steps over 150 pixels from 180, so value 2 falls at 182.5 and is
  // cut to 182.
  EXPECT_EQ(SliderKnobPlace(kVoiceSlider, 2).x, 182);
  EXPECT_EQ(SliderKnobPlace(kVoiceSlider, 2).y, 344);
  EXPECT_EQ(SliderKnobPlace(kAnimationSpeedSlider, 3).x, 714);
  EXPECT_EQ(SliderKnobPlace(kDensitySlider, 200).x, 687);
  EXPECT_EQ(SliderKnobPlace(kDensitySlider, 200).y, 368);
}

// Knob positions 0 to 200 stand for densities 0 to 255, rounded down: 196 * 255 / 200 is 249.9 and
// gives 249.
TEST(ConfigSliders, DensityFollowsTheKnobAndArrowsStayOnTheTrack) {
  EXPECT_EQ(DensityOfKnob(200), 255);
  EXPECT_EQ(DensityOfKnob(196), 249);
  EXPECT_EQ(DensityOfKnob(0), 0);
  // The way back picks the lowest position whose density is at least the one asked for. Density
  // 250 has no position of its own: 196 gives 249, so 197 is taken, which gives 251.
  for (int32_t density = 0; density <= 255; ++density) {
    const int32_t p = KnobOfDensity(density);
    ASSERT_GE(DensityOfKnob(p), density) << density;
    ASSERT_TRUE(p == 0 || DensityOfKnob(p - 1) < density) << density;
  }

  struct Case {
    int32_t p;
    int direction;
    int32_t click, held;
  };
  const Case cases[] = {
      {200, -1, 196, 198}, {3, -1, 0, 1}, {1, -1, 0, 0}, {0, -1, 0, 0},
      {197, 1, 200, 199},  {199, 1, 200, 200}, {200, 1, 200, 200}, {100, 1, 104, 102},
  };
  // A click moves the knob by 4 and holding by 2, both stopped at 0 and 200: from 197 a click ends
  // at 200, while holding reaches 199.
  for (const Case& c : cases) {
    EXPECT_EQ(DensityArrowClick(c.p, c.direction), c.click) << c.p << " " << c.direction;
    EXPECT_EQ(DensityArrowHeld(c.p, c.direction), c.held) << c.p << " " << c.direction;
  }
  EXPECT_EQ(DensityOfKnob(DensityArrowClick(KnobOfDensity(255), -1)), 249);
  EXPECT_EQ(DensityOfKnob(DensityArrowClick(3, -1)), 0);
}

}  // namespace
