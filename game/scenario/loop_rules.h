#pragma once
// Rules of the scenario loop and its small commands that need no scene:
// register arithmetic of command 2 and when auto mode advances a message.
#include <cstdint>

// Register 161, the condition value, holds at most this much.
inline constexpr uint32_t kConditionRegister = 161;
inline constexpr uint32_t kConditionMax = 100;

// Operations of command 2 on unsigned words: 1 saturating subtract, 2 add,
// 3 multiply, 4 divide (by 0 gives 0, as in the script engine), 5 assign,
// 6 and, 7 or, 8 xor; any other leaves x.
uint32_t RegisterMath(uint32_t x, int32_t operation, uint32_t v);
// The result as stored into register r.
uint32_t RegisterMathResult(uint32_t r, uint32_t x, int32_t operation, uint32_t v);

struct AutoAdvanceState {
  bool resume;       // autoResume: a dialog interrupted, 90 frames
  bool voicePlayed;  // the message's voice was started and has ended
  bool noVoice;      // the message has no voice file
  int32_t speed;     // autoSpeed 0..3
  uint32_t frames;   // autoFrames after this frame's count
};
// Whether auto mode advances the shown message this frame (the voice channel
// stopped and the text complete).
bool AutoAdvanceDue(const AutoAdvanceState& state);
