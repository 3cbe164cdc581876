// The sound channels' pure rules: volume steps, fade steps, command 27's
// names and the descending sort.
#include "game/scenario/sound_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/screens/game_records.h"

namespace {

// Checks the sound rules as plain functions, with no scene, audio device or clock. Most tests run
// a table of inputs through one function and compare the results, naming the failing row in the
// message. Channels count from 1 to 5, and the fade test plays the caller's part by raising the
// step number until the rule says the fade ends.
TEST(SoundRules, VolumeStepsStayInsideEachChannelsRange) {
  const struct {
    // Step 1 raises, 2 lowers and 0 leaves v alone. A fall below zero lands on 1, as 20 - 24 or 5
    // - 8 does, but an exact 8 - 8 stays 0.
    int32_t n, v, step, expected;
  } cases[] = {
      {2, 50, 1, 61}, {5, 30, 1, 54}, {5, 50, 2, 26}, {2, 20, 2, 1},  // effects step by 24 up to 61
      {1, 28, 1, 31}, {3, 20, 1, 28}, {4, 58, 1, 61}, {4, 40, 1, 48},  // others by 8, music and ambient to 31
      {1, 5, 2, 1},   {3, 8, 2, 0},   {4, 30, 2, 22}, {1, 30, 0, 30},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SteppedVolume(c.n, c.v, c.step), c.expected) << c.n << " " << c.v << " " << c.step;
  }
}

TEST(SoundRules, ChannelFiveSharesTheEffectSettings) {
  ConfigRecord config{};
  config.musicVolume = 11, config.effectsVolume = 22, config.ambientVolume = 33, config.voiceVolume = 44;
  // Effects alone are off, so a 0 at channels 2 and 5 can come from no other switch.
  config.musicOn = 1, config.effectsOn = 0, config.ambientOn = 1, config.voiceOn = 1;
  const int32_t volumes[] = {11, 22, 33, 44, 22};
  const int32_t switches[] = {1, 0, 1, 1, 0};
  for (int32_t n = 1; n <= 5; ++n) {
    EXPECT_EQ(ConfiguredVolume(config, n), volumes[n - 1]) << n;
    EXPECT_EQ(SoundSwitch(config, n), switches[n - 1]) << n;
  }
  // A fade asked for on effects runs on channel 5, the loops; music fades on its own channel.
  EXPECT_EQ(FadedChannel(2), 5);
  EXPECT_EQ(FadedChannel(1), 1);
}

// The volumes each step sets until the step count meets the target.
TEST(SoundRules, FadeStepsReachTheTargetAndEnd) {
  const struct {
    int32_t kind, target;
    std::vector<int32_t> faded, temp;  // per step before the end
  } cases[] = {
      {kFadeIn, 4, {1, 2, 3}, {-1, -1, -1}},
      {kFadeOut, 4, {3, 2, 1}, {-1, -1, -1}},
      {kCrossFade, 3, {2, 1}, {1, 2}},
      {kFadeIn, 0, {}, {}},  // a silent target ends at the first step
      {7, 5, {}, {}},        // no such kind
  };
  for (const auto& c : cases) {
    std::vector<int32_t> faded, temp;
    int32_t s = 1;
    // Steps count from 1. The bound stops a fade that never ends, which then fails the check on s.
    for (; s < 100; ++s) {
      const FadeStepVolumes step = FadeStep(c.kind, s, c.target);
      if (step.ends) break;
      faded.push_back(step.faded);
      // A temp of -1 means the step has no volume for a second layer; in a cross-fade to 3 the
      // pairs 2 and 1, then 1 and 2, add up to the target.
      temp.push_back(step.temp);
    }
    EXPECT_EQ(faded, c.faded) << c.kind << " " << c.target;
    EXPECT_EQ(temp, c.temp) << c.kind << " " << c.target;
    // The ending step is not in the lists: target 4 gives three volumes and ends at step 4.
    EXPECT_EQ(s, int32_t(c.faded.size()) + 1) << c.kind;
  }
}

TEST(SoundRules, IntervalsAndChannelsHaveTheirRanges) {
  EXPECT_EQ(FadeIntervalMs(0), 300u);
  EXPECT_EQ(FadeIntervalMs(1), 150u);
  EXPECT_EQ(FadeIntervalMs(2), 500u);
  const int32_t outside[] = {-1, 3, 100};
  for (int32_t i : outside) EXPECT_FALSE(IsFadeInterval(i)) << i;
  EXPECT_FALSE(IsSoundChannel(0));
  EXPECT_FALSE(IsSoundChannel(6));
  EXPECT_TRUE(IsSoundChannel(5));
}

TEST(SoundRules, CommandNamesStopReplayOrPlay) {
  const struct {
    const char* name;
    SoundFileAction action;
  } cases[] = {
      {"0.mp2", SoundFileAction::kStop},   {"1.wav", SoundFileAction::kStop},
      {"2.mp2", SoundFileAction::kReplay}, {"2.wav", SoundFileAction::kReplay},
      {"3.mp2", SoundFileAction::kPlay},   {"0.mp2x", SoundFileAction::kPlay},
      {"", SoundFileAction::kPlay},        {"BGM01.mp2", SoundFileAction::kPlay},
  };
  // The whole name has to match, so "0.mp2x" and the empty name count as files to play.
  for (const auto& c : cases) EXPECT_EQ(SoundFileActionFor(c.name), c.action) << c.name;
}

TEST(SoundRules, SortIntsOrdersDescending) {
  const std::vector<std::vector<int32_t>> cases = {{3, 1, 2}, {5, 5, -1, 7, 0}, {}, {1}, {1, 2, 3, 4}};
  for (std::vector<int32_t> values : cases) {
    std::vector<int32_t> expected = values;
    // Sorting upwards through reverse iterators leaves the vector in descending order.
    std::sort(expected.rbegin(), expected.rend());
    // The empty case passes a count of 0 with a pointer that may be null, so SortInts must not
    // read through it then.
    SortInts(values.data(), int32_t(values.size()));
    EXPECT_EQ(values, expected);
  }
}

}  // namespace
