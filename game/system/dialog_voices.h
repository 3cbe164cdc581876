#pragma once
// Which heroine speaks in the quit confirmation and the questions, and her
// three voices: opening and farewell of the quit confirmation, and the
// question. Heroines are 1-15; the eighth has two variants of each voice.
#include <cstdint>

inline constexpr int kHeroines = 15;
inline constexpr int kFallbackHeroine = 2;

struct DialogVoices {
  const char* opening;
  const char* farewell;
  const char* question;
};

struct DialogSpeaker {
  int heroine;        // 1-15
  bool secondVariant;  // only the eighth heroine has one
};

// The voices of a speaker; a heroine outside 1-15 speaks as heroine 2.
DialogVoices VoicesOf(const DialogSpeaker& speaker);

// Title phase: the last heroine when set, else one of the unlocked ones
// picked by random % their count, else heroine 2; always the first variant.
DialogSpeaker TitleSpeaker(int32_t lastHeroine, const bool unlocked[kHeroines], uint32_t random);

// The heroine 1-15 whose value is largest, compared unsigned, the first on
// ties: the one rule for the top heroine wherever the game picks her.
int LargestValueHeroine(const int32_t values[kHeroines]);

// Scenario phase: the replay heroine when set (first variant), else the one
// whose value is largest (the first on ties); the eighth heroine speaks her
// second variant only when both of her route flags are clear.
DialogSpeaker ScenarioSpeaker(int32_t replayHeroine, const int32_t values[kHeroines], bool routeFlagA,
                              bool routeFlagB);
