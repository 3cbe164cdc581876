/*
 * Keeps the weekly job plan and derives each day's jobs from it. RunDailyShiftStep drives the day:
 * on weekday 1 next week's plan becomes the current one, on weekday 7 the staff parameters are
 * copied, and then today's jobs and work flags are set. The plan passes from registers through the
 * record and back. ShiftWeekPresets separately fills a record with fixed plans for certain dates.
 */
#include "game/work/week_plans.h"

#include <cstring>

namespace {

using Pattern = int32_t[kWeekDays];

// Each pattern lists one job per day; the presets below hand the four patterns to rows 1-4 in
// varying order.
constexpr Pattern kPatternA = {1, 2, 3, 4, 1, 2, 2};
constexpr Pattern kPatternB = {3, 4, 1, 2, 3, 1, 1};
constexpr Pattern kPatternC = {1, 3, 2, 1, 2, 3, 4};
constexpr Pattern kPatternD = {2, 1, 1, 3, 1, 4, 3};

constexpr Pattern kWeek813[4] = {{1, 0, 0, 0, 3, 2, 1}, {1, 0, 0, 0, 3, 3, 2}, {2, 0, 0, 0, 1, 1, 3}, {3, 0, 0, 0, 2, 1, 1}};
constexpr Pattern kWeek820[4] = {{2, 3, 1, 2, 3, 4, 1}, {1, 2, 4, 1, 2, 3, 2}, {2, 4, 3, 1, 1, 2, 3}, {3, 1, 2, 3, 4, 1, 1}};
constexpr Pattern kWeek827[4] = {{0, 0, 0, 0, 0, 0, 0}, {2, 1, 3, 0, 0, 0, 0}, {1, 3, 1, 0, 0, 0, 0}, {3, 2, 2, 0, 0, 0, 0}};

struct WeekPreset {
  int32_t weekCode;
  const Pattern* rows[4];  // rows 1-4
};

constexpr WeekPreset kWeekPresets[] = {
    {723, {&kPatternA, &kPatternB, &kPatternC, &kPatternD}},
    {730, {&kPatternD, &kPatternC, &kPatternB, &kPatternA}},
    {806, {&kPatternC, &kPatternA, &kPatternD, &kPatternB}},
    {813, {&kWeek813[0], &kWeek813[1], &kWeek813[2], &kWeek813[3]}},
    {820, {&kWeek820[0], &kWeek820[1], &kWeek820[2], &kWeek820[3]}},
    {827, {&kWeek827[0], &kWeek827[1], &kWeek827[2], &kWeek827[3]}},
};

constexpr int32_t kRowOneLeaves = 829;
constexpr int32_t kRowFourMayLeave = 828;
constexpr int32_t kPlayerRestWeekday = 3;

// The player rests on weekday 3, except on dates 720 and 831.
bool PlayerWorks(int32_t date, int32_t weekday) {
  return weekday != kPlayerRestWeekday || date == 720 || date == 831;
}

}  // namespace

// Clears all rows first, so a date without a preset leaves an empty plan, and rows other than 1-4
// stay 0.
void ShiftWeekPresets(ShiftRecord* record) {
  std::memset(record->jobs, 0, sizeof record->jobs);
  for (const WeekPreset& preset : kWeekPresets) {
    if (preset.weekCode != record->date) continue;
    for (int32_t r = 0; r < 4; ++r) {
      for (int32_t d = 0; d < kWeekDays; ++d) record->Job(r + 1, d) = (*preset.rows[r])[d];
    }
  }
}

// Next week's cells are read into the record before they are cleared; clearing earlier would lose
// the plan.
void StartShiftWeek(WorkVariables& vars, ShiftRecord* record) {
  for (int32_t i = 0; i < kStaffRows; ++i) {
    for (int32_t d = 0; d < kWeekDays; ++d) vars.GetRegister(ShiftRegisters::NextWeekPlan(i, d), &record->Job(i, d));
  }
  for (int32_t i = 0; i < kStaffRows; ++i) {
    for (int32_t d = 0; d < kWeekDays; ++d) vars.SetRegister(ShiftRegisters::WeekPlan(i, d), record->Job(i, d));
    vars.SetRegister(ShiftRegisters::TodayJob(i), 0);
  }
  // Relies on the plan cells lying between the first and the last register.
  for (uint32_t r = ShiftRegisters::NextWeekPlan(0, 0); r <= ShiftRegisters::NextWeekPlan(kStaffRows - 1, kWeekDays - 1);
       ++r) {
    vars.SetRegister(r, 0);
  }
  for (uint32_t r = ShiftRegisters::WholeDaySupport(1); r <= ShiftRegisters::kLatestAfternoonSupport; ++r) {
    vars.SetRegister(r, 0);
  }
}

// The two overrides change the plan before the loop reads it, so they reach both today's job and
// the work flag.
void ApplyTodayShift(WorkVariables& vars, ShiftRecord* record) {
  const int32_t date = record->date;
  const int32_t wd = record->weekday;
  // Register 254 + 8i + wd is row i's plan cell for day wd - 1.
  if (date >= kRowOneLeaves) vars.SetRegister(ShiftRegisters::WeekPlan(1, wd - 1), kJobUnassigned);
  if (date >= kRowFourMayLeave && vars.Get(ShiftFlags::kRow4DayOff) == 1) {
    vars.SetRegister(ShiftRegisters::WeekPlan(4, wd - 1), kJobDayOff);
  }
  for (int32_t i = 0; i < kStaffRows; ++i) {
    int32_t job = 0;
    vars.GetRegister(ShiftRegisters::WeekPlan(i, wd - 1), &job);
    vars.SetRegister(ShiftRegisters::TodayJob(i), job);
    // Row 0 is the player, whose flag follows the weekday rule instead of the planned job.
    const bool works = i == 0 ? PlayerWorks(date, wd) : job != kJobUnassigned && job != kJobDayOff;
    vars.Set(ShiftFlags::WorksToday(i), works ? 1 : 0);
  }
}

void RunDailyShiftStep(WorkVariables& vars, ShiftRecord* record) {
  InitShiftRecord(vars, record);
  // Must precede ApplyTodayShift, which reads the new plan and fills the TodayJob registers
  // cleared here.
  if (record->weekday == 1) StartShiftWeek(vars, record);
  if (record->weekday == 7) {
    ReadStaffParams(vars, record);
    for (int32_t i = 0; i < kStaffRows; ++i) {
      for (int32_t k = 0; k < kStaffParams; ++k) vars.SetRegister(ShiftRegisters::ParamCopy(i, k), record->Param(i, k));
    }
  }
  ApplyTodayShift(vars, record);
  vars.Set(ShiftFlags::kDailyReset, 0);
}
