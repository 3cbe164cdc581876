/*
 * Holds the developer menu's item table and works out, from plain numbers, what its screens need:
 * layouts, jump dates, hired ids, selection moves and register writes. Results depend on the
 * arguments alone, and no state is kept between calls. Dates are MMDD numbers such as 725;
 * weekdays run 1-7, while grid days run 0-6. For the week editor, DebugWeekOf comes first, and its
 * result is passed to the cell and selection functions.
 */
#include "game/screens/debug_menu_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/work/part_time_pair.h"
#include "game/work/shift_result_steps.h"
#include "game/work/shift_screen_steps.h"
#include "game/work/staff_names.h"

namespace {

// An item's number is its place here plus one. The layer order is a separate column: the last item
// has 16700005, between the load and config items.
const DebugMenuItem kItems[kDebugMenuItems] = {
    {"DMENU_GAMESTART", 16700001, 160, 0, "最初から始める", DebugAction::kStart, 0},
    {"DMENU_FILEJUMP", 16700002, 180, 40, "ファイルジャンプ", DebugAction::kFileJump, 2},
    {"DMENU_OPSKIP", 16700003, 220, 80, "オープニングを飛ばす", DebugAction::kSkipOpening, 1},
    {"DEBUG_LOAD", 16700004, 100, 120, "ロード", DebugAction::kLoad, -1},
    {"DMENU_CONFIG", 16700006, 120, 160, "コンフィグ", DebugAction::kConfig, -1},
    {"DMENU_EFFECT", 16700007, 120, 200, "演出テスト", DebugAction::kEffectTest, 3},
    {"DMENU_EXTRA", 16700008, 120, 240, "ＥＸＴＲＡ", DebugAction::kExtra, 4},
    {"DMENU_MEMORY", 16700009, 250, 280, "回想モード（未実装）", DebugAction::kMemory, -1},
    {"DMENU_EMOTION", 16700010, 220, 320, "エモーションテスト", DebugAction::kEmotionTest, 6},
    {"DMENU_TRIAL", 16700011, 100, 360, "体験版", DebugAction::kTrial, 7},
    {"DMENU_MOUTHCHK", 16700012, 130, 400, "口パクテスト", DebugAction::kMouthTest, 8},
    {"DMENU_ENDINGCHK", 16700013, 200, 440, "エンディングテスト", DebugAction::kEndingTest, -1},
    {"DMENU_GAMEEND", 16700005, 60, 550, "終了", DebugAction::kEnd, -1},
};

// Heroines 2-14 are staff rows 1-13 (staff id = heroine); these are the two
// the staff names leave out, then the supporting characters.
constexpr const char* kFirstHeroine = "桜井 真琴";
constexpr const char* kLastHeroine = "月島 綾乃";
constexpr int32_t kHeroines = 15;
const char* const kSupporting[9] = {"大塚 誠",   "藤田 健太", "小林 由美", "中村 翔",  "佐藤 優子",
                                    "松本 拓也", "井上 恵",   "木村 大輔", "山口 千里"};

constexpr int32_t kOpeningBefore = 719;
constexpr int32_t kOpeningDate = 710;
constexpr int32_t kFirstHireDate = 723;
constexpr int32_t kLastPeriodDate = 831;
constexpr int32_t kFirstWeekDate = 725;
constexpr int32_t kFirstAugust = 801;
constexpr int32_t kJulyWeekBase = 704;
constexpr int32_t kFirstPartTimeId = 6;
constexpr const char* kHireSuffix = "の採用フラグを立てますか？";

constexpr int32_t kDayOffWeek = 815, kShortWeek = 829;
constexpr int32_t kCellMouseX = 144, kCellMouseY = 249, kDayStride = 68, kRowStride = 31;
// The buttons on the screen: the grid base stands at (56, 208).
constexpr int32_t kJobButtonMouseX = 656, kJobButtonMouseY = 258, kJobButtonStride = 28;
constexpr int32_t kAutoMouseY = 391, kOkMouseY = 417;
constexpr int32_t kButtonAreaLeft = 624, kButtonAreaRight = 768, kButtonAreaTop = 240, kButtonAreaBottom = 392;
constexpr int32_t kPanelColumnStride = 246, kPanelRowStride = 96;
constexpr int32_t kFaceX = 8, kFaceY = 8, kBarX = 118, kBarY = 20, kParamStride = 28;
constexpr int32_t kPanelColumns = 3;
constexpr int32_t kGaugeMax = 100;

int32_t WeekdayOf(int32_t date) {
  // Both bases are weekday 1. August needs its own because MMDD numbers leap from 731 to 801:
  // counted from 704, 801 would be 97 on and come out as weekday 7.
  const int32_t base = date < kFirstAugust ? kJulyWeekBase : kFirstAugust;
  // Dates before the base never reach here: the jump moves them to 710 first.
  return (date - base) % kWeekDays + 1;
}

// The shift screen plans a week two days before it begins (three across a
// month's end: 730 plans 801).
int32_t PlanningDate(int32_t firstDay) {
  const int32_t day = firstDay % 100;
  // The 29 fits a preceding month of 31 days: 801 gives 700 + 29 + 1 = 730, and 802 gives 731.
  return day > 2 ? firstDay - 2 : (firstDay / 100 - 1) * 100 + 29 + day;
}

// The remainder of a negative number is negative or zero in C++, so the count is added before the
// second remainder: Wrap(-1, 7) is 6. The count must be positive.
int32_t Wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

}  // namespace

