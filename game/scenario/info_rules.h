#pragma once
// Rules of the info window that need no window: the location picture of a
// background, where the money's and the date's digits go, and the steps of
// the money roll and the page turn.
#include <cstdint>

// The location picture for a background name by its first five letters,
// null for a name the table does not hold.
const char* LocationPicture(const char* background);
// An event picture hides the window.
inline bool IsEventBackground(const char* background) { return background && background[0] == 'E'; }

// A digit cell of a sheet drawn at x in its layer.
struct DigitCell {
  int32_t x;
  int32_t digit;
};

// Money: five 12x20 digit places, the comma from 1000 on.
inline constexpr int32_t kMoneyMax = 99999;
inline constexpr int32_t kMoneyDigitWidth = 12;
inline constexpr int32_t kMoneyDigitHeight = 20;
inline bool MoneyShowable(int32_t value) { return value >= 0 && value <= kMoneyMax; }
inline bool MoneyHasComma(int32_t value) { return value >= 1000; }
// The digits of a showable value without leading zeros, the units always;
// answers their count (0 for a value that cannot be shown).
int32_t MoneyDigits(int32_t value, DigitCell (&out)[5]);

// The date: the month at x 0 (months 1-9 have one digit), the tens of the
// day at x 36 unless 0, the units at x 56; cells 20x24. A month above 9 is
// not drawn. Answers the count.
inline constexpr int32_t kDayDigitWidth = 20;
inline constexpr int32_t kDayDigitHeight = 24;
int32_t DateDigits(int32_t mmdd, DigitCell (&out)[3]);
// The weekday picture's x in its sheet, -1 outside 1..7.
int32_t WeekdayCellX(int32_t weekday);

// The money roll: 10 frames of 2 px; frame k (1..10) has the new figure
// 20 - 2k px above its place and the old one 2k px below it.
inline constexpr int32_t kMoneyRollFrames = 10;
inline constexpr int32_t kMoneyRollStep = 2;

// The page turn: the alpha starts at 192 and falls by 5 every 32 ms; the
// copies end once it is below 0.
inline constexpr int32_t kPageTurnStartAlpha = 192;
inline constexpr int32_t kPageTurnAlphaStep = 5;
inline constexpr uint32_t kPageTurnStepMs = 32;
// Copy i (0..2) of the page turn at alpha a, never below 0.
inline int32_t PageCopyAlpha(int32_t a, int32_t copy) {
  const int32_t alpha = a - 10 * copy;
  return alpha < 0 ? 0 : alpha;
}
// Their turn in degrees about the window's centre: the page lifts as the
// alpha falls, each copy a little further than the one before.
float PageCopyAngle(int32_t a, int32_t copy);
