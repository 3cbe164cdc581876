#include "game/scenario/loop_rules.h"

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

uint32_t RegisterMathResult(uint32_t r, uint32_t x, int32_t operation, uint32_t v) {
  const uint32_t result = RegisterMath(x, operation, v);
  return r == kConditionRegister && result > kConditionMax ? kConditionMax : result;
}

bool AutoAdvanceDue(const AutoAdvanceState& s) {
  static constexpr uint32_t kSpeedFrames[] = {0, 180, 120, 60};
  if (s.resume && s.frames >= 90) {
    return true;
  }
  if (!s.resume && s.voicePlayed) {
    return true;
  }
  if (s.voicePlayed) {
    return false;
  }
  if (s.speed == 0) {
    return !s.noVoice && s.frames >= 120;
  }
  return s.speed >= 1 && s.speed <= 3 && s.frames >= kSpeedFrames[s.speed];
}
