// The screen effects' pure rules: layer orders, the quake's motion at 60
// frames a second and the flash's timing.
#include "game/scenario/effect_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "driver/graphics/brightness.h"

namespace {

// The game clock at frame f of 60 a second.
uint32_t ClockAt(int frame) { return uint32_t(frame) * 1000 / 60; }

std::vector<std::pair<int32_t, int32_t>> QuakePath(int32_t kind, int32_t count, int* frames) {
  QuakeMotion motion(kind, count, 0);
  std::vector<std::pair<int32_t, int32_t>> path;
  int frame = 0;
  for (int32_t x = 0, y = 0; frame < 1000 && motion.Step(ClockAt(frame), &x, &y); ++frame) path.push_back({x, y});
  *frames = frame;
  return path;
}

const std::vector<std::pair<int32_t, int32_t>> kPlaces = {{20, -20}, {20, 0},   {20, 20},  {0, 20},
                                                          {-20, 20}, {-20, 0}, {-20, -20}, {0, -20}};

TEST(EffectRules, CircleQuakesWalkTheEightPlacesOncePerTurn) {
  const struct {
    int32_t kind, count;
    std::vector<int> order;  // the place indexes of one turn
  } cases[] = {
      {3, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
      {4, 1, {7, 6, 5, 4, 3, 2, 1, 0}},  // from the last place, inside the table
  };
  for (const auto& c : cases) {
    int frames = 0;
    const auto path = QuakePath(c.kind, c.count, &frames);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int turn = 0; turn < c.count; ++turn)
      for (int place : c.order) expected.push_back(kPlaces[size_t(place)]);
    // 16 ms a place: one frame each at 60 frames a second.
    EXPECT_EQ(path, expected) << c.kind;
  }
}

TEST(EffectRules, SwingQuakesCalmOverTwoFurtherPeriods) {
  int frames = 0;
  const auto path = QuakePath(1, 2, &frames);
  ASSERT_FALSE(path.empty());
  // Vertical only, 32 px for the first two periods, then 24 and 16.
  std::vector<int32_t> peaks(4, 0);
  for (int frame = 0; frame < int(path.size()); ++frame) {
    EXPECT_EQ(path[size_t(frame)].first, 0);
    const size_t period = size_t(ClockAt(frame) / 100);
    if (period < peaks.size()) peaks[period] = std::max(peaks[period], std::abs(path[size_t(frame)].second));
  }
  EXPECT_EQ(peaks, (std::vector<int32_t>{32, 32, 24, 16}));
  EXPECT_GE(ClockAt(frames), 400u);
  EXPECT_LT(ClockAt(frames), 450u);
  // Kind 6 moves diagonally, kind 2 against the offset on x.
  const auto diagonal = QuakePath(6, 1, &frames);
  EXPECT_EQ(diagonal.front(), std::make_pair(-32, -32));
  const auto sideways = QuakePath(2, 1, &frames);
  EXPECT_EQ(sideways.front(), std::make_pair(32, 0));
}

TEST(EffectRules, QuakesOutsideTheKindsOrWithoutCountEndAtOnce) {
  const struct {
    int32_t kind, count;
  } cases[] = {{0, 2}, {7, 2}, {-3, 1}, {1, 0}, {3, -1}, {5, 0}};
  for (const auto& c : cases) {
    int frames = -1;
    EXPECT_TRUE(QuakePath(c.kind, c.count, &frames).empty()) << c.kind << " " << c.count;
    EXPECT_EQ(frames, 0);
  }
}

// A slow flash lights the first 166 ms of each 333 ms period; at brightness
// 170 in white the device turns each pixel p into about 0.3 p + 178.
TEST(EffectRules, SlowWhiteFlashLightsHalfOfEachPeriod) {
  FlashTimer timer(1, 0);
  std::vector<uint32_t> litFrom, litTo;
  bool wasLit = false;
  int frame = 0;
  for (; frame < 200 && timer.Flashes() < 3; ++frame) {
    const bool lit = timer.Brightness() == 170;
    if (lit && !wasLit) litFrom.push_back(ClockAt(frame));
    if (!lit && wasLit) litTo.push_back(ClockAt(frame));
    wasLit = lit;
    if (lit) {
      const std::array<float, 4> constant = BrightnessConstant(timer.Brightness(), DeviceColour(0xFFFFFF));
      for (int p : {0, 100, 255}) {
        EXPECT_NEAR(p * constant[3] + constant[0] * 255, 0.3 * p + 178, 1.0) << p;
      }
    } else {
      EXPECT_EQ(timer.Brightness(), 100);
    }
    timer.Step(ClockAt(frame));
  }
  ASSERT_EQ(litFrom.size(), 3u);
  ASSERT_GE(litTo.size(), 2u);
  for (size_t i = 0; i < litTo.size(); ++i) {
    EXPECT_NEAR(double(litTo[i] - litFrom[i]), 166, 20) << i;
    // A period restarts on the first frame past its end.
    if (i > 0) {
      EXPECT_NEAR(double(litFrom[i] - litFrom[i - 1]), 333, 40) << i;
    }
  }
  EXPECT_GE(ClockAt(frame), 850u);
  EXPECT_LE(ClockAt(frame), 1000u);
}

TEST(EffectRules, LayerOrdersAndColours) {
  EXPECT_EQ(EffectLayerOrder(0, 0), 1110001);
  EXPECT_EQ(EffectLayerOrder(-1, 0), 1110001);
  EXPECT_EQ(EffectLayerOrder(-1, 1), 40001);
  EXPECT_EQ(EffectLayerOrder(0xFFFFFF, 1), 10001);
  const int32_t orders[] = {10003, 200001, 901, 600001, 500001, 3000001};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(TempLayerOrder(i), orders[i]);
  EXPECT_FALSE(IsTempLayerIndex(6));
  EXPECT_FALSE(IsTempLayerIndex(-1));
  EXPECT_EQ(DeviceColour(0x123456), 0x563412u);
}

}  // namespace
