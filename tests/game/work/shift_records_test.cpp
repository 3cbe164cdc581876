/*
 * Checks how shift data moves between numbered registers and a ShiftRecord, and how flags fill a
 * StatusSnapshot. InitShiftRecord comes first, because it clears the record and reads the weekday
 * that later calls use to find their registers. The read and write helpers then each copy one
 * part, and the tests compare single registers and the number of registers written.
 */
#include "game/work/shift_records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/game/work/fake_work_variables.h"

namespace {

TEST(ShiftRecords, InitLeavesNoStaleWordAndReadsTheDay) {
  FakeWorkVariables vars;
  vars.registers[253] = 723;
  vars.registers[254] = 3;
  vars.registers[163] = 49;
  ShiftRecord record;
  // The fill pattern makes a word that the init skips show up as nonzero.
  std::memset(&record, 0x55, sizeof record);
  InitShiftRecord(vars, &record);
  const int32_t* words = reinterpret_cast<const int32_t*>(&record);
  for (int w = 0; w < 170; ++w) EXPECT_EQ(words[w], 0) << w;
  EXPECT_EQ(record.date, 723);
  EXPECT_EQ(record.weekday, 3);
  EXPECT_EQ(record.storeValue, 49);

  // With the reads failing, the three fields must become 0 rather than keep the pattern.
  vars.failingRegisters = {253, 254, 163};
  std::memset(&record, 0x55, sizeof record);
  InitShiftRecord(vars, &record);
  EXPECT_EQ(record.date, 0);
  EXPECT_EQ(record.weekday, 0);
  EXPECT_EQ(record.storeValue, 0);
}

TEST(ShiftRecords, SupportJobsGoToTheirWeekdayAndLatestSlots) {
  for (int32_t wd : {1, 4, 7}) {
    FakeWorkVariables vars;
    vars.registers[254] = wd;
    ShiftRecord record;
    InitShiftRecord(vars, &record);
    record.morningSupport = 2;
    record.afternoonSupport = 2;
    WriteSupportJobs(vars, &record);
    // Three banks of eight registers hold whole day, morning and afternoon: seven weekday slots,
    // then one for the latest job. For weekday 4 these are 378, 386 and 394, with 382, 390 and 398
    // as the latest. Equal halves of 2 also fill the whole-day slots with 2, though
    // wholeDaySupport was not set.
    for (uint32_t r : {374u + wd, 382u, 382u + wd, 390u, 390u + wd, 398u}) {
      EXPECT_EQ(vars.registers[r], 2) << "weekday " << wd << " register " << r;
    }
    EXPECT_EQ(vars.registers.size(), 7u);  // the six slots and the weekday

    // This bank has no weekday register, so the slot must come from the weekday already in the
    // record. With unequal halves the whole-day slots take wholeDaySupport as it stands.
    FakeWorkVariables split;
    record.wholeDaySupport = 6;  // the caller's word 105
    record.morningSupport = 1;
    record.afternoonSupport = 3;
    WriteSupportJobs(split, &record);
    EXPECT_EQ(split.registers[382], 6);
    EXPECT_EQ(split.registers[382 + wd], 1);
    EXPECT_EQ(split.registers[398], 3);
  }
}

TEST(ShiftRecords, ParametersTodaysJobsAndTheNextWeekRoundTrip) {
  FakeWorkVariables vars;
  vars.registers[254] = 5;
  for (int32_t i = 0; i < kStaffRows; ++i) {
    // Registers keep one parameter for 15 staff in a row, while the record keeps the three
    // parameters of one staff row together. Row 14, parameter 1 moves from register 145 to
    // params[43], with the value 1401.
    for (int32_t k = 0; k < kStaffParams; ++k) vars.registers[116 + i + 15 * k] = 100 * i + k;
    vars.registers[262 + 8 * i] = (i % 4) + 1;
  }
  vars.registers[382 + 5] = 2;
  vars.registers[390 + 5] = 6;
  ShiftRecord record;
  InitShiftRecord(vars, &record);
  ReadStaffParams(vars, &record);
  ReadTodayJobs(vars, &record);
  EXPECT_EQ(record.Param(7, 2), 702);
  EXPECT_EQ(record.params[3 * 14 + 1], 1401);
  EXPECT_EQ(record.todayJobs[6], 3);
  EXPECT_EQ(record.todayMorning, 2);
  EXPECT_EQ(record.todayAfternoon, 6);

  FakeWorkVariables written;
  record.storeValue = 77;
  WriteStaffParams(written, &record);
  EXPECT_EQ(written.registers[116 + 7 + 30], 702);
  EXPECT_EQ(written.registers[163], 77);
  // 15 rows of 3 parameters make 45 registers, and the store value in 163 is the last one.
  EXPECT_EQ(written.registers.size(), 46u);

  for (int32_t i = 0; i < kStaffRows; ++i)
    for (int32_t d = 0; d < kWeekDays; ++d) record.Job(i, d) = (i + d) % 5;
  FakeWorkVariables plan;
  WriteNextWeekPlan(plan, &record);
  // 15 rows of 7 days, stored row by row from 399, so row 14, day 6 lands in register 503.
  EXPECT_EQ(plan.registers.size(), 105u);
  EXPECT_EQ(plan.registers[399], 0);
  EXPECT_EQ(plan.registers[399 + 7 * 14 + 6], (14 + 6) % 5);
}

TEST(ShiftRecords, TheStatusSnapshotReadsItsFlags) {
  FakeWorkVariables vars;
  const uint32_t raised[] = {1698, 2609, 1503, 2302, 1100, 2500, 1201, 1301, 2301, 101, 115, 2104};
  for (uint32_t f : raised) vars.flags[f] = 1;
  StatusSnapshot snapshot;
  std::memset(&snapshot, 0x55, sizeof snapshot);
  ReadStatusSnapshot(vars, &snapshot);
  // Twelve raised flags give seventeen words set to 1, so flags and words do not match one to one.
  // The loop below also compares the words that must stay 0.
  const int ones[] = {0, 12, 14, 22, 24, 38, 41, 42, 52, 54, 68, 73, 13, 23, 39, 40, 53};
  int expected[74] = {};
  for (int w : ones) expected[w] = 1;
  for (int w = 0; w < 74; ++w) EXPECT_EQ(snapshot.word[w], expected[w]) << w;
}

}  // namespace
