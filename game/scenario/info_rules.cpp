/*
 * Pure lookups and arithmetic for the info window: which location picture belongs to a background,
 * and where digits, weekday and turning pages go. The digit functions fill the caller's array from
 * the left and answer how many cells are valid; the window blits just those.
 */
#include "game/scenario/info_rules.h"

#include <cstring>

namespace {

struct Location {
  const char* prefix;
  const char* picture;
};

// "BG_31" has the last picture; "BG_32".."BG_39" follow "BG_30".
constexpr Location kLocations[] = {
    {"BG_01", "fr_ad601"}, {"BG_02", "fr_ad602"}, {"BG_03", "fr_ad603"}, {"BG_04", "fr_ad604"},
    {"BG_05", "fr_ad605"}, {"BG_06", "fr_ad606"}, {"BG_07", "fr_ad607"}, {"BG_08", "fr_ad608"},
    {"BG_09", "fr_ad609"}, {"BG_10", "fr_ad610"}, {"BG_11", "fr_ad611"}, {"BG_12", "fr_ad612"},
    {"BG_13", "fr_ad613"}, {"BG_14", "fr_ad614"}, {"BG_15", "fr_ad615"}, {"BG_16", "fr_ad616"},
    {"BG_17", "fr_ad617"}, {"BG_18", "fr_ad618"}, {"BG_19", "fr_ad619"}, {"BG_20", "fr_ad620"},
    {"BG_21", "fr_ad621"}, {"BG_22", "fr_ad622"}, {"BG_23", "fr_ad623"}, {"BG_24", "fr_ad624"},
    {"BG_25", "fr_ad625"}, {"BG_26", "fr_ad626"}, {"BG_27", "fr_ad627"}, {"BG_28", "fr_ad628"},
    {"BG_29", "fr_ad629"}, {"BG_30", "fr_ad630"}, {"BG_32", "fr_ad631"}, {"BG_33", "fr_ad632"},
    {"BG_34", "fr_ad633"}, {"BG_35", "fr_ad634"}, {"BG_36", "fr_ad635"}, {"BG_37", "fr_ad636"},
    {"BG_38", "fr_ad637"}, {"BG_39", "fr_ad638"}, {"BG_31", "fr_ad639"},
};
static_assert(sizeof kLocations / sizeof kLocations[0] == 39);

}  // namespace

const char* LocationPicture(const char* background) {
  if (!background) return nullptr;
  for (const Location& location : kLocations) {
    // Five characters are compared, so a longer name such as "BG_05x" still finds "fr_ad605". The
    // prefixes are distinct, so the order of the rows does not matter.
    if (std::strncmp(background, location.prefix, 5) == 0) return location.picture;
  }
  return nullptr;
}

int32_t MoneyDigits(int32_t value, DigitCell (&out)[5]) {
  // The step from 12 to 32 is 20 rather than 12, which leaves 8 px for the comma.
  static constexpr int32_t kPlaceX[5] = {0, 12, 32, 44, 56};  // ten-thousands .. units
  static constexpr int32_t kPlaceValue[5] = {10000, 1000, 100, 10, 1};
  if (!MoneyShowable(value)) return 0;
  int32_t count = 0;
  for (int32_t place = 0; place < 5; ++place) {
    // Skips leading zeros only: once the value reaches a place, it reaches all smaller ones. 1205
    // gives 1, 2, 0, 5 at x 12, 32, 44, 56, and 0 gives a single 0 at x 56.
    if (value < kPlaceValue[place] && place < 4) continue;
    out[count++] = {kPlaceX[place], value / kPlaceValue[place] % 10};
  }
  return count;
}

// Splits a month-day number: 710 gives 7 at x 0, 1 at x 36 and 0 at x 56. 1005 gives only the 5 at
// x 56, as month 10 is not drawn and the day has no tens.
int32_t DateDigits(int32_t mmdd, DigitCell (&out)[3]) {
  int32_t count = 0;
  const int32_t month = mmdd / 100, day = mmdd % 100;
  if (mmdd < 0) return 0;
  if (month <= 9) out[count++] = {0, month};
  if (day / 10 != 0) out[count++] = {36, day / 10};
  out[count++] = {56, day % 10};
  return count;
}

int32_t WeekdayCellX(int32_t weekday) { return weekday >= 1 && weekday <= 7 ? (weekday - 1) * 60 : -1; }

// At the starting alpha of 192 the copies stand at 0, 2 and 4 degrees; at 92 each has turned 25
// degrees further.
float PageCopyAngle(int32_t a, int32_t copy) {
  return float(kPageTurnStartAlpha - a) * 0.25f + 2.0f * float(copy);
}
