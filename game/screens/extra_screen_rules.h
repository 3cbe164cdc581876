#pragma once
// The extras screen's rules that need no device: the heroine buttons' places
// and cells, and the greeting.
#include <cstdint>

inline constexpr int32_t kExtraHeroines = 15;
inline constexpr int32_t kExtraBackRegion = 16;  // regions 1-15 the heroines
inline constexpr int32_t kExtraButtonWidth = 182;
inline constexpr int32_t kExtraButtonHeight = 118;
inline constexpr int32_t kExtraBackX = 677;
inline constexpr int32_t kExtraBackY = 557;
inline constexpr int32_t kExtraBackWidth = 102;
inline constexpr int32_t kExtraBackHeight = 30;

enum class ExtraLook : int32_t { kNormal = 0, kHover = 1, kPressed = 3 };

struct ExtraPoint {
  int32_t x;
  int32_t y;
};
// Heroine i (0-14) on the screen and in the sheet.
ExtraPoint ExtraButtonPlace(int32_t i);
ExtraPoint ExtraButtonCell(int32_t i, ExtraLook look);
ExtraPoint ExtraBackCell(ExtraLook look);

inline constexpr char kExtraCompleteVoice[] = "SY00494Z.wav";
inline constexpr uint32_t kExtraCompleteWord = 630;
inline constexpr uint32_t kExtraCompleteFlag = 306;
// The greeting of heroine 1-15, else null.
const char* ExtraVoice(int32_t heroine);

struct ExtraVoicePick {
  const char* voice;  // null: none
  bool complete;      // word 630 and flag 306 are to be set
};
// The last heroine's greeting, else an unlocked heroine's (draw mod their
// count); the all-found voice the first time all 15 are unlocked.
ExtraVoicePick PickExtraVoice(const int32_t unlocks[kExtraHeroines], int32_t lastHeroine, uint32_t draw,
                              int32_t completeWord);
