/*
 * Checks two rule functions against tables of inputs and expected results, with no engine or
 * script set up; a failing row prints its own inputs.
 */
#include "game/scenario/loop_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(LoopRules, RegisterMathOnUnsignedWords) {
  struct Case {
    // r is the register's number, x its value before the operation and v the operand.
    uint32_t r, x;
    int32_t operation;
    uint32_t v, expected;
  };
  // Subtraction stops at 0 (5 - 7), addition wraps, division by zero gives 0, and operations 0 and
  // 9 keep x. Register 161 also caps at 100: 90 + 20 gives 100, while 162 reaches 110.
  const Case cases[] = {
      {10, 5, 1, 7, 0},           {10, 7, 1, 5, 2},           {10, 0xFFFFFFFF, 2, 1, 0},
      {10, 6, 3, 7, 42},          {10, 7, 4, 2, 3},           {10, 7, 4, 0, 0},
      {10, 1, 5, 9, 9},           {10, 0xC, 6, 0xA, 0x8},     {10, 0xC, 7, 0xA, 0xE},
      {10, 0xC, 8, 0xA, 0x6},     {10, 7, 9, 3, 7},           {10, 7, 0, 3, 7},
      {161, 90, 2, 20, 100},      {161, 0, 2, 0xFFFFFFFF, 100}, {161, 40, 1, 50, 0},
      {162, 90, 2, 20, 110},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegisterMathResult(c.r, c.x, c.operation, c.v), c.expected)
        << c.r << ": " << c.x << " op " << c.operation << " " << c.v;
  }
}

TEST(LoopRules, AutoModeAdvancesByVoiceSpeedAndInterruption) {
  struct Case {
    AutoAdvanceState state;
    bool due;
  };
  // Rows pair the last frame count that must wait with the first that is due. With resume set, a
  // finished voice no longer advances at once but waits for frame 90.
  const Case cases[] = {
      {{false, false, true, 1, 179}, false}, {{false, false, true, 1, 180}, true},
      {{false, false, true, 2, 120}, true},  {{false, false, true, 3, 59}, false},
      {{false, false, true, 3, 60}, true},   {{false, false, true, 0, 600}, false},  // never
      {{false, false, false, 0, 119}, false}, {{false, false, false, 0, 120}, true},
      {{false, true, false, 0, 1}, true},    // the voice has played to its end
      {{true, true, false, 3, 89}, false},   {{true, true, false, 3, 90}, true},
      {{true, false, true, 1, 89}, false},   {{true, false, true, 3, 60}, true},  // a shorter rule
  };
  for (const Case& c : cases) {
    const AutoAdvanceState& s = c.state;
    EXPECT_EQ(AutoAdvanceDue(s), c.due)
        << "resume " << s.resume << " played " << s.voicePlayed << " noVoice " << s.noVoice
        << " speed " << s.speed << " frames " << s.frames;
  }
}

}  // namespace