const DebugMenuItem* DebugMenuItemAt(int32_t n) { return n >= 1 && n <= kDebugMenuItems ? &kItems[n - 1] : nullptr; }

DebugListLayout DebugListLayoutOf(DebugList list) {
  if (list == DebugList::kCharacters) return {24, 16700201, 125, 20, 400, 56, 20, 18};
  return {kHeroines, 16700101, 130, 20, 400, 120, 20, 18};
}

void DebugListLayerName(DebugList list, int32_t n, char* out, size_t size) {
  std::snprintf(out, size, list == DebugList::kCharacters ? "DSELECT_TEXT%02d" : "DEXTRA_TEXT%02d", int(n));
}

const char* DebugListName(DebugList list, int32_t n) {
  // The bound comes from the layout, so more than 24 characters there would need more supporting
  // names as well.
  if (n < 1 || n > DebugListLayoutOf(list).entries) return "";
  if (n == 1) return kFirstHeroine;
  if (n < kHeroines) return StaffFullName(n - 1);
  if (n == kHeroines) return kLastHeroine;
  // Entry 16 takes the first supporting name and entry 24 the ninth.
  return kSupporting[n - kHeroines - 1];
}

DebugJump DebugJumpFor(int32_t date) {
  DebugJump jump{};
  if (date < kOpeningBefore) {
    jump.kind = DebugJumpKind::kOpening;
    jump.date = kOpeningDate;
    std::snprintf(jump.script, sizeof jump.script, "OPENING1");
  } else {
    jump.kind = date < kFirstHireDate    ? DebugJumpKind::kDay
                : date < kFirstWeekDate ? DebugJumpKind::kFirstHires
                                         : DebugJumpKind::kWeekEditor;
    jump.date = date;
    // The day is padded to two digits and the month is not: 725 gives 7M25D_01 and 801 gives
    // 8M01D_01.
    std::snprintf(jump.script, sizeof jump.script, "%dM%02dD_01", int(date / 100), int(date % 100));
  }
  // Taken from the target's date, not the argument, since an opening jump has replaced it: 710 is
  // weekday 7.
  jump.weekday = WeekdayOf(jump.date);
  return jump;
}

bool DebugHireCandidates(int32_t date, int32_t ids[3]) {
  if (date < kFirstHireDate || date > kLastPeriodDate) return false;
  // 723 and 724 come before the first period, so they are raised to 725 and ask about its staff.
  // The value returned is an offset from the first part-time id: 0 gives the ids 6, 7 and 8.
  const int32_t first = PeriodFirstPartTime(std::max(date, kFirstWeekDate));
  for (int32_t n = 0; n < 3; ++n) ids[n] = kFirstPartTimeId + first + n;
  return true;
}

void DebugHiredIds(const int32_t candidates[3], bool firstYes, bool secondYes, int32_t hired[2]) {
  // Two different candidates are hired whatever the answers. With 6, 7 and 8, yes and yes gives 6
  // and 7, yes and no gives 6 and 8, and a no to the first gives 7 and 8 without looking at the
  // second answer.
  hired[0] = firstYes ? candidates[0] : candidates[1];
  hired[1] = firstYes && secondYes ? candidates[1] : candidates[2];
}

void DebugHireQuestion(int32_t id, char* out, size_t size) {
  // Staff rows are one below the ids. The question uses what follows the first space, or the whole
  // name when there is none.
  const char* full = StaffFullName(id - 1);
  const char* space = std::strchr(full, ' ');
  std::snprintf(out, size, "%s%s", space ? space + 1 : full, kHireSuffix);
}

int32_t DebugLateHireDate(int32_t date) {
  // The result is the coming period's first day, so passing it to DebugHireCandidates gives that
  // period's staff instead of those of the date itself.
  if (date == 806 || date == 807) return 808;
  if (date == 820 || date == 821) return 822;
  return 0;
}

DebugWeek DebugWeekOf(int32_t date, int32_t weekday) {
  // The clamp keeps the day within the grid's columns. For 727 on weekday 3 the day is 2, the week
  // begins on 725 and the planning date is 723. Plain subtraction works on MMDD here because 801
  // is weekday 1, so no week spans July and August.
  const int32_t today = std::clamp(weekday, 1, kWeekDays) - 1;
  const int32_t first = date - today;
  return {first, today, PlanningDate(first)};
}

bool DebugCellFixed(const DebugWeek& week, int32_t region) {
  // Outside these two weeks no cell counts as fixed, whatever the shift screen's rule would say.
  if (week.firstDay != kDayOffWeek && week.firstDay != kShortWeek) return false;
  return !ShiftCellSelectable(region, week.shiftWeek, false);
}

