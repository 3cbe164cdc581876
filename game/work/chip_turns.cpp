/*
 * Advances one chip's animation by one frame per call and touches no layer; the caller applies
 * angle, alpha and scale. A flip-in ends by its angle and a reveal by its alpha. Finished items
 * may still be stepped: a flip-in stays at 720, and a reveal reports no movement.
 */
#include "game/work/chip_turns.h"

#include <algorithm>

namespace {

struct AngleRange {
  float from, to;  // [from, to)
};

// The faces swap at odd multiples of 90 degrees, where the chip is edge-on and the change does not
// show.
constexpr AngleRange kFlipInBackFaces[] = {{90, 270}, {450, 630}};
constexpr AngleRange kRevealBackFaces[] = {{90, 270}, {450, 630}, {810, 990}};

template <size_t N>
bool InAnyRange(const AngleRange (&ranges)[N], float angle) {
  return std::any_of(ranges, ranges + N, [angle](const AngleRange& r) { return angle >= r.from && angle < r.to; });
}

// A bit mask, not a range: bits 3 and 5 are dropped, leaving 64 possible angles. A random value of
// 0x28 gives angle 0.
constexpr uint32_t kStartAngleBits = 0xD7;
constexpr uint32_t kStartAlphaBits = 0x3F;
constexpr int32_t kFlipInAlphaStep = 3;

constexpr int32_t kPickedRevealDelay = 45;
constexpr uint32_t kRevealDelayBits = 0x0F;
constexpr int32_t kRevealMovesAbove = 19;
constexpr int32_t kRevealAlphaStep = 5;
constexpr float kRevealGrowth = 0.4f;

float FlipInStep(float angle) {
  if (angle < 360) return 8.3f;
  if (angle < 540) return 5.7f;
  return 3.5f;
}

}  // namespace

FlipInTurn FlipInStart(uint32_t random) {
  FlipInTurn turn;
  turn.angle = float(random & kStartAngleBits);
  turn.alpha = int32_t(random & kStartAlphaBits);
  return turn;
}

void CompleteFlipIn(FlipInTurn& turn) {
  turn.angle = kFlipInEndAngle;
  turn.alpha = kChipOpaque;
}

void StepFlipIn(FlipInTurn& turn) {
  turn.angle += FlipInStep(turn.angle);
  if (turn.angle >= kFlipInEndAngle) {
    turn.angle = kFlipInEndAngle;
    turn.finished = true;
  }
  // From 0 this takes 85 frames, while even a start at 215 degrees turns for 101, so chips are
  // opaque before they stop.
  turn.alpha = std::min(turn.alpha + kFlipInAlphaStep, kChipOpaque);
}

bool FlipInShowsBack(float angle) { return InAnyRange(kFlipInBackFaces, angle); }

RevealTurn RevealStart(bool picked, uint32_t random) {
  RevealTurn turn;
  turn.picked = picked;
  turn.delay = picked ? kPickedRevealDelay : int32_t(random & kRevealDelayBits);
  return turn;
}

bool StepReveal(RevealTurn& turn) {
  // A delay of 0 first moves on the 20th call and 15 on the 5th. The picked item's 45 passes at
  // once.
  if (turn.finished || ++turn.delay <= kRevealMovesAbove) return false;
  if (turn.picked) turn.scale += kRevealGrowth;
  else turn.angle += turn.angle < 180 ? 6.7f : 8.9f;
  // Fading takes 51 moving frames, in which the picked chip grows from 100 to about 120.4 percent.
  turn.alpha = std::max(turn.alpha - kRevealAlphaStep, 0);
  if (turn.alpha == 0) turn.finished = true;
  return true;
}

bool RevealShowsBack(float angle) { return InAnyRange(kRevealBackFaces, angle); }
