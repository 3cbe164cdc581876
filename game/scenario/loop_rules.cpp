/*
 * Answers the scenario loop's small questions from plain values: register results, skipping, auto
 * advance and the placing of choices. No function keeps state between calls, so each answer
 * follows from the arguments alone.
 */
#include "game/scenario/loop_rules.h"

#include "game/screens/script_variables.h"

uint32_t RegisterMath(uint32_t x, int32_t operation, uint32_t v) {
  switch (operation) {
    case 1: return x > v ? x - v : 0;
    case 2: return x + v;
    case 3: return x * v;
    case 4: return v == 0 ? 0 : x / v;
    case 5: return v;
    case 6: return x & v;
    case 7: return x | v;
    case 8: return x ^ v;
    default: return x;
  }
}

bool SkippingInEffect(int32_t skipState, int32_t messageRead) {
  return skipState == 2 || (skipState == 1 && messageRead);
}

uint32_t RegisterMathResult(uint32_t r, uint32_t x, int32_t operation, uint32_t v) {
  const uint32_t result = RegisterMath(x, operation, v);
  return r == kConditionValueRegister && result > kConditionMax ? kConditionMax : result;
}

bool AutoAdvanceDue(const AutoAdvanceState& s) {
  static constexpr uint32_t kSpeedFrames[] = {0, 180, 120, 60};
  if (s.resume && s.frames >= 90) {
    return true;
  }
  if (!s.resume && s.voicePlayed) {
    return true;
  }
  // With a played voice this is reached only while a resume is still below 90 frames; the speed
  // table must not cut that wait short.
  if (s.voicePlayed) {
    return false;
  }
  if (s.speed == 0) {
    return !s.noVoice && s.frames >= 120;
  }
  return s.speed >= 1 && s.speed <= 3 && s.frames >= kSpeedFrames[s.speed];
}

// Rows stand 48 apart around y 240: three at 192, 240 and 288, two at 216 and 264.
int32_t ChoiceRowY(int32_t usedCount, int32_t rank) {
  switch (usedCount) {
    case 3: return 192 + 48 * rank;
    case 2: return 216 + 48 * rank;
    default: return 240;
  }
}

int32_t StepChoiceCursor(const int32_t used[3], int32_t cursor, int32_t direction) {
  int32_t first = 0;
  for (int32_t row = 1; row <= 3 && !first; ++row) {
    if (used[row - 1]) first = row;
  }
  if (!first) return 0;
  if (cursor < 1 || cursor > 3) return first;
  int32_t row = cursor;
  for (int step = 0; step < 3; ++step) {
    // Adding 3 keeps the remainder non-negative: up from row 1, (0 + 3 - 1) % 3 + 1 gives row 3.
    row = (row - 1 + 3 + (direction < 0 ? -1 : 1)) % 3 + 1;
    if (used[row - 1]) return row;
  }
  return cursor;
}
