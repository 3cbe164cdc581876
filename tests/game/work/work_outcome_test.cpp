/*
 * Checks how a score and a draw from 0 to 99 become bad, fair or good. The rule and score pick two
 * limits, and the draw falls below, between or above them; the last test feeds raw generator
 * values through the same path.
 */
#include "game/work/work_outcome.h"

#include <gtest/gtest.h>

#include "tests/game/work/table_random.h"

namespace {

TEST(WorkOutcome, ScoreBandsSplitTheDraw) {
  struct Case {
    OutcomeRule rule;
    int32_t score;
    // Draws sit on both sides of each limit: a store score of 49 is bad below 25 and fair below
    // 50, while 50 lowers these limits to 20 and 40.
    uint32_t o;
    WorkOutcome outcome;
  } cases[] = {
      {OutcomeRule::kStore, 49, 24, kOutcomeBad},     {OutcomeRule::kStore, 49, 25, kOutcomeFair},
      {OutcomeRule::kStore, 49, 49, kOutcomeFair},    {OutcomeRule::kStore, 49, 50, kOutcomeGood},
      {OutcomeRule::kStore, -3, 24, kOutcomeBad},     {OutcomeRule::kStore, 50, 19, kOutcomeBad},
      {OutcomeRule::kStore, 50, 20, kOutcomeFair},    {OutcomeRule::kStore, 119, 39, kOutcomeFair},
      {OutcomeRule::kStore, 119, 40, kOutcomeGood},   {OutcomeRule::kStore, 120, 0, kOutcomeFair},
      {OutcomeRule::kStore, 130, 19, kOutcomeFair},   {OutcomeRule::kStore, 130, 20, kOutcomeGood},
      {OutcomeRule::kPartner, 29, 24, kOutcomeBad},   {OutcomeRule::kPartner, 29, 49, kOutcomeFair},
      {OutcomeRule::kPartner, 30, 19, kOutcomeBad},   {OutcomeRule::kPartner, 30, 20, kOutcomeFair},
      {OutcomeRule::kPartner, 99, 19, kOutcomeBad},   {OutcomeRule::kPartner, 99, 40, kOutcomeGood},
      {OutcomeRule::kPartner, 100, 0, kOutcomeFair},  {OutcomeRule::kPartner, 100, 20, kOutcomeGood},
      {OutcomeRule::kPartner, 120, 19, kOutcomeBad},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutcomeFor(c.rule, c.score, c.o), c.outcome) << int(c.rule) << " score " << c.score << " o " << c.o;
  }
}

TEST(WorkOutcome, TopScoresAreNeverBad) {
  for (uint32_t o = 0; o < 100; ++o) {
    EXPECT_NE(OutcomeFor(OutcomeRule::kPartner, 100, o), kOutcomeBad) << o;
    EXPECT_NE(OutcomeFor(OutcomeRule::kStore, 120, o), kOutcomeBad) << o;
  }
}

TEST(WorkOutcome, TheDrawIsTheSourceModHundred) {
  // At score 49 the remainders 24 and 25 straddle the bad limit. The last value needs an unsigned
  // remainder: read as -1 it would come out bad instead of good.
  TableRandom random({124, 225, 0xFFFFFFFFu /* mod 100 = 95 */});
  EXPECT_EQ(DrawWorkOutcome(OutcomeRule::kStore, 49, random), kOutcomeBad);
  EXPECT_EQ(DrawWorkOutcome(OutcomeRule::kStore, 49, random), kOutcomeFair);
  EXPECT_EQ(DrawWorkOutcome(OutcomeRule::kStore, 49, random), kOutcomeGood);
}

}  // namespace
