/*
 * Turns a date, a weekday, a status snapshot and the week's plan into the list of sheet copies
 * that make up the schedule panel. WeekScheduleBlits runs the build: dates first, then a name
 * plate for each staff line, then the day cells of those lines, then the extra lines. Positions
 * are relative to the panel, and a later entry in the list lands on top of an earlier one at the
 * same place. The special weeks are recognised by the date passed in, not by the dates of the
 * single columns.
 */
#include "game/screens/week_schedule_rules.h"

#include "game/work/part_time_pair.h"

namespace {

constexpr int32_t kPanelX = 220, kPanelY = 100;
constexpr int32_t kEarlyPanelY = 168, kEarlyShownHeight = 157;
constexpr int32_t kFirstPeriodDate = 725;
constexpr int32_t kLastPeriodDate = 831;

constexpr int32_t kDigitWidth = 12, kDigitHeight = 16;
constexpr int32_t kDateX = 99, kDayPitch = 68, kDateY = 4;
// Offsets from the day's tens digit: the month stands 22 to its left, the units one digit width to
// its right.
constexpr int32_t kMonthOffset = -22, kUnitsOffset = 12;
constexpr int32_t kSaturdayRow = 16, kSundayRow = 32;

constexpr int32_t kPlateWidth = 54, kPlateHeight = 22, kPlateX = 9, kPlateY = 37;
constexpr int32_t kLinePitch = 31;

constexpr int32_t kCellWidth = 40, kCellHeight = 20, kCellX = 80, kCellY = 38;
constexpr int32_t kClosedCell = 60;  // sheet rows of the fixed cells
constexpr int32_t kAwayCell = 120;
constexpr int32_t kMarkCell = 140;
// These lines lie below the 219 rows of the upper part, so they need the full panel.
constexpr int32_t kExtraLineY[3] = {225, 256, 287};

constexpr int32_t kRegularIds[4] = {2, 3, 4, 5};
constexpr int32_t kFarewellStaffId = 2;
constexpr int32_t kTrainingStaffId = 4;
constexpr int32_t kTrainingWord = 69;

// February has 28 days in every year, and a month outside 1..12 counts as 31 so that the table is
// not read out of bounds.
int32_t DaysInMonth(int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 ? kDays[month - 1] : 31;
}

bool ClosedDays(int32_t date) { return date >= 815 && date <= 821; }
// There is no upper bound: 901 and later dates count as well.
bool LastDays(int32_t date) { return date >= 829; }

ScheduleBlit Cell(int32_t x, int32_t y, int32_t sourceY) {
  return {ScheduleSheet::kCells, x, y, kCellWidth, kCellHeight, 0, sourceY};
}

void AddDigit(std::vector<ScheduleBlit>& out, int32_t x, int32_t row, int32_t digit) {
  out.push_back({ScheduleSheet::kDigits, x, kDateY, kDigitWidth, kDigitHeight, kDigitWidth * digit, row});
}

void AddDates(std::vector<ScheduleBlit>& out, int32_t date, int32_t weekday) {
  int32_t dates[kWeekDays];
  WeekDates(date, weekday, dates);
  for (int32_t d = 0; d < kWeekDays; ++d) {
    const int32_t x = kDateX + kDayPitch * d;
    const int32_t row = d == 5 ? kSaturdayRow : d == 6 ? kSundayRow : 0;
    // 831 gives month 8 and day 31, drawn as 8 at x - 22, 3 at x and 1 at x + 12.
    const int32_t month = dates[d] / 100 % 10, day = dates[d] % 100;
    AddDigit(out, x + kMonthOffset, row, month);
    // A day below 10 leaves the tens place blank, so the units stay aligned across the week.
    if (day >= 10) AddDigit(out, x, row, day / 10);
    AddDigit(out, x + kUnitsOffset, row, day % 10);
  }
}

void AddLineCells(std::vector<ScheduleBlit>& out, int32_t date, int32_t id, int32_t y,
                  const StatusSnapshot& snapshot, const WeekPlanJobs& plan) {
  for (int32_t d = 0; d < kWeekDays; ++d) {
    const int32_t x = kCellX + kDayPitch * d;
    // From 829 on this line shows the away cell in all its columns, and its plan is not read.
    if (id == kFarewellStaffId && LastDays(date)) {
      out.push_back(Cell(x, y, kAwayCell));
      continue;
    }
    // Training covers the first two columns in the week from 822 to 828, and only while the
    // snapshot word is set.
    const bool training = id == kTrainingStaffId && d <= 1 && date >= 822 && date <= 828 &&
                          snapshot.word[kTrainingWord] != 0;
    if (training || (ClosedDays(date) && d >= 1 && d <= 3)) {
      out.push_back(Cell(x, y, kClosedCell));
      continue;
    }
    // No continue here: a job planned for the day is pushed afterwards and lands over the away
    // cell.
    if (LastDays(date) && d >= 3) out.push_back(Cell(x, y, kAwayCell));
    // A code the plan cannot hold draws nothing, as an unassigned day does.
    const int32_t code = plan.job[id - 1][d];
    // The sheet holds one job per 20-pixel row: code 3 is read from row 40.
    if (code >= kJob1 && code <= kJobDayOff) out.push_back(Cell(x, y, (code - 1) * kCellHeight));
  }
}

// Fills the three lines under the staff lines, which have neither name plate nor plan and stay
// empty outside the two special periods.
void AddExtraLines(std::vector<ScheduleBlit>& out, int32_t date) {
  if (ClosedDays(date)) {
    for (int32_t y : kExtraLineY)
      for (int32_t d = 1; d <= 3; ++d) out.push_back(Cell(kCellX + kDayPitch * d, y, kClosedCell));
  }
  if (LastDays(date)) {
    for (int32_t y : kExtraLineY)
      for (int32_t d = 3; d < kWeekDays; ++d) out.push_back(Cell(kCellX + kDayPitch * d, y, kAwayCell));
    // Column 2 comes just before the away cells, which start at column 3, so the mark overlaps
    // none of them.
    out.push_back(Cell(kCellX + kDayPitch * 2, kExtraLineY[0], kMarkCell));
  }
}

}  // namespace

