#pragma once
// Rules of the scenario loop and its small commands that need no scene:
// register arithmetic of command 2 and when auto mode advances a message.
#include <cstdint>

// The condition value register holds at most this much.
inline constexpr uint32_t kConditionMax = 100;

// Operations of command 2 on unsigned words: 1 saturating subtract, 2 add,
// 3 multiply, 4 divide (by 0 gives 0, as in the script engine), 5 assign,
// 6 and, 7 or, 8 xor; any other leaves x.
uint32_t RegisterMath(uint32_t x, int32_t operation, uint32_t v);
// The result as stored into register r.
uint32_t RegisterMathResult(uint32_t r, uint32_t x, int32_t operation, uint32_t v);

// Whether skipping is in effect without Ctrl: every message (skip state 2)
// or a read one (skip state 1).
bool SkippingInEffect(int32_t skipState, int32_t messageRead);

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

// Choice rows: the y of a used row by how many rows are used and its rank
// among them (0 first), and where the keyboard cursor puts the mouse.
inline constexpr int32_t kChoiceRowX = 128;
inline constexpr int32_t kChoiceCursorX = 369;
int32_t ChoiceRowY(int32_t usedCount, int32_t rank);
// The keyboard cursor after a step (+1 down or right, -1 up or left) over
// the used rows (used[i] for row i + 1): from 0 to the first used row, else to
// the next used row in that direction, wrapping; 0 when no row is used.
int32_t StepChoiceCursor(const int32_t used[3], int32_t cursor, int32_t direction);
