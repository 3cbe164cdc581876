// The final grade's table, the ending kinds, the heroine of the last ending
// flag, and how the cards and icons step frame by frame.
#include "game/screens/final_grade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FinalGrade, HeartsStarsAndCardsFollowTheTable) {
  struct Case {
    int32_t heartRows, shopResult, counter;
    FinalGrade grade;
  };
  const Case cases[] = {
      {0, 399, 4, {1, 1, 1}},   // no heart earned still shows one
      {1, 0, 5, {1, 2, 1}},     {2, 0, 7, {2, 2, 1}},   {3, 0, 7, {3, 2, 4}},  {4, 400, 0, {5, 1, 7}},
      {3, 0, 8, {3, 3, 5}},     {1, 400, 10, {2, 3, 2}}, {4, 0, 14, {4, 4, 5}},
      {4, 400, 11, {5, 4, 8}},  {0, 0, 15, {1, 5, 3}},  {2, 400, 99, {3, 5, 6}},
      {4, 400, 15, {5, 5, 9}},  // all nine cards
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GradeFor(c.heartRows, c.shopResult, c.counter), c.grade)
        << c.heartRows << "/" << c.shopResult << "/" << c.counter;
  }
}

TEST(FinalGrade, AStaffRowEarnsAHeartAbove240) {
  const int32_t at[3] = {80, 80, 80}, above[3] = {80, 80, 81}, huge[3] = {0x7fffffff, 0x7fffffff, 1};
  EXPECT_FALSE(StaffRowEarnsHeart(at));
  EXPECT_TRUE(StaffRowEarnsHeart(above));
  EXPECT_TRUE(StaffRowEarnsHeart(huge));  // summed without wrapping
}

TEST(FinalGrade, EndingKindsAndTheLastHeroine) {
  EXPECT_FALSE(EndingRunsCredits(0));
  EXPECT_FALSE(EndingShowsLogos(0));
  EXPECT_FALSE(EndingRunsCredits(2));
  EXPECT_TRUE(EndingShowsLogos(2));
  EXPECT_TRUE(EndingRunsCredits(1));
  EXPECT_TRUE(EndingShowsLogos(1));

  int32_t flags[kEndingHeroines] = {};
  EXPECT_EQ(LastHeroineOf(flags, 4), 4);  // no flag keeps the last ending
  flags[118 - kFirstEndingFlag] = 1;
  flags[121 - kFirstEndingFlag] = 1;
  EXPECT_EQ(LastHeroineOf(flags, 0), 6);  // the last set flag wins
}

TEST(FinalGrade, CardsStandInTheirGridAndWaitTheirDelay) {
  EXPECT_EQ(GradeCardAt(0).x, 16);
  EXPECT_EQ(GradeCardAt(0).y, 372);
  EXPECT_EQ(GradeCardAt(4).x, 416);
  EXPECT_EQ(GradeCardAt(4).y, 222);
  EXPECT_EQ(GradeCardAt(8).x, 216);
  EXPECT_EQ(GradeCardAt(8).y, 222);
  EXPECT_EQ(GradeCardsToReveal(9), 8);
  EXPECT_EQ(GradeCardsToReveal(5), 5);
}

// A card waits until its count reaches 45, turns back -> face -> back ->
// face, the first edge after 32 steps of 2.9 degrees, the last half-turn at
// 1.9 degrees, and stops face up at 0.
TEST(FinalGrade, ACardTurnsOverThreeTimesAndStopsFaceUp) {
  for (int32_t k : {0, 5, 2}) {
    GradeCardTurn card;
    StartGradeCard(&card, k);
    const int32_t wait = kGradeCardTurnFrom - GradeCardAt(k).startFrames;
    std::vector<int32_t> changes;
    std::vector<bool> sides;
    int32_t frame = 0;
    while (!card.Faceup() && frame < 1000) {
      ++frame;
      if (StepGradeCard(&card)) {
        changes.push_back(frame);
        sides.push_back(card.FaceShown());
      }
    }
    ASSERT_TRUE(card.Faceup()) << k;
    EXPECT_EQ(sides, (std::vector<bool>{true, false, true})) << k;
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], wait + 32) << k;
    // From 270 on at 1.9 a frame: slower than the 31 frames at 2.9.
    EXPECT_GE(frame - changes[2], 40) << k;
    EXPECT_EQ(card.angle, 0.0f);
    EXPECT_FALSE(StepGradeCard(&card));  // it stays
  }
}

TEST(FinalGrade, TheNineCardsTurnOnceMoreToTheirGoldFaces) {
  GoldTurn turn;
  std::vector<bool> gold;
  int32_t frames = 0;
  while (!turn.done && frames < 1000) {
    ++frames;
    if (StepGoldTurn(&turn)) gold.push_back(turn.gold);
  }
  ASSERT_TRUE(turn.done);
  EXPECT_EQ(gold, (std::vector<bool>{false, true}));  // back, then gold
  EXPECT_LT(turn.angle, 90.0f);
  // Two turns at 1.9 a frame, each skipping the 180 of its jump.
  EXPECT_GE(frames, 185);
  EXPECT_LE(frames, 195);
}

TEST(FinalGrade, IconsDrawFourFramesEachUntilBothRowsAreFull) {
  struct Case {
    FinalGrade grade;
    int32_t draws;
  };
  for (const Case& c : {Case{{1, 1, 1}, 4}, Case{{3, 5, 6}, 20}, Case{{5, 2, 7}, 20}}) {
    GradeIcons icons;
    int32_t draws = 0;
    while (GradeIconDue(icons, c.grade) && draws < 100) {
      EXPECT_EQ(icons.frame, draws % kGradeIconFrames);
      ++draws;
      AdvanceGradeIcon(&icons);
    }
    EXPECT_EQ(draws, c.draws);
  }
}

}  // namespace
