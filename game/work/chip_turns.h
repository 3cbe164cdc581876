#pragma once
// The frame steps of the chip-select panel's two animations over plain
// numbers: the flip-in that turns every chip face-up and fades it in, and the
// reveal that turns the other chips away while the picked one grows and
// fades. Angles are degrees about the chip's vertical centre line.
#include <cstdint>

inline constexpr float kFlipInEndAngle = 720.0f;
inline constexpr int32_t kChipOpaque = 255;

struct FlipInTurn {
  float angle = 0;
  int32_t alpha = 0;
  bool finished = false;
};

// An item's start from one random value: angle 0-215, alpha 0-63.
FlipInTurn FlipInStart(uint32_t random);
// The opening completed at once (the player cut it short): the end angle at
// full alpha; the next step finishes it.
void CompleteFlipIn(FlipInTurn& turn);
// One frame: the turn slows after 360 and again after 540 degrees and the
// alpha rises by 3; the item finishes once it reaches 720, where it stays.
void StepFlipIn(FlipInTurn& turn);
// The back face shows in [90, 270) and [450, 630).
bool FlipInShowsBack(float angle);

struct RevealTurn {
  float angle = 0;
  int32_t alpha = kChipOpaque;
  int32_t delay = 0;     // counts up a frame; the item moves once it is above 19
  float scale = 100.0f;  // percent, the picked item's only
  bool picked = false;
  bool finished = false;  // faded out
};

// The picked item waits 45 frames, so it moves from the first; the others
// wait the random value AND 0x0F.
RevealTurn RevealStart(bool picked, uint32_t random);
// One frame; true when the item moved in it. A moving item fades by 5 and
// stops once faded out; the picked one grows by 0.4 percent and never turns,
// the others turn faster after 180 degrees.
bool StepReveal(RevealTurn& turn);
// The back face shows in [90, 270), [450, 630) and [810, 990).
bool RevealShowsBack(float angle);
