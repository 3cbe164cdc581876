/*
 * Checks the fixed week plans and the daily step that keeps the current plan up to date. In the
 * registers each staff row takes eight places from 255 on: seven days and then today's job. On
 * weekday 1 next week's plan moves into that table, today's cell then becomes today's job and sets
 * the works-today flag, and on weekday 7 the parameters are copied for the results. The tests set
 * registers and flags directly and read them back after one call.
 */
#include "game/work/week_plans.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/game/work/fake_work_variables.h"

namespace {

using Row = std::vector<int32_t>;

TEST(WeekPlans, PresetsGiveTheFixedPlanOfTheWeekCode) {
  const Row zero = {0, 0, 0, 0, 0, 0, 0};
  struct Case {
    int32_t week;
    Row rows[4];
  } cases[] = {
      {723, {{1, 2, 3, 4, 1, 2, 2}, {3, 4, 1, 2, 3, 1, 1}, {1, 3, 2, 1, 2, 3, 4}, {2, 1, 1, 3, 1, 4, 3}}},
      {730, {{2, 1, 1, 3, 1, 4, 3}, {1, 3, 2, 1, 2, 3, 4}, {3, 4, 1, 2, 3, 1, 1}, {1, 2, 3, 4, 1, 2, 2}}},
      {806, {{1, 3, 2, 1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 2}, {2, 1, 1, 3, 1, 4, 3}, {3, 4, 1, 2, 3, 1, 1}}},
      {813, {{1, 0, 0, 0, 3, 2, 1}, {1, 0, 0, 0, 3, 3, 2}, {2, 0, 0, 0, 1, 1, 3}, {3, 0, 0, 0, 2, 1, 1}}},
      {820, {{2, 3, 1, 2, 3, 4, 1}, {1, 2, 4, 1, 2, 3, 2}, {2, 4, 3, 1, 1, 2, 3}, {3, 1, 2, 3, 4, 1, 1}}},
      {827, {zero, {2, 1, 3, 0, 0, 0, 0}, {1, 3, 1, 0, 0, 0, 0}, {3, 2, 2, 0, 0, 0, 0}}},
      {724, {zero, zero, zero, zero}},
  };
  for (const Case& c : cases) {
    ShiftRecord record;
    // The fill makes an unwritten cell visible: without it, a row the presets forgot to clear
    // could pass as zero by chance.
    std::memset(&record, 0x55, sizeof record);
    record.date = c.week;
    ShiftWeekPresets(&record);
    for (int32_t i = 0; i < kStaffRows; ++i) {
      for (int32_t d = 0; d < kWeekDays; ++d) {
        const int32_t expected = i >= 1 && i <= 4 ? c.rows[i - 1][d] : 0;
        EXPECT_EQ(record.Job(i, d), expected) << "week " << c.week << " row " << i << " day " << d;
      }
    }
    EXPECT_EQ(record.wholeDaySupport, 0x55555555) << "word 105 is not part of the table";
  }
}

TEST(WeekPlans, WeekdayOneMovesTheNextWeekIntoTheCurrentWeek) {
  FakeWorkVariables vars;
  vars.registers[253] = 725;
  vars.registers[254] = 1;
  // The 105 registers are 15 rows of seven days, and row i, day d gets 1 + (7 * i + d) % 4.
  // Neighbouring rows start at different values, so a plan moved by a row or a day does not match.
  for (uint32_t r = 399; r <= 503; ++r) vars.registers[r] = 1 + (r - 399) % 4;
  for (uint32_t r = 375; r <= 398; ++r) vars.registers[r] = 6;
  for (int32_t i = 0; i < kStaffRows; ++i) vars.registers[262 + 8 * i] = 3;  // yesterday's jobs
  // Left unset on purpose: the step has to fill the record from the registers before it uses it.
  ShiftRecord record;
  RunDailyShiftStep(vars, &record);
  for (int32_t i = 0; i < kStaffRows; ++i) {
    for (int32_t d = 0; d < kWeekDays; ++d) {
      EXPECT_EQ(vars.registers[255 + 8 * i + d], 1 + (7 * i + d) % 4) << i << " " << d;
    }
    // Today (weekday 1) is day 0 of the moved plan.
    EXPECT_EQ(vars.registers[262 + 8 * i], 1 + (7 * i) % 4) << i;
  }
  for (uint32_t r = 399; r <= 503; ++r) EXPECT_EQ(vars.registers[r], 0) << r;
  for (uint32_t r = 375; r <= 398; ++r) EXPECT_EQ(vars.registers[r], 0) << r;
  EXPECT_EQ(vars.flags[2611], 0);
}

TEST(WeekPlans, TodaysJobsAndWorksTodayFlags) {
  struct Case {
    int32_t date, weekday, row4Leaves;
    int32_t row1Cell, row4Cell;  // the plan cells of today
    int32_t row1Job, row4Job;    // today's jobs afterwards
    int32_t row1Works, row4Works;
  } cases[] = {
      {828, 2, 0, 2, 3, 2, 3, 1, 1},
      {829, 2, 0, 2, 3, 0, 3, 0, 1},  // row 1 has left
      {831, 5, 0, 4, 1, 0, 1, 0, 1},
      {827, 4, 1, 1, 2, 1, 2, 1, 1},  // row 4 stays before 828
      {828, 4, 1, 1, 2, 1, 4, 1, 0},
      {830, 7, 1, 3, 0, 0, 4, 0, 0},
  };
  for (const Case& c : cases) {
    FakeWorkVariables vars;
    // With this flag set, row 4 is given a day off from 828 on, even over an empty cell as on 830.
    // Row 1 needs no flag: it keeps its job on 828 and is unassigned from 829.
    vars.flags[1457] = c.row4Leaves;
    vars.registers[254 + 8 + c.weekday] = c.row1Cell;
    vars.registers[254 + 32 + c.weekday] = c.row4Cell;
    ShiftRecord record = {};
    record.date = c.date;
    record.weekday = c.weekday;
    ApplyTodayShift(vars, &record);
    EXPECT_EQ(vars.registers[270], c.row1Job) << c.date;
    EXPECT_EQ(vars.registers[294], c.row4Job) << c.date;
    EXPECT_EQ(vars.flags[102], c.row1Works) << c.date;
    EXPECT_EQ(vars.flags[105], c.row4Works) << c.date;
    // The changed cells stay in the current week's plan.
    EXPECT_EQ(vars.registers[254 + 8 + c.weekday], c.row1Job) << c.date;
    EXPECT_EQ(vars.registers[254 + 32 + c.weekday], c.row4Job) << c.date;
  }
}

TEST(WeekPlans, PartTimeRowsWorkOnJobsOneToThree) {
  FakeWorkVariables vars;
  const int32_t jobs[] = {0, 1, 2, 3, 4};
  // Rows 5 to 9 get the codes 0 to 4 on weekday 3, so both the unassigned and the day-off code are
  // seen to leave the flag at 0.
  for (int32_t j = 0; j < 5; ++j) vars.registers[254 + 8 * (5 + j) + 3] = jobs[j];
  ShiftRecord record = {};
  record.date = 801;
  record.weekday = 3;
  ApplyTodayShift(vars, &record);
  const int32_t works[] = {0, 1, 1, 1, 0};
  for (int32_t j = 0; j < 5; ++j) {
    EXPECT_EQ(vars.registers[262 + 8 * (5 + j)], jobs[j]);
    EXPECT_EQ(vars.flags[106 + j], works[j]) << "job " << jobs[j];
  }
}

TEST(WeekPlans, ThePlayerRestsOnWeekdayThreeExceptTwoDates) {
  struct Case {
    int32_t date, weekday, works;
  } cases[] = {{719, 3, 0}, {720, 3, 1}, {727, 3, 0}, {831, 3, 1}, {803, 1, 1}, {803, 2, 1}, {803, 7, 1}};
  // On weekday 3 dates 720 and 831 are the exceptions, and 719 and 727 show the normal rest. On
  // the other weekdays the player works although the plan cell is 0.
  for (const Case& c : cases) {
    FakeWorkVariables vars;  // the player's own plan cell stays 0
    ShiftRecord record = {};
    record.date = c.date;
    record.weekday = c.weekday;
    ApplyTodayShift(vars, &record);
    EXPECT_EQ(vars.flags[101], c.works) << c.date << " weekday " << c.weekday;
  }
}

TEST(WeekPlans, WeekdaySevenCopiesTheParametersForTheResults) {
  FakeWorkVariables vars;
  vars.registers[254] = 7;
  vars.flags[2611] = 1;
  // Each source register gets a value of its own, so a mix-up between rows or parameters shows:
  // 116 goes to 601 and 160, the last one, to 645.
  for (uint32_t r = 116; r <= 160; ++r) vars.registers[r] = int32_t(r) * 3;
  ShiftRecord record;
  RunDailyShiftStep(vars, &record);
  for (int32_t i = 0; i < kStaffRows; ++i) {
    for (int32_t k = 0; k < kStaffParams; ++k) {
      EXPECT_EQ(vars.registers[601 + i + 15 * k], (116 + i + 15 * k) * 3) << i << " " << k;
    }
  }
  EXPECT_EQ(vars.flags[2611], 0);

  FakeWorkVariables otherDay;
  otherDay.registers[254] = 6;
  otherDay.registers[116] = 40;
  RunDailyShiftStep(otherDay, &record);
  // Looked up with count, since operator[] would add the register and hide whether the step wrote
  // it.
  EXPECT_EQ(otherDay.registers.count(601), 0u);
}

}  // namespace
