/*
 * Chooses a band of chances from the score and places a draw from 0-99 in it as bad, fair or good.
 */
#include "game/work/work_outcome.h"

namespace {

// Draws below badBelow are bad, below fairBelow fair, the rest good.
struct OutcomeBands {
  uint32_t badBelow, fairBelow;
};

constexpr OutcomeBands kLow = {25, 50};
constexpr OutcomeBands kMiddle = {20, 40};
constexpr OutcomeBands kHigh = {0, 20};  // never bad

OutcomeBands BandsFor(OutcomeRule rule, int32_t score) {
  if (rule == OutcomeRule::kStore) {
    if (score < 50) return kLow;
    return score < 120 ? kMiddle : kHigh;
  }
  if (score < 30) return kLow;
  // Only a full 100 rules out a bad outcome: a draw of 20 is fair at score 99 and good at 100.
  return score == 100 ? kHigh : kMiddle;
}

}  // namespace

WorkOutcome OutcomeFor(OutcomeRule rule, int32_t score, uint32_t o) {
  const OutcomeBands bands = BandsFor(rule, score);
  if (o < bands.badBelow) return kOutcomeBad;
  return o < bands.fairBelow ? kOutcomeFair : kOutcomeGood;
}

WorkOutcome DrawWorkOutcome(OutcomeRule rule, int32_t score, WorkRandom& random) {
  return OutcomeFor(rule, score, random.Next() % 100);
}
