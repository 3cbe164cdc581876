/*
 * Stateless arithmetic that ties together click regions, grid cells, pixel places and the special
 * weeks. Regions count seven days per block, and most functions go through that conversion. Weeks
 * are dates written as MMDD numbers, so month ends need their own cases. The order of the tests
 * matters where special cases overlap.
 */
#include "game/work/shift_screen_steps.h"

namespace {

// Centres the 64x33 cursor on a 40x20 cell: with the grid base at 56, 208 the first cell lies at
// 136, 246, which is 12 right of and 7 below the cursor's corner.
constexpr int32_t kCursorX = 124, kCursorY = 239;
constexpr int32_t kCellX = 80, kCellY = 38;
constexpr int32_t kDayStride = 68, kRowStride = 31;
constexpr int32_t kShortWeek1 = 813, kShortWeek2 = 827;
constexpr int32_t kSheetLocked = 120;
constexpr int32_t kSheetDayOff = 60, kSheetUnassigned = 120;
constexpr int32_t kHireFlagWord = 4;  // snapshot word of flag 2601
constexpr int32_t kFirstPartTimeId = 6;

// Grid places of the highlights and their scratch pieces.
constexpr int32_t kGridWidth = 544, kGridHeight = 219;
constexpr int32_t kStripHeight = 33, kColumnWidth = 64;
constexpr int32_t kSupportStripY = 155, kRowStripY = 31, kColumnX = 68;

bool LockedCell(ShiftCell cell, bool locked) {
  // Record row 3 is block 2, because the grid starts at row 1.
  return locked && cell.block == kLockedRow - 1 && (cell.day == 0 || cell.day == 1);
}

// Knows just the ends of July and August; other dates simply count up.
int32_t NextDate(int32_t date) {
  if (date == 731) return 801;
  if (date == 831) return 901;
  return date + 1;
}

}  // namespace

// Region 29 gives 28 / 7 = 4 and 28 % 7 = 0, the first day of the first support row.
ShiftCell ShiftRegionCell(int32_t region) { return {(region - 1) / kWeekDays, (region - 1) % kWeekDays}; }

int32_t ShiftCellRegion(ShiftCell cell) { return kWeekDays * cell.block + cell.day + 1; }

bool ShiftCellSelectable(int32_t region, int32_t week, bool locked) {
  // Must come first: region 0 would otherwise turn into day -1.
  if (region < 1 || region > kShiftCellRegions) return false;
  const ShiftCell cell = ShiftRegionCell(region);
  if (ShiftExemptDay(week, cell.day)) return false;
  if (week == kShortWeek2 && cell.block == 0) return false;
  return !LockedCell(cell, locked);
}

int32_t ShiftFirstSelection(int32_t week) { return week == kShortWeek2 ? 8 : 1; }

int32_t ShiftNextSelection(int32_t region, int32_t week, bool locked) {
  const int32_t day = ShiftRegionCell(region).day;
  // Jumps over the exempt days 1-3, as from region 1 to 5.
  if (week == kShortWeek1 && day == 0) return region + 4;
  // Region 38 is day 2 of the last block. This test must precede the general day 2 step, which
  // would give 43, a job button.
  if (week == kShortWeek2 && region == 38) return 8;
  // Regions 15 and 16 are the locked cells.
  if (locked && region == 14) return 17;
  // Days 3-6 are exempt, so day 2 leads to day 0 of the next block: 10 to 15.
  if (week == kShortWeek2 && day == 2) return region + 5;
  if (region == kShiftCellRegions) return 1;
  return region + 1;
}

ShiftPoint ShiftCursorAt(int32_t region) {
  const ShiftCell cell = ShiftRegionCell(region);
  return {kCursorX + kDayStride * cell.day, kCursorY + kRowStride * cell.block};
}

ShiftPoint ShiftCellAt(ShiftCell cell) { return {kCellX + kDayStride * cell.day, kCellY + kRowStride * cell.block}; }

void ShiftWeekDates(int32_t week, int32_t dates[kWeekDays]) {
  // Two days on crosses the month end here: 730 + 71 = 801, and 830 + 71 = 901.
  const bool turns = (week >= 730 && week <= 797) || (week >= 830 && week <= 897);
  dates[0] = week + (turns ? 71 : 2);
  for (int32_t d = 1; d < kWeekDays; ++d) dates[d] = NextDate(dates[d - 1]);
}

ShiftHiredStaff ShiftHired(int32_t week, const StatusSnapshot& snapshot) {
  int32_t period = -1;
  if (week == 723 || week == 730) period = 0;
  if (week == 806 || week == 813) period = 1;
  if (week == 820 || week == kShortWeek2) period = 2;
  ShiftHiredStaff hired{};
  if (period < 0) return hired;
  for (int32_t n = 0; n < 3; ++n) {
    // Three flags per period: period 2 with n = 1 gives index 7, snapshot word 11 and id 13.
    // Unused ids stay 0.
    const int32_t index = 3 * period + n;
    if (snapshot.word[kHireFlagWord + index] != 0) hired.id[hired.count++] = kFirstPartTimeId + index;
  }
  return hired;
}

SupportIds ShiftSupportIds(const ShiftHiredStaff& hired) { return {{hired.id[0], hired.id[1]}}; }

ShiftSheetCell ShiftJobCell(int32_t code) {
  if (code >= kJob1 && code <= kJobDayOff) return {kShiftSheetNormal, 20 * (code - 1)};
  return {kShiftSheetNormal, kSheetUnassigned};
}

ShiftSheetCell ShiftOpeningCell(ShiftCell cell, int32_t week, bool locked, int32_t code) {
  // Tested before the exempt days, so row 1 looks locked across the whole of week 827.
  if (week == kShortWeek2 && cell.block == 0) return {kSheetLocked, kSheetUnassigned};
  if (ShiftExemptDay(week, cell.day)) {
    return {kShiftSheetNormal, week == kShortWeek1 ? kSheetDayOff : kSheetUnassigned};
  }
  if (LockedCell(cell, locked)) return {kSheetLocked, kSheetDayOff};
  return ShiftJobCell(code);
}

int32_t ShiftHighlights(int32_t code, const int32_t marks[kShiftMarks], ShiftHighlight out[kShiftMaxHighlights]) {
  int32_t n = 0;
  // The sources match the scratch surface's layout, with the strip below the 544x219 grid copy and
  // the column to its right.
  const ShiftHighlight strip{0, kGridHeight, kGridWidth, kStripHeight, 0, 0};
  const ShiftHighlight column{kGridWidth, 0, kColumnWidth, kGridHeight, 0, 0};
  // A mark means a row or a day depending on the code. Mark 5 puts a row strip at 31 + 31 * 5 =
  // 186; mark 6 puts a day column at 68 + 68 * 6 = 476.
  for (int32_t m = 0; m < kShiftMarks; ++m) {
    if (marks[m] == 0) continue;
    if (code == kCheckUnassignedPartTime && m >= 4 && m <= 5) {
      out[n] = strip;
      out[n++].y = kSupportStripY + kRowStride * (m - 4);
    } else if (code == kCheckRowTooManyDaysOff && m <= 5) {
      out[n] = strip;
      out[n++].y = kRowStripY + kRowStride * m;
    } else if (code == kCheckDayTooManyOff || code == kCheckDayLacksJob) {
      out[n] = column;
      out[n++].x = kColumnX + kDayStride * m;
    }
  }
  return n;
}