SchedulePlace WeekSchedulePlace(int32_t date) {
  // The early panel shows 157 rows, enough for four lines: the fourth plate ends at 37 + 3 * 31 +
  // 22 = 152.
  if (date < kFirstPeriodDate) return {kPanelX, kEarlyPanelY, kEarlyShownHeight, false};
  return {kPanelX, kPanelY, kScheduleHeight, true};
}

int32_t NextScheduleDate(int32_t date) {
  const int32_t month = date / 100, day = date % 100;
  if (day < DaysInMonth(month)) return date + 1;
  // 831 becomes 901, and 1231 becomes 101 because 12 % 12 + 1 is 1.
  return (month % 12 + 1) * 100 + 1;
}

int32_t PreviousScheduleDate(int32_t date) {
  const int32_t month = date / 100, day = date % 100;
  if (day > 1) return date - 1;
  // 901 goes back to 831, and 101 to 1231.
  const int32_t previous = month <= 1 ? 12 : month - 1;
  return previous * 100 + DaysInMonth(previous);
}

void WeekDates(int32_t date, int32_t weekday, int32_t out[kWeekDays]) {
  // Stepped back day by day, so that a week begun in the previous month
  // starts on that month's date.
  int32_t first = date;
  // Weekday 1 takes no step. Date 902 on weekday 3 takes two, to 901 and 831. The second bound
  // stops a weekday above 7 after six steps.
  for (int32_t back = 1; back < weekday && back < kWeekDays; ++back) first = PreviousScheduleDate(first);
  out[0] = first;
  for (int32_t d = 1; d < kWeekDays; ++d) out[d] = NextScheduleDate(out[d - 1]);
}

ScheduleLines WeekScheduleLines(int32_t date, const StatusSnapshot& snapshot) {
  ScheduleLines lines{};
  for (int32_t id : kRegularIds) lines.id[lines.count++] = id;
  // After the last period date only the four regulars have lines.
  if (date > kLastPeriodDate) return lines;
  const StaffIdPair pair = PeriodPartTimePair(date, snapshot);
  // An id of 0 marks an empty place in the pair and takes no line, so the lines stay without gaps.
  for (int32_t id : pair.id)
    if (id != 0) lines.id[lines.count++] = id;
  return lines;
}

std::vector<ScheduleBlit> WeekScheduleBlits(int32_t date, int32_t weekday, const StatusSnapshot& snapshot,
                                            const WeekPlanJobs& plan) {
  std::vector<ScheduleBlit> out;
  AddDates(out, date, weekday);
  const ScheduleLines lines = WeekScheduleLines(date, snapshot);
  for (int32_t k = 0; k < lines.count; ++k) {
    const int32_t id = lines.id[k];
    // Plates are stacked in the sheet by staff id: id 3 is read from row 44, whatever line it
    // stands on.
    out.push_back({ScheduleSheet::kNamePlates, kPlateX, kPlateY + kLinePitch * k, kPlateWidth, kPlateHeight, 0,
                   (id - 1) * kPlateHeight});
  }
  for (int32_t k = 0; k < lines.count; ++k)
    AddLineCells(out, date, lines.id[k], kCellY + kLinePitch * k, snapshot, plan);
  AddExtraLines(out, date);
  return out;
}
