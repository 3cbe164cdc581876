#pragma once
// The shift screen's rules: the click map's regions, which cells can be
// selected and where the selection goes after a job is set, the cursors'
// places, the week's dates, the planned part-time staff, the sheet cells of
// the grid and the highlights of a refused plan.
#include <cstdint>

#include "game/work/shift_records.h"
#include "game/work/shift_rules.h"

// Regions of the click map: 1-28 rows 1-4, 29-35 and 36-42 the two support
// rows, 43-46 the job buttons, then auto and OK.
inline constexpr int32_t kShiftCellRegions = 42;
inline constexpr int32_t kShiftFirstJobRegion = 43;
inline constexpr int32_t kShiftLastJobRegion = 46;
inline constexpr int32_t kShiftAutoRegion = 47;
inline constexpr int32_t kShiftOkRegion = 48;
// Blocks 0-3 are rows 1-4, blocks 4 and 5 the two support rows.
inline constexpr int32_t kShiftBlocks = 6;
inline constexpr int32_t kShiftSupportBlock = 4;

struct ShiftCell {
  int32_t block;
  int32_t day;
};
// The cell of region 1-42.
ShiftCell ShiftRegionCell(int32_t region);
int32_t ShiftCellRegion(ShiftCell cell);
// Exempt days, row 1 in week 827 and the locked cells cannot be selected.
bool ShiftCellSelectable(int32_t region, int32_t week, bool locked);
// The first selected cell: 8 in week 827, else 1.
int32_t ShiftFirstSelection(int32_t week);
// Where the selection goes after a job is set in `region`.
int32_t ShiftNextSelection(int32_t region, int32_t week, bool locked);

struct ShiftPoint {
  int32_t x, y;
};
// The screen corner of the cursors over a cell region.
ShiftPoint ShiftCursorAt(int32_t region);
// The corner of a cell on the grid base.
ShiftPoint ShiftCellAt(ShiftCell cell);

// The seven dates (MMDD) of the week planned on `week`.
void ShiftWeekDates(int32_t week, int32_t dates[kWeekDays]);

// The period's hired part-time staff (1-based ids, in row order), at most
// three; the first two are planned.
struct ShiftHiredStaff {
  int32_t count;
  int32_t id[3];
};
ShiftHiredStaff ShiftHired(int32_t week, const StatusSnapshot& snapshot);
SupportIds ShiftSupportIds(const ShiftHiredStaff& hired);

// A 40x20 cell of the job sheet.
struct ShiftSheetCell {
  int32_t x, y;
};
inline constexpr int32_t kShiftSheetNormal = 0;
inline constexpr int32_t kShiftSheetHighlighted = 40;
// Job code 1-4, or the unassigned look for any other value.
ShiftSheetCell ShiftJobCell(int32_t code);
// The opening look of a grid cell: the exempt, greyed and locked looks
// before the code's own.
ShiftSheetCell ShiftOpeningCell(ShiftCell cell, int32_t week, bool locked, int32_t code);

// One piece of a refused plan's highlight: a scratch rectangle drawn at a
// place of the grid.
struct ShiftHighlight {
  int32_t sourceX, sourceY, width, height;
  int32_t x, y;
};
inline constexpr int32_t kShiftMaxHighlights = kShiftMarks;
// The highlights of check `code` 1-4 with the marks `ValidateShift` set;
// the count.
int32_t ShiftHighlights(int32_t code, const int32_t marks[kShiftMarks], ShiftHighlight out[kShiftMaxHighlights]);
