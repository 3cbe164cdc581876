/*
 * Works out what the menu does and shows purely from the values handed in; no state is kept and no
 * register is written here. The day rules turn date, day part and action count into an ending, a
 * rest or a piece of music. The cell rules turn a tab, button or name and its look into a place on
 * the sheet. The step lists hold one value per animation frame, which the position functions then
 * turn into coordinates.
 */
#include "game/screens/command_menu_rules.h"

#include "game/work/shift_records.h"

namespace {

constexpr int32_t kDateNoAfternoon = 718;  // the menu day with a single part
constexpr int32_t kDateLastDay = 818;
constexpr int32_t kDateEveningOnly = 817;

constexpr int32_t kVisitTargets[kVisitButtonCount] = {4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
constexpr int32_t kVisitSnapshotWord = 13;
constexpr int32_t kBlockedTarget = 14;

constexpr int32_t kEveningRestRow = 180;
constexpr int32_t kSystemButtonRow = 180;
// The names begin right of the four tab looks: 4 * 132 = 528.
constexpr int32_t kNameColumn = 528;

constexpr float kColumnTop = 132;
constexpr float kGatheredTop = 131;
constexpr float kColumnRow = 30;
constexpr float kColumnStep = 2;
constexpr float kNameStep = 2.5f;
constexpr float kNameTop = 192;

// The values from FROM (left out) to TO (kept), STEP apart.
std::vector<float> Steps(float from, float to, float step) {
  // STEP must be above zero or the loops never end. From 0 to 30 by 2 gives 15 values, 2 up to 30;
  // equal ends give an empty list.
  std::vector<float> steps;
  if (from < to) {
    for (float v = from + step; v <= to; v += step) steps.push_back(v);
  } else {
    for (float v = from - step; v >= to; v -= step) steps.push_back(v);
  }
  return steps;
}

}  // namespace

bool DayPartOver(const MenuStart& start) {
  return start.actions == 2 || (start.actions == 1 && !start.secondAllowed);
}

int32_t DayPartAfterNoMenu(const MenuStart& start) {
  if (start.date == kDateNoAfternoon || start.date == kDateLastDay) return kEveningDayPart;
  return start.dayPart + 1;
}

bool EveningMenu(const MenuStart& start) {
  return start.dayPart == kEveningDayPart || start.date == kDateEveningOnly;
}

const char* MenuMusic(const MenuStart& start) {
  const bool later = start.dayPart != 0 || start.date == kDateNoAfternoon || start.date == kDateLastDay;
  return later ? "BGM_02.mp2" : "BGM_01.mp2";
}

RestOutcome Rest(const MenuStart& start, bool eveningMenu, int32_t stamina) {
  RestOutcome out{};
  out.result = eveningMenu ? kMenuEveningRest : kMenuRest;
  out.dayPart = start.date == kDateLastDay ? kEveningDayPart : start.dayPart + 1;
  out.stamina = stamina;
  // An evening rest leaves stamina as it was and runs no scene; the fields not set yet keep the
  // zeros of the initializer.
  if (eveningMenu) return out;
  out.stamina = stamina + kRestStamina > kStaminaMax ? kStaminaMax : stamina + kRestStamina;
  out.chipScene = true;
  // On 818 the new day part is already forced to 2, so the old one is tested instead. Otherwise a
  // rest in part 0 leads to part 1 and gives variant 0.
  const int32_t tested = start.date == kDateLastDay ? start.dayPart : out.dayPart;
  out.chipVariant = tested != 1 ? 1 : 0;
  out.fullStamina = out.stamina == kStaminaMax;
  return out;
}

bool TabAvailable(int32_t tab, bool eveningMenu, int32_t date) {
  if (tab < kTabProfiles || tab > kTabSystem) return false;
  // The evening leaves tabs 1, 2 and 6.
  if (eveningMenu && tab >= kTabVisit && tab <= kTabItems) return false;
  if (date == kDateNoAfternoon && (tab == kTabRest || tab == kTabVisit)) return false;
  return true;
}

SheetCell TabCell(int32_t tab, MenuLook look, bool eveningMenu) {
  const int32_t y = tab == kTabRest && eveningMenu ? kEveningRestRow : (tab - 1) * kMenuRowHeight;
  return {int32_t(look) * kTabWidth, y};
}

MenuLook TabStartLook(int32_t tab, bool eveningMenu, int32_t date) {
  return TabAvailable(tab, eveningMenu, date) ? MenuLook::kNormal : MenuLook::kUnavailable;
}

SheetCell SystemButtonCell(int32_t button, MenuLook look) {
  // Buttons count from 1, so button 1 sits at 180 + 30 = 210; row 180 itself is the evening rest
  // tab.
  return {int32_t(look) * kTabWidth, kSystemButtonRow + kMenuRowHeight * button};
}

SheetCell NameCell(int32_t name, MenuLook look) {
  return {kNameColumn + int32_t(look) * kNameWidth, (name - 1) * kMenuRowHeight};
}

int32_t VisitTarget(int32_t button) {
  return button >= 0 && button < kVisitButtonCount ? kVisitTargets[button] : 0;
}

namespace {
bool VisitEnabled(int32_t button, const StatusSnapshot& snapshot) {
  // The range test must come first, as it guards the index; button 9 (target 14) reads word 22.
  return button >= 0 && button < kVisitButtonCount && snapshot.word[kVisitSnapshotWord + button] != 0;
}
}  // namespace

bool VisitChoosable(int32_t button, const StatusSnapshot& snapshot, int32_t lastVisited) {
  return VisitEnabled(button, snapshot) && VisitTarget(button) != lastVisited;
}

SheetCell VisitButtonCell(int32_t button, const StatusSnapshot& snapshot, int32_t lastVisited, bool blocked) {
  const int32_t target = VisitTarget(button);
  if (VisitEnabled(button, snapshot)) {
    return NameCell(target, target == lastVisited ? MenuLook::kUnavailable : MenuLook::kNormal);
  }
  // Row 390 is (14 - 1) * 30, so a blocked target 14 shows its own unavailable name, not the
  // blank.
  return blocked && target == kBlockedTarget ? kBlockedVisitName : kBlankName;
}

MenuPoint NameButtonPlace(int32_t button) {
  return {float(kNameWidth * (button % 2)), kNameTop + float(kMenuRowHeight * (button / 2))};
}

std::vector<float> SpreadSteps(bool open) {
  return open ? Steps(0, kColumnRow, kColumnStep) : Steps(kColumnRow, 0, kColumnStep);
}

float SpreadTabY(float step, int32_t tab, bool open) {
  // At step 30 an open column has its tabs 30 apart, from 162 to 312; gathering ends at step 0
  // with all six on 131.
  return step * float(tab + 1) + (open ? kColumnTop : kGatheredTop);
}

std::vector<float> SlideSteps(bool open) { return SpreadSteps(open); }

float SlideTabY(float step) { return step + kColumnTop; }

// Equals SpreadTabY(30, tab, true), so slid and spread columns rest alike.
float SlideRestY(int32_t tab) { return kColumnTop + kColumnRow + kColumnRow * float(tab); }

std::vector<float> NameSlideSteps(bool open) {
  return open ? Steps(0, kColumnRow, kNameStep) : Steps(kColumnRow, 0, kNameStep);
}

MenuPoint NameButtonAt(float step, int32_t button) {
  // Step is the row distance: at 0 all rows lie on 192, at 30 this matches NameButtonPlace.
  return {float(kNameWidth * (button % 2)), kNameTop + step * float(button / 2)};
}
