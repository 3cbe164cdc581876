#pragma once
// The outcome of a timed work scene, drawn at its start from a score.
#include <cstdint>

#include "game/work/work_random.h"

enum WorkOutcome : int32_t {
  kOutcomeBad = 0,
  kOutcomeFair = 1,
  kOutcomeGood = 2,
};

enum class OutcomeRule {
  kStore,    // score = store value (register 163)
  kPartner,  // score = the partner's parameter for the scene's job
};

// The outcome for a draw o in 0-99.
WorkOutcome OutcomeFor(OutcomeRule rule, int32_t score, uint32_t o);
// Draws o = random mod 100.
WorkOutcome DrawWorkOutcome(OutcomeRule rule, int32_t score, WorkRandom& random);
