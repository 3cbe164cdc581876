#pragma once
// Rules of the message window that need no window: the name plate's
// centring, centred texts, the typewriter's speed, the blink cursor's step,
// the button sheet's cells, the gauge's segments, a message's voice and
// bounded copies into the fixed fields a message is kept in.
#include <cstddef>
#include <cstdint>
#include <string>

// A name is centred in this many single-byte columns.
inline constexpr int32_t kNameColumns = 20;
// The speaker, padded with (20 - length) / 2 leading spaces; a name of 20
// bytes or more gets none.
std::string PadName(const char* name);
// Whether the name plate stays hidden for this speaker: none, a sound word
// or an inner voice.
bool NameHidden(const char* name);

// Centred texts: three lines of at most 50 bytes, each with
// (50 - length) / 2 leading spaces and a "\n", empty lines included.
inline constexpr int32_t kCentredLines = 3;
inline constexpr int32_t kCentredColumns = 50;
std::string CentreLines(const char* text);

struct TextSpeedState {
  int32_t autoSpeed;   // 0..3
  int32_t autoMode;
  int32_t loadChosen;
  int32_t skipState;
  int32_t commandId;
};
// Typewriter milliseconds per character; 0 draws the whole text at once, as
// does an auto speed outside 0..3.
int32_t TextSpeedMs(const TextSpeedState& state);
// DrawText flags: plain, and typed out when the speed is not 0.
inline constexpr uint32_t kTextPlain = 1;
inline constexpr uint32_t kTextTyped = 3;

// The blink cursor: 8 frames of 20x36, a step at least every 67 ms.
inline constexpr int32_t kCursorFrames = 8;
inline constexpr int32_t kCursorWidth = 20;
inline constexpr int32_t kCursorHeight = 36;
inline constexpr uint32_t kCursorStepMs = 67;
inline int32_t NextCursorFrame(int32_t frame) { return (frame + 1) & (kCursorFrames - 1); }
inline bool CursorStepDue(uint32_t now, uint32_t lastStep) { return now - lastStep >= kCursorStepMs; }

// The four buttons: skip, history, configuration, save and load.
inline constexpr int32_t kMessageButtons = 4;
inline constexpr int32_t kButtonWidth = 80;
inline constexpr int32_t kButtonHeight = 24;
struct ButtonPlace {
  int32_t x, y;  // in the frame picture
};
inline constexpr ButtonPlace kButtonPlaces[kMessageButtons] = {{689, 9}, {703, 39}, {701, 69}, {677, 99}};
inline bool IsMessageButton(int32_t region) { return region >= 1 && region <= kMessageButtons; }
// Looks 0 disabled, 1 normal, 2 pressed: the sheet column; -1 for any other.
int32_t ButtonLookColumn(int32_t look);
inline constexpr int32_t kButtonNormalColumn = 0;
inline constexpr int32_t kButtonHoveredColumn = 80;
// A button in this state takes the hover look.
inline bool ButtonHoverable(int32_t state) { return state != 0 && state != 2; }

// The condition gauge: value / 10 segments of 14 px, held to 0..10.
inline constexpr int32_t kGaugeSegments = 10;
inline constexpr int32_t kGaugeSegmentWidth = 14;
int32_t GaugeSegments(int32_t value);

// A message's voice file: the speaker is its eighth letter ('A' is 1); 0
// for a name without an eighth letter, which plays unsynced.
int32_t VoiceCharacter(const char* voice);
// Whether voices play: not while skipping (skip state 2, or 1 on a read
// message or with Ctrl held), and only with voices on.
bool VoicesPlay(int32_t skipState, int32_t messageRead, bool ctrl, int32_t voiceOn);
// The loop waits for a click unless the message is skipped.
int32_t MessageWaitKind(int32_t skipState, int32_t messageRead);

// Copies text into a field of `size` bytes, cut before a character that
// would not fit whole (a double-byte character is never split). With
// `terminate` one byte is kept for the terminating NUL; otherwise a full
// field has none. Answers the bytes copied.
size_t CopyIntoField(char* out, size_t size, const char* text, bool terminate);
