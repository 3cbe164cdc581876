#pragma once
// The emotion marks' pure rules: per kind its frame time, sheet width and
// sound, the frame sequence, the facing and the picture name, and where the
// mark sits on a character's canvas.
#include <cstdint>

inline constexpr int32_t kEmotionKinds = 15;  // 0 none, 1..14
inline constexpr int32_t kEmotionCell = 64;
inline constexpr int32_t kEmotionLayerWidth = 256;
inline constexpr int32_t kEmotionLayerHeight = 64;
inline constexpr int32_t kTravellingKind = 13;
inline constexpr int32_t kSilentKind = 11;

// Request values.
inline constexpr int32_t kEmotionUntilAdvance = 2;
inline constexpr int32_t kEmotionThroughSkip = 3;

// Script variables of the requests.
inline constexpr uint32_t kEmotionRequestRegister = 509;  // + character index
inline constexpr uint32_t kEmotionKindRegister = 533;     // + character index
inline constexpr uint32_t kEmotionStopRegister = 558;     // -1 all, else a character index
inline constexpr uint32_t kEmotionSilentFlag = 304;
inline constexpr int32_t kEmotionStopAll = -1;
inline constexpr int32_t kEmotionCharacters = 24;

bool ValidEmotionKind(int32_t kind);  // 1..14
uint32_t EmotionFrameMs(int32_t kind);
int32_t EmotionSheetWidth(int32_t kind);
// The sound file of a kind, null for none.
const char* EmotionSound(int32_t kind);

// The frame after `frame`; *redraw false while the mark holds its last frame.
int32_t NextEmotionFrame(int32_t kind, int32_t frame, bool* redraw);
// The frame a mark ends on.
int32_t LastEmotionFrame(int32_t kind);
// The x of the travelling mark at `frame` for a facing.
int32_t TravellingMarkX(int32_t frame, char facing);

// 'L' or 'R' for a mark of `kind` on the picture `name` standing at `place`.
char EmotionFacing(int32_t kind, const char* name, int32_t place);
// "fr_emKKF" into out (at least 9 bytes).
void EmotionPictureName(int32_t kind, char facing, char out[9]);

struct EmotionPlace {
  int32_t x, y;
  bool operator==(const EmotionPlace&) const = default;
};
// The emotion layer's place on the character's canvas.
EmotionPlace EmotionPlacement(int32_t kind, const char* name);
