#pragma once
// The title screen's rules that need no device: which buttons can be
// pressed, where each one stands, which look of the button sheet it shows,
// which voice greets and which one says goodbye, and when the idle screen
// gives way to the attract movie.
#include <cstdint>

#include "game/screens/game_records.h"

inline constexpr int32_t kTitleButtons = 6;
inline constexpr int32_t kTitleButtonWidth = 212;
inline constexpr int32_t kTitleButtonHeight = 44;

enum TitleButton : int32_t {
  kTitleStart = 1,
  kTitleLoad = 2,
  kTitleConfig = 3,
  kTitleGallery = 4,
  kTitleExtras = 5,
  kTitleExit = 6,
};

// The four looks side by side in the button sheet.
enum class TitleLook : int32_t { kNormal = 0, kHover = 1, kUnavailable = 2, kPressed = 3 };

struct TitlePoint {
  int32_t x;
  int32_t y;
};

// The button's top-left corner on the screen, for buttons 1..6.
TitlePoint TitleButtonPlace(int32_t button);
// The button's cell in the sheet in that look.
TitlePoint TitleSheetCell(int32_t button, TitleLook look);

// Whether button 1..6 can be pressed: the load button once a slot save is
// known, the gallery once a picture is unlocked, the extras once a heroine
// is; the others always.
bool TitleButtonAvailable(int32_t button, const GameStateRecord& state, const PersistentFlags& persistent);

// Heroines 1..15; their voice names' eighth letter is 'A'..'O'.
inline constexpr int32_t kHeroines = 15;
bool IsHeroine(int32_t heroine);

inline constexpr char kFirstRunTitleVoice[] = "SY00493Z.wav";

// The persistent word (heroine 10's unlock) that picks her greeting when she
// is drawn: 1 her second voice, else her first.
inline constexpr uint32_t kHeroineTenVoiceWord = 9;

// What picks the greeting: the first run's own voice until it was heard,
// else the last heroine played (heroine 10 her second voice), else the
// random draw (heroine draw % 15 + 1).
struct TitleVoiceInputs {
  bool systemDataMissing;
  int32_t titleVoicePlayed;
  int32_t lastHeroine;
  uint32_t draw;
  int32_t heroineTenWord;
};
struct TitleVoicePick {
  const char* voice;
  bool firstRun;  // `titleVoicePlayed` is to be set
};
TitleVoicePick PickTitleVoice(const TitleVoiceInputs& in);

// The goodbye of the last heroine played; without one, of a heroine whose
// unlock word is set (drawn by `draw` among several), heroine 2 when none is.
const char* PickFarewellVoice(int32_t lastHeroine, const int32_t unlocks[kHeroines], uint32_t draw);

// The attract movie starts after more than this long without action.
inline constexpr uint32_t kTitleIdleLimitMs = 60000;
// Compared on the game clock as unsigned, so a wrapped clock still counts.
bool TitleIdleExpired(uint32_t idleStart, uint32_t now, uint32_t limitMs);
