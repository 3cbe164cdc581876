// Who speaks in the dialogs, and with which voice files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/system/dialog_voices.h"

namespace {

TEST(DialogVoicesTest, TitleSpeakerPrefersTheLastHeroineThenAnUnlockedOneThenTheSecond) {
  bool none[kHeroines] = {};
  // With no heroine unlocked the random number has nothing to choose from and plays no part.
  const DialogSpeaker fallback = TitleSpeaker(0, none, 12345);
  EXPECT_EQ(fallback.heroine, 2);
  EXPECT_STREQ(VoicesOf(fallback).opening, "SY03508B.wav");
  EXPECT_STREQ(VoicesOf(fallback).farewell, "SY03509B.wav");

  bool some[kHeroines] = {};
  some[3] = some[8] = some[13] = true;  // heroines 4, 9, 14
  // The random number modulo the count of unlocked heroines picks among them in order: with three,
  // 0 gives the first, 4 % 3 = 1 the second and 5 % 3 = 2 the third.
  EXPECT_EQ(TitleSpeaker(0, some, 0).heroine, 4);
  EXPECT_EQ(TitleSpeaker(0, some, 4).heroine, 9);
  EXPECT_EQ(TitleSpeaker(0, some, 5).heroine, 14);
  // The last heroine wins even though 7 is not among the unlocked ones.
  EXPECT_EQ(TitleSpeaker(7, some, 5).heroine, 7);
  EXPECT_FALSE(TitleSpeaker(8, some, 0).secondVariant);
}

TEST(DialogVoicesTest, ScenarioSpeakerTakesTheReplayOrTheLargestValue) {
  int32_t values[kHeroines] = {};
  values[7] = 90;  // heroine 8
  // Heroine 11 ties with 8, and the lower number is taken.
  values[10] = 90;
  const DialogSpeaker eighth = ScenarioSpeaker(0, values, false, false);
  EXPECT_EQ(eighth.heroine, 8);
  EXPECT_STREQ(VoicesOf(eighth).opening, "SY01830H.wav");
  EXPECT_STREQ(VoicesOf(eighth).farewell, "SY01832H.wav");
  EXPECT_STREQ(VoicesOf(ScenarioSpeaker(0, values, false, true)).opening, "SY01829H.wav");
  EXPECT_STREQ(VoicesOf(ScenarioSpeaker(8, values, false, false)).question, "SY01833H.wav");
  // A replayed heroine wins over the largest value, though her own value is 0.
  EXPECT_EQ(ScenarioSpeaker(3, values, false, false).heroine, 3);
  int32_t flat[kHeroines] = {};
  EXPECT_EQ(ScenarioSpeaker(0, flat, false, false).heroine, 1);
  // A number outside the heroines falls back to a voice instead of reading past the table.
  EXPECT_STREQ(VoicesOf({99, false}).question, "SY03510B.wav");
}

TEST(DialogVoicesTest, TopHeroineComparesUnsignedAndTakesTheFirstOnTies) {
  struct Case {
    std::vector<std::pair<int, int32_t>> set;  // heroine, value
    int top;
  };
  const Case cases[] = {
      {{}, 1},
      {{{4, 7}, {9, 7}}, 4},
      {{{2, 100}, {15, 101}}, 15},
      {{{3, 500}, {6, -1}}, 6},  // -1 is the largest value unsigned
      {{{1, -2}, {5, -1}}, 5},
  };
  for (const Case& c : cases) {
    int32_t values[kHeroines] = {};
    // Heroines count from 1 and the array from 0. Compared as unsigned, -2 is one less than -1, so
    // in the last case heroine 5 beats heroine 1.
    for (const auto& [heroine, value] : c.set) values[heroine - 1] = value;
    EXPECT_EQ(LargestValueHeroine(values), c.top);
    EXPECT_EQ(ScenarioSpeaker(0, values, true, true).heroine, c.top);
  }
}

}  // namespace
