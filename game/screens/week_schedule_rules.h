#pragma once
// The items page's week schedule: where the panel stands, the dates of the
// week, the staff lines and every cell drawn from the schedule's sheets.
// Dates are MMDD.
#include <cstdint>
#include <vector>

#include "game/work/shift_records.h"

inline constexpr int32_t kScheduleWidth = 544;
inline constexpr int32_t kScheduleHeight = 313;
inline constexpr int32_t kScheduleUpperHeight = 219;
inline constexpr int32_t kScheduleLowerHeight = 94;
inline constexpr int32_t kScheduleMaxLines = 6;

// The panel's place on the screen and the rows of it that show.
struct SchedulePlace {
  int32_t x, y;
  int32_t shownHeight;
  bool lowerPart;  // "fr_bs002" below the upper part
};
SchedulePlace WeekSchedulePlace(int32_t date);

// The calendar day after and before a date.
int32_t NextScheduleDate(int32_t date);
int32_t PreviousScheduleDate(int32_t date);
// The seven dates of the week that holds `date` on `weekday` (1-7).
void WeekDates(int32_t date, int32_t weekday, int32_t out[kWeekDays]);

// The staff ids of the panel's lines, top down.
struct ScheduleLines {
  int32_t id[kScheduleMaxLines];
  int32_t count;
};
ScheduleLines WeekScheduleLines(int32_t date, const StatusSnapshot& snapshot);

// The current week's job codes, by staff row and day.
struct WeekPlanJobs {
  int32_t job[kStaffRows][kWeekDays];
};

enum class ScheduleSheet { kDigits, kNamePlates, kCells };

// One cell copied from a sheet into the panel, in drawing order.
struct ScheduleBlit {
  ScheduleSheet sheet;
  int32_t x, y, w, h;
  int32_t sourceX, sourceY;
};
std::vector<ScheduleBlit> WeekScheduleBlits(int32_t date, int32_t weekday, const StatusSnapshot& snapshot,
                                            const WeekPlanJobs& plan);
