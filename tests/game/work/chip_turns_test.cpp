/*
 * Steps the two chip animations frame by frame and compares angle, alpha, scale and the finished
 * flag with worked values. A flip-in goes from FlipInStart through repeated StepFlipIn calls to
 * 720 degrees, or jumps there with CompleteFlipIn. A reveal goes from RevealStart through
 * StepReveal, whose return value says whether the item moved in that frame. The turn structs carry
 * the whole state between calls, so tests may overwrite a field to reach a later stage directly.
 */
#include "game/work/chip_turns.h"

#include <gtest/gtest.h>

namespace {

TEST(ChipFlipIn, StartTakesAngleAndAlphaFromTheRandomBits) {
  struct Case {
    uint32_t random;
    float angle;
    int32_t alpha;
  };
  // The cases fit an angle of random & 0xD7 and an alpha of random & 0x3F. For 0x12345678 the low
  // byte 0x78 gives 0x50 = 80 degrees and 0x38 = 56 alpha.
  const Case cases[] = {
      {0, 0, 0}, {0xFFFFFFFF, 215, 63}, {0x28, 0, 40}, {0x12345678, 80, 56}, {0xD7, 215, 23},
  };
  for (const Case& c : cases) {
    const FlipInTurn turn = FlipInStart(c.random);
    EXPECT_EQ(turn.angle, c.angle) << std::hex << c.random;
    EXPECT_EQ(turn.alpha, c.alpha) << std::hex << c.random;
    EXPECT_FALSE(turn.finished);
  }
}

TEST(ChipFlipIn, StepSlowsAfter360And540AndHoldsAt720) {
  struct Case {
    float angle;
    int32_t alpha;
    float angleAfter;
    int32_t alphaAfter;
    bool finished;
  };
  // The angle before the step picks the speed: 8.3 below 360, 5.7 from 360 and 3.5 from 540. So
  // 359 still moves by 8.3 to 367.3, and 717 + 3.5 = 720.5 is cut to 720 and finishes. Alpha gains
  // 3 a step and stops at 255.
  const Case cases[] = {
      {0, 0, 8.3f, 3, false},         {359, 10, 367.3f, 13, false}, {360, 100, 365.7f, 103, false},
      {539, 253, 544.7f, 255, false}, {540, 255, 543.5f, 255, false}, {716, 200, 719.5f, 203, false},
      {717, 200, 720, 203, true},     {720, 255, 720, 255, true},
  };
  for (const Case& c : cases) {
    FlipInTurn turn{c.angle, c.alpha, false};
    StepFlipIn(turn);
    EXPECT_FLOAT_EQ(turn.angle, c.angleAfter) << c.angle;
    EXPECT_EQ(turn.alpha, c.alphaAfter) << c.angle;
    EXPECT_EQ(turn.finished, c.finished) << c.angle;
  }
}

TEST(ChipFlipIn, FinishesFaceUpAtFullAlphaAfterTheFramesOfItsStart) {
  // 0 degrees: 44 frames to pass 360, 31 to pass 540, 51 to reach 720.
  // 215 degrees: 18, 31 and 52.
  struct Case {
    uint32_t random;
    int frames;
  };
  for (const Case c : {Case{0, 126}, Case{0xD7, 101}}) {
    FlipInTurn turn = FlipInStart(c.random);
    int frames = 0;
    float previous = turn.angle;
    // The frame limit turns a turn that never finishes into a failed count instead of a hang.
    while (!turn.finished && frames < 1000) {
      StepFlipIn(turn);
      ++frames;
      EXPECT_GT(turn.angle, previous);
      previous = turn.angle;
    }
    EXPECT_EQ(frames, c.frames) << c.random;
    // Even the shorter run of 101 frames adds up to 303 alpha, so the cap of 255 is reached before
    // the turn ends.
    EXPECT_EQ(turn.alpha, kChipOpaque);
    EXPECT_FALSE(FlipInShowsBack(turn.angle));
  }
}

TEST(ChipFlipIn, CompletingGivesTheEndAngleAtFullAlphaAndTheNextStepFinishes) {
  FlipInTurn turn = FlipInStart(0x41);
  // Completing sets only what is checked here, angle and alpha. The finished flag is read after
  // one more step, which must hold both values.
  CompleteFlipIn(turn);
  EXPECT_EQ(turn.angle, kFlipInEndAngle);
  EXPECT_EQ(turn.alpha, kChipOpaque);
  StepFlipIn(turn);
  EXPECT_TRUE(turn.finished);
  EXPECT_EQ(turn.angle, kFlipInEndAngle);
  EXPECT_EQ(turn.alpha, kChipOpaque);
}

TEST(ChipFaces, BackFaceShowsInTheGivenRanges) {
  struct Case {
    float angle;
    bool flipIn, reveal;
  };
  // The ranges include their start and exclude their end: 90 shows the back, 270 the front. The
  // pattern repeats 360 degrees later, but at 810 only the reveal shows the back, since a flip-in
  // ends at 720.
  const Case cases[] = {
      {0, false, false},     {89.9f, false, false}, {90, true, true},       {269.9f, true, true},
      {270, false, false},   {449.9f, false, false}, {450, true, true},     {629.9f, true, true},
      {630, false, false},   {720, false, false},   {810, false, true},     {989.9f, false, true},
      {990, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlipInShowsBack(c.angle), c.flipIn) << c.angle;
    EXPECT_EQ(RevealShowsBack(c.angle), c.reveal) << c.angle;
  }
}

TEST(ChipReveal, ItemsStartMovingInTheFrameTheirDelayPasses19) {
  struct Case {
    bool picked;
    uint32_t random;
    int firstMovingFrame;
  };
  // The picked item ignores the random value; the others use its low 4 bits.
  const Case cases[] = {{true, 0xFF, 1}, {false, 0x0F, 5}, {false, 0xF0, 20}, {false, 0x37, 13}};
  for (const Case& c : cases) {
    // A waiting item starts its delay at the low 4 bits and adds one per step. With 0x37 it starts
    // at 7, so step 13 brings it to 20, the first value above 19.
    RevealTurn turn = RevealStart(c.picked, c.random);
    EXPECT_EQ(turn.alpha, kChipOpaque);
    EXPECT_EQ(turn.angle, 0);
    int frame = 1;
    while (!StepReveal(turn) && frame < 100) ++frame;
    EXPECT_EQ(frame, c.firstMovingFrame) << c.picked << " " << c.random;
    // Alpha is untouched while waiting and loses 5 in the first moving frame, so a single drop
    // shows that the loop stopped on that frame.
    EXPECT_EQ(turn.alpha, kChipOpaque - 5);
  }
}

TEST(ChipReveal, PickedItemGrowsAndFadesOutWithoutTurning) {
  RevealTurn turn = RevealStart(true, 0);
  int frames = 0;
  while (!turn.finished && frames < 100) {
    EXPECT_TRUE(StepReveal(turn));
    ++frames;
    EXPECT_EQ(turn.angle, 0);
    EXPECT_NEAR(turn.scale, 100.0f + 0.4f * float(frames), 1e-3f);
  }
  // With the frame that shows the picked cell, 255 to 0 takes 52 frames.
  EXPECT_EQ(frames, 51);
  EXPECT_EQ(turn.alpha, 0);
  const float grown = turn.scale;
  EXPECT_FALSE(StepReveal(turn)) << "a faded-out item stays as it is";
  EXPECT_EQ(turn.scale, grown);
}

TEST(ChipReveal, OtherItemsTurnFasterAfter180AndKeepTheirSize) {
  RevealTurn turn = RevealStart(false, 0x0F);
  turn.delay = 19;  // moves from the next step
  const float expected[] = {6.7f, 13.4f};
  for (float angle : expected) {
    ASSERT_TRUE(StepReveal(turn));
    EXPECT_FLOAT_EQ(turn.angle, angle);
  }
  // Jumping to 179 puts the next step just before the change of speed. The angle before the step
  // decides: 179 + 6.7 = 185.7, then 185.7 + 8.9 = 194.6.
  turn.angle = 179.0f;
  StepReveal(turn);
  EXPECT_FLOAT_EQ(turn.angle, 185.7f);
  StepReveal(turn);
  EXPECT_FLOAT_EQ(turn.angle, 194.6f);
  EXPECT_EQ(turn.scale, 100.0f);
}

}  // namespace