int32_t DebugRandomJob(uint32_t random) { return int32_t(random % 4) + 1; }

int32_t DebugFirstSelection(const DebugWeek& week) { return week.firstDay == kShortWeek ? 8 : 1; }

int32_t DebugNextSelection(const DebugWeek& week, int32_t region) {
  return ShiftNextSelection(region, week.shiftWeek, false);
}

int32_t DebugArrowSelection(const DebugWeek& week, int32_t region, int32_t dayStep, int32_t blockStep) {
  ShiftCell cell = ShiftRegionCell(region);
  // A whole row or column can be fixed: the steps are bounded by the grid.
  for (int32_t n = 0; n < kWeekDays * kDebugGridBlocks; ++n) {
    // Each coordinate wraps by itself, so a step left from day 0 lands on day 6 of the same block.
    cell.day = Wrap(cell.day + dayStep, kWeekDays);
    cell.block = Wrap(cell.block + blockStep, kDebugGridBlocks);
    const int32_t next = ShiftCellRegion(cell);
    if (!DebugCellFixed(week, next)) return next;
  }
  // Reached when every cell along the path is fixed; the selection then stays where it was.
  return region;
}

int32_t DebugWheelJob(int32_t code, int32_t step) {
  // Only the sign of the step counts, so a fast wheel turn still moves one code. A code beyond
  // either end wraps as the end itself does.
  if (step > 0) return code <= kJob1 ? kJobDayOff : code - 1;
  if (step < 0) return code >= kJobDayOff ? kJob1 : code + 1;
  return code;
}

int32_t DebugButtonStep(int32_t region, int32_t step) {
  // Regions 43-48 make a count of 6: a step of 1 from 48 wraps to offset 0, which is 43, and a
  // step of -1 from 43 gives 48.
  const int32_t count = kShiftOkRegion - kShiftFirstJobRegion + 1;
  return kShiftFirstJobRegion + Wrap(region - kShiftFirstJobRegion + step, count);
}

DebugPoint DebugCellMousePoint(int32_t region) {
  const ShiftCell cell = ShiftRegionCell(region);
  // Day 2 in block 1 gives 144 + 136 = 280 across and 249 + 31 = 280 down.
  return {kCellMouseX + kDayStride * cell.day, kCellMouseY + kRowStride * cell.block};
}

DebugPoint DebugButtonMousePoint(int32_t region) {
  // The auto and OK buttons break the job buttons' even spacing, so they have their own heights:
  // the fourth job button is at 258 + 84 = 342, auto at 391.
  if (region == kShiftAutoRegion) return {kJobButtonMouseX, kAutoMouseY};
  if (region == kShiftOkRegion) return {kJobButtonMouseX, kOkMouseY};
  return {kJobButtonMouseX, kJobButtonMouseY + kJobButtonStride * (region - kShiftFirstJobRegion)};
}

bool DebugInButtonArea(int32_t x, int32_t y) {
  // The edges count as inside. The auto button's mouse point at 391 falls within the area, the OK
  // button's at 417 below it.
  return x >= kButtonAreaLeft && x <= kButtonAreaRight && y >= kButtonAreaTop && y <= kButtonAreaBottom;
}

DebugPoint DebugPanelFace(int32_t line) {
  return {kFaceX + kPanelColumnStride * (line % kPanelColumns), kFaceY + kPanelRowStride * (line / kPanelColumns)};
}

DebugPoint DebugPanelBar(int32_t line, int32_t k) {
  return {kBarX + kPanelColumnStride * (line % kPanelColumns),
          kBarY + kPanelRowStride * (line / kPanelColumns) + kParamStride * k};
}

// Only the upper end is held here, so 130 is drawn as 100 is; lower values pass on unchanged.
int32_t DebugBarRow(int32_t value) { return ResultBarRow(std::min(value, kGaugeMax)); }

int32_t DebugPlanWrites(int32_t weekday, const int32_t rows[kDebugGridBlocks],
                        const int32_t codes[kDebugGridBlocks][kWeekDays],
                        DebugRegisterWrite out[kDebugMaxPlanWrites]) {
  // Counts the writes and is also the next free place. Left-out lines leave no gaps, so only the
  // first n entries of the array are set. Six lines give 42 writes on weekday 1 and 48 on other
  // days, which is the array's full size.
  int32_t n = 0;
  for (int32_t line = 0; line < kDebugGridBlocks; ++line) {
    const int32_t row = rows[line];
    if (row < 0 || row >= kStaffRows) continue;
    for (int32_t d = 0; d < kWeekDays; ++d) {
      const uint32_t index =
          weekday == 1 ? ShiftRegisters::NextWeekPlan(row, d) : ShiftRegisters::WeekPlan(row, d);
      out[n++] = {index, codes[line][d]};
    }
    // Follows the line's seven plan writes, so each line takes eight places on these days.
    if (weekday != 1) out[n++] = {ShiftRegisters::TodayJob(row), 0};
  }
  return n;
}
