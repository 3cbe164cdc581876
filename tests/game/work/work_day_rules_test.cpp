// The rules of the day's work scenes and of the next morning.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/work/work_day_rules.h"
#include "tests/game/work/fake_work_variables.h"

namespace {

// Rows a test leaves alone keep job 0, which matches none of the player's jobs used here. Weekday
// 2 keeps the extra gain of helped rows, which weekday 4 takes away.
ShiftRecord Day(int32_t date, int32_t morning, int32_t afternoon) {
  ShiftRecord record{};
  record.date = date;
  record.weekday = 2;
  record.todayMorning = morning;
  record.todayAfternoon = afternoon;
  return record;
}

// The highest allowed row at the player's job stands beside the player; the
// morning never takes rows 4-8 or 12, the afternoon never rows 3 or 9-11;
// row 1 stays away with flag 1154 (in the afternoon only at value 1), row 2
// on 831 with flag 1241.
TEST(PartnerRowTest, HighestAllowedRowAtThePlayersJob) {
  const struct {
    const char* name;
    WorkDayPart part;
    // The record below puts the player at job 1 in the morning and 2 in the afternoon, so {2, 1},
    // {10, 2} leaves only row 2 beside the player in the morning.
    std::vector<std::pair<int32_t, int32_t>> jobs;  // row, job today
    // The first value is flag 1154, the second flag 1241: {2, 0} bars row 1 from the morning only,
    // {1, 0} from both shifts.
    PartnerFlags flags;
    int32_t date;
    // 0 is also the answer for nobody, so row 0 at the player's job reads the same as an empty
    // shift.
    int32_t row;
  } cases[] = {
      {"highest of two", WorkDayPart::kMorning, {{2, 1}, {10, 1}}, {}, 720, 10},
      {"other job", WorkDayPart::kMorning, {{2, 1}, {10, 2}}, {}, 720, 2},
      {"morning skips 4-8 and 12", WorkDayPart::kMorning, {{4, 1}, {8, 1}, {12, 1}}, {}, 720, 0},
      {"morning takes 13", WorkDayPart::kMorning, {{13, 1}, {9, 1}}, {}, 720, 13},
      {"afternoon skips 13", WorkDayPart::kAfternoon, {{13, 2}, {12, 2}}, {}, 720, 12},
      {"afternoon skips 3 and 9-11", WorkDayPart::kAfternoon, {{3, 2}, {9, 2}, {11, 2}}, {}, 720, 0},
      {"afternoon takes 4-8", WorkDayPart::kAfternoon, {{5, 2}}, {}, 720, 5},
      {"row 1 away in the morning", WorkDayPart::kMorning, {{1, 1}}, {1, 0}, 720, 0},
      {"row 1 at 2 in the morning", WorkDayPart::kMorning, {{1, 1}}, {2, 0}, 720, 0},
      {"row 1 at 2 in the afternoon", WorkDayPart::kAfternoon, {{1, 2}}, {2, 0}, 720, 1},
      {"row 1 at 1 in the afternoon", WorkDayPart::kAfternoon, {{1, 2}}, {1, 0}, 720, 0},
      {"row 2 away on 831", WorkDayPart::kMorning, {{2, 1}, {1, 1}}, {0, 1}, 831, 1},
      {"row 2 on 830", WorkDayPart::kMorning, {{2, 1}, {1, 1}}, {0, 1}, 830, 2},
      {"row 0 never", WorkDayPart::kMorning, {{0, 1}}, {}, 720, 0},
  };
  for (const auto& c : cases) {
    ShiftRecord record = Day(c.date, 1, 2);
    for (const auto& [row, job] : c.jobs) record.todayJobs[row] = job;
    EXPECT_EQ(FindPartnerRow(record, c.part, c.flags), c.row) << c.name;
  }
}

// The scene call: partner figures by period, the dish scene's own index,
// the storeroom partner's days, the row-0 figure's look, the score.
TEST(WorkSceneCallTest, FiguresScoresAndStationsByJob) {
  const struct {
    const char* name;
    // The scores 70 and 40 differ so that the result tells which was taken: 70 with a partner row
    // beside the player, 40 without one, and 40 at cleaning even with row 5.
    WorkSceneInputs in;
    // A chipIndex of 255 means no figure. Waiter and cashier count from row 1: row 3 in period 1
    // gives 13 + 2 = 15, row 4 in period 2 gives 17 + 3 = 20, but row 9 keeps 8 in period 2. The
    // dish scene counts from row 0, so row 3 in period 2 gives 19 + 3 = 22. Row 0 takes the
    // partner's place there and row0Variant stays 0; at waiter and cashier it is the period plus
    // 1.
    WorkSceneCall call;
  } cases[] = {
      {"waiter row 2", {1, WorkDayPart::kMorning, 2, 0, 70, 40, 720, 2}, {1, 0, 1, 0, 70, 0}},
      {"cashier row 3 period 1", {2, WorkDayPart::kAfternoon, 3, 1, 70, 40, 801, 2}, {2, 1, 15, 2, 70, 0}},
      {"waiter row 4 period 2", {1, WorkDayPart::kMorning, 4, 1, 70, 40, 815, 2}, {1, 0, 20, 3, 70, 0}},
      {"waiter row 9 period 2", {1, WorkDayPart::kMorning, 9, 0, 70, 40, 815, 2}, {1, 0, 8, 0, 70, 0}},
      {"waiter alone", {1, WorkDayPart::kMorning, 0, 1, 70, 40, 720, 2}, {1, 0, 255, 1, 40, 0}},
      {"dish nobody", {3, WorkDayPart::kMorning, 0, 0, 70, 40, 720, 2}, {3, 0, 255, 0, 40, 0}},
      {"dish row 0", {3, WorkDayPart::kMorning, 0, 1, 70, 40, 720, 2}, {3, 0, 0, 0, 40, 0}},
      {"dish row 0 period 1", {3, WorkDayPart::kMorning, 0, 1, 70, 40, 725, 2}, {3, 0, 14, 0, 40, 0}},
      {"dish row 3 period 2", {3, WorkDayPart::kMorning, 3, 0, 70, 40, 821, 2}, {3, 0, 22, 0, 70, 0}},
      {"dish row 7 period 1", {3, WorkDayPart::kMorning, 7, 0, 70, 40, 730, 2}, {3, 0, 7, 0, 70, 0}},
      {"storeroom weekday 2", {5, WorkDayPart::kMorning, 0, 1, 70, 40, 720, 2}, {5, 0, 255, 0, 40, 0}},
      {"storeroom weekday 2 on 719", {5, WorkDayPart::kMorning, 0, 1, 70, 40, 719, 2}, {5, 0, 255, 0, 40, 1}},
      {"storeroom 721", {5, WorkDayPart::kMorning, 0, 1, 70, 40, 721, 3}, {5, 0, 255, 0, 40, 0}},
      {"storeroom 722", {5, WorkDayPart::kMorning, 0, 1, 70, 40, 722, 5}, {5, 0, 255, 0, 40, 0}},
      {"storeroom 723", {5, WorkDayPart::kMorning, 0, 1, 70, 40, 723, 3}, {5, 0, 255, 0, 40, 1}},
      {"cleaning period 2", {6, WorkDayPart::kAfternoon, 0, 1, 70, 40, 810, 3}, {6, 1, 255, 3, 40, 0}},
      {"cleaning store even with a partner", {6, WorkDayPart::kMorning, 5, 0, 70, 40, 720, 3}, {6, 0, 255, 0, 40, 0}},
  };
  for (const auto& c : cases) {
    const WorkSceneCall call = PlanWorkScene(c.in);
    EXPECT_EQ(call.job, c.call.job) << c.name;
    EXPECT_EQ(call.variant, c.call.variant) << c.name;
    EXPECT_EQ(call.chipIndex, c.call.chipIndex) << c.name;
    EXPECT_EQ(call.row0Variant, c.call.row0Variant) << c.name;
    EXPECT_EQ(call.score, c.call.score) << c.name;
    EXPECT_EQ(call.storeroomPartner, c.call.storeroomPartner) << c.name;
  }
  // The office PC and codes outside the stations play nothing.
  for (int32_t job : {4, 0, 7, -1, 255}) {
    // The other inputs describe a full cast, so the 0 comes from the job code alone.
    EXPECT_EQ(PlanWorkScene({job, WorkDayPart::kMorning, 2, 1, 70, 40, 720, 2}).job, 0) << job;
  }
}

// Working rows gain 5 at their own job (2 more at the player's job except on
// weekday 4, capped at 100); the store value moves by the sum of tenths
// minus 10, halved away from zero, never below 0.
TEST(StaffGainTest, ParamsGrowAndTheStoreFollows) {
  ShiftRecord record = Day(720, 1, 3);
  // A row gains only with a nonzero entry here and a job from 1 to 3, and the parameter raised is
  // the job minus 1. Rows 4 and 6 work, yet neither grow nor count towards the store.
  int32_t works[kStaffRows] = {};
  works[0] = 1;  // the player has no parameter gain
  record.todayJobs[0] = 1;
  works[1] = 1, record.todayJobs[1] = 1, record.Param(1, 0) = 50;   // helped: 57
  works[2] = 1, record.todayJobs[2] = 2, record.Param(2, 1) = 98;   // capped: 100
  works[3] = 1, record.todayJobs[3] = 3, record.Param(3, 2) = 10;   // helped: 17
  works[4] = 1, record.todayJobs[4] = 4, record.Param(4, 0) = 30;   // day off: no parameter
  works[5] = 0, record.todayJobs[5] = 1, record.Param(5, 0) = 30;   // not working
  works[6] = 1, record.todayJobs[6] = 9, record.Param(6, 2) = 30;   // no such job
  record.storeValue = 20;
  // Tenths are cut off row by row: 57, 100 and 17 give 5, 10 and 1. Dividing the total of 174
  // instead would give 17 and move the store by 4, not 3.
  GrowStaffParams(&record, works);
  EXPECT_EQ(record.Param(1, 0), 57);
  EXPECT_EQ(record.Param(2, 1), 100);
  EXPECT_EQ(record.Param(3, 2), 17);
  EXPECT_EQ(record.Param(4, 0), 30);
  EXPECT_EQ(record.Param(5, 0), 30);
  EXPECT_EQ(record.Param(6, 2), 30);
  EXPECT_EQ(record.Param(0, 0), 0);
  // 5 + 10 + 1 = 16: (16 - 10) / 2 = 3.
  EXPECT_EQ(record.storeValue, 23);

  // Row 1 shares the player's job in both shifts, so 55 instead of 57 shows that weekday 4 drops
  // the extra 2.
  ShiftRecord thursday = Day(720, 1, 1);
  thursday.weekday = 4;
  int32_t one[kStaffRows] = {0, 1};
  thursday.todayJobs[1] = 1;
  thursday.Param(1, 0) = 50;
  GrowStaffParams(&thursday, one);
  EXPECT_EQ(thursday.Param(1, 0), 55);

  // The store change by the sum s of tenths.
  const struct {
    // The sum uses the parameter after its gain: 95 becomes 100, ten tenths, and the store stays
    // at 30. 65 becomes 70, and (7 - 10) / 2 = -1.5 rounds to -2. -5 becomes 0 and costs 5, which
    // takes a store of 3 to 0 and not to -2.
    int32_t param;  // one row's parameter before its gain of 5
    int32_t store, after;
  } cases[] = {{95, 30, 30}, {85, 30, 29}, {75, 30, 29}, {65, 30, 28}, {55, 30, 28}, {-5, 30, 25}, {-5, 3, 0}};
  for (const auto& c : cases) {
    // Job 6 keeps the player away from the row's job 2, so the gain is exactly 5.
    ShiftRecord day = Day(720, 6, 6);
    int32_t row[kStaffRows] = {0, 1};
    day.todayJobs[1] = 2;
    day.Param(1, 1) = c.param;
    day.storeValue = c.store;
    GrowStaffParams(&day, row);
    EXPECT_EQ(day.storeValue, c.after) << c.param;
  }
  // One row adds at most 10 tenths and cannot raise the store, so a rise needs two.
  ShiftRecord busy = Day(720, 6, 6);
  int32_t two[kStaffRows] = {0, 1, 1};
  busy.todayJobs[1] = busy.todayJobs[2] = 1;
  busy.Param(1, 0) = busy.Param(2, 0) = 55;  // 6 + 6 = 12: +1
  busy.storeValue = 30;
  GrowStaffParams(&busy, two);
  EXPECT_EQ(busy.storeValue, 31);
}

TEST(NextDayTest, PicturesAndEventMornings) {
  const struct {
    int32_t date;
    // These flags are set to 1. Some have a second flag that ends their effect: 1341 alone makes
    // 720 an event day, 1341 with 1346 does not. Others hang on the date: 1114 counts on 805 but
    // not on 806.
    std::vector<uint32_t> flags;
    // The picture is chosen apart from the event day: 818 gives 1 with no event, 718 an event with
    // no picture, and 829 with flag 2327 gives both.
    int32_t scene;
    bool eventDay;
  } cases[] = {
      {720, {}, 0, false},          {718, {}, 0, true},           {818, {}, 1, false},
      {829, {}, 0, false},          {829, {2327}, 2, true},       {828, {2327}, 0, false},
      {829, {1035}, 0, true},       {829, {1137}, 0, true},       {805, {1114}, 0, true},
      {806, {1114}, 0, false},      {725, {1205}, 0, true},   {728, {1210}, 0, true},
      {801, {1213}, 0, true},       {720, {1341}, 0, true},       {720, {1341, 1346}, 0, false},
      {817, {1450}, 0, true},       {720, {1457}, 0, true},       {720, {1457, 1460}, 0, false},
      {828, {1616}, 0, true},       {827, {1616}, 0, false},      {829, {1616, 1619}, 0, false},
      {720, {2113}, 0, true},       {720, {2113, 2119}, 0, false}, {818, {1450}, 1, false},
  };
  for (const auto& c : cases) {
    FakeWorkVariables vars;
    for (uint32_t flag : c.flags) vars.flags[flag] = 1;
    EXPECT_EQ(NextDayScene(c.date, vars), c.scene) << c.date;
    EXPECT_EQ(NextDayIsEventDay(c.date, vars), c.eventDay) << c.date << " " << c.flags.size();
  }
}

TEST(PeriodTest, DatesFallIntoThreePeriods) {
  // Both ends of a period belong to it: 725 to 807 is period 1 and 808 to 821 period 2. Dates on
  // either side, and -1, fall back to 0.
  const std::pair<int32_t, int32_t> cases[] = {{724, 0}, {725, 1}, {807, 1}, {808, 2}, {821, 2}, {822, 0}, {-1, 0}};
  for (const auto& [date, period] : cases) EXPECT_EQ(PeriodOf(date), period) << date;
}

}  // namespace
