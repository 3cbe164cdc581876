/*
 * Checks the weekly staff plan from three sides: the validator that returns the first broken rule,
 * the automatic planner that fills the two support rows, and the cut for staff without a day off.
 * Plans start from the fixed week presets and then have chosen cells replaced. Staff ids are one
 * above their row, and an id of 0 means nobody. Random numbers come from a repeating table, so a
 * stuck source is easy to build, and planner tests put the record between guard words.
 */
#include "game/work/shift_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/work/week_plans.h"
#include "tests/game/work/fake_work_variables.h"
#include "tests/game/work/table_random.h"

namespace {

using Row = std::vector<int32_t>;

constexpr SupportIds kIds67 = {{6, 7}};

// The week's fixed plan with rows 5 and 6 (ids 6 and 7) as given.
ShiftRecord Plan(int32_t week, const Row& row5, const Row& row6) {
  ShiftRecord record = {};
  record.date = week;
  // The presets go by the date and write all rows, zeros included, so the date is set first and
  // the support rows come after the call; in the other order they would be wiped.
  ShiftWeekPresets(&record);
  for (int32_t d = 0; d < kWeekDays; ++d) {
    record.Job(5, d) = row5[d];
    record.Job(6, d) = row6[d];
  }
  return record;
}

// Week 723 with each part-time row off on one free day and every day holding
// jobs 1-3.
ShiftRecord ValidWeek723() { return Plan(723, {4, 1, 1, 1, 2, 2, 3}, {1, 1, 4, 2, 2, 3, 3}); }

TEST(ValidateShift, FirstFailingRuleGivesItsCodeAndMarks) {
  struct Case {
    const char* name;
    ShiftRecord record;
    SupportIds ids;
    ShiftCheckCode code;
    Row marks;
  };
  // A mark index is a row less 1 or a day, depending on the code: index 4 is row 5 or day 4. The
  // empty mark rows of cases 5 to 7 can't match seven values, so those cases need the edits below,
  // which go by position; a case inserted before them shifts the indices.
  std::vector<Case> cases = {
      {"full week 723", ValidWeek723(), kIds67, kCheckValid, {0, 0, 0, 0, 0, 0, 0}},
      {"exempt day 2 in week 813", Plan(813, {1, 0, 0, 0, 2, 3, 3}, {2, 0, 0, 0, 1, 1, 1}), kIds67, kCheckValid,
       {0, 0, 0, 0, 0, 0, 0}},
      {"unassigned day 2 in week 820", Plan(820, {1, 2, 0, 3, 2, 3, 3}, {2, 1, 3, 4, 1, 1, 1}), kIds67,
       kCheckUnassignedPartTime, {0, 0, 0, 0, 1, 0, 0}},
      {"second support row unassigned", Plan(723, {4, 1, 1, 1, 2, 2, 3}, {1, 1, 4, 2, 2, 3, 0}), kIds67,
       kCheckUnassignedPartTime, {0, 0, 0, 0, 0, 1, 0}},
      {"three days off in row 5", Plan(723, {4, 4, 1, 4, 2, 2, 3}, {1, 1, 4, 2, 2, 3, 3}), kIds67,
       kCheckRowTooManyDaysOff, {0, 0, 0, 0, 1, 0, 0}},
      {"three off on day 4", Plan(723, {4, 1, 1, 1, 4, 2, 3}, {1, 1, 4, 2, 4, 3, 3}), kIds67, kCheckValid, {}},
      {"day 4 lacks job 2", Plan(723, {4, 1, 1, 1, 3, 2, 3}, {1, 1, 4, 2, 3, 3, 3}), kIds67, kCheckDayLacksJob, {}},
      {"three off on exempt day 2 of week 813", Plan(813, {1, 0, 4, 0, 2, 3, 3}, {2, 0, 4, 0, 1, 1, 1}), kIds67,
       kCheckValid, {}},
      {"no one in the second row", Plan(723, {4, 1, 1, 1, 2, 2, 3}, {0, 0, 0, 0, 0, 0, 0}), {{6, 0}}, kCheckValid,
       {0, 0, 0, 0, 0, 0, 0}},
  };
  // Three rows off on day 4 (rows 1, 5, 6) once row 1 is off there too.
  cases[5].record.Job(1, 4) = kJobDayOff;
  // Two days off in a row still pass, which lets the check get as far as the day rule: row 1 is
  // now off on days 3 and 4, row 5 on 0 and 4, row 6 on 2 and 4.
  cases[5].code = kCheckDayTooManyOff;
  cases[5].marks = {0, 0, 0, 0, 1, 0, 0};
  // Row 3 takes job 1 instead of 2 on day 4.
  cases[6].record.Job(3, 4) = kJob1;
  cases[6].marks = {0, 0, 0, 0, 1, 0, 0};
  // Row 1 is unassigned on day 2 of week 813; with it off too, day 2 has three off.
  cases[7].record.Job(1, 2) = kJobDayOff;
  // The exemption covers empty cells and missing jobs, but days off on such a day are still
  // counted.
  cases[7].code = kCheckDayTooManyOff;
  cases[7].marks = {0, 0, 1, 0, 0, 0, 0};
  for (const Case& c : cases) {
    FakeWorkVariables vars;
    int32_t marks[kShiftMarks] = {};
    EXPECT_EQ(ValidateShift(vars, &c.record, c.ids, marks), c.code) << c.name;
    EXPECT_EQ(Row(marks, marks + kShiftMarks), c.marks) << c.name;
    // Register 171 is written on failure only. The valid branch uses count because operator[]
    // would create the entry it looks for.
    if (c.code == kCheckValid) {
      EXPECT_EQ(vars.registers.count(171), 0u) << c.name;
    } else {
      EXPECT_EQ(vars.registers[171], c.code) << c.name;
    }
  }
}

TEST(ValidateShift, RowOneOfWeek827IsNotCountedForDaysOff) {
  ShiftRecord record = Plan(827, {1, 2, 3, 0, 0, 0, 0}, {2, 3, 1, 0, 0, 0, 0});
  for (int32_t d = 3; d < kWeekDays; ++d) record.Job(1, d) = kJobDayOff;  // exempt days
  FakeWorkVariables vars;
  int32_t marks[kShiftMarks] = {};
  EXPECT_EQ(ValidateShift(vars, &record, kIds67, marks), kCheckValid);
}

TEST(CutUnrestedStaff, CountedRowsWithoutADayOffLoseFifty) {
  // A counted row loses 50 and stops at 0: 30 becomes 0 and 80 becomes 30. As an unsigned number
  // -5 is far above 50, so it is not stopped and ends at -55. In weeks 813 and 827 nothing is
  // taken.
  struct Case {
    int32_t week;
    int32_t row5Value, row6Value, row7Value;
    int32_t row5After, row6After;
  } cases[] = {
      {723, 30, 80, 80, 0, 30},
      {723, 50, -5, 80, 0, -55},  // compared unsigned
      {813, 30, 80, 80, 30, 80},
      {827, 30, 80, 80, 30, 80},
  };
  for (const Case& c : cases) {
    ShiftRecord record = Plan(c.week, {1, 1, 2, 2, 3, 3, 3}, {3, 3, 2, 2, 1, 1, 1});
    for (int32_t d = 0; d < kWeekDays; ++d) record.Job(7, d) = kJob1;  // not planned this week
    FakeWorkVariables vars;
    vars.registers[106] = c.row5Value;
    vars.registers[107] = c.row6Value;
    // Row 7 has no day off either, but its id 8 is not one of the two support ids, so its value
    // must survive.
    vars.registers[108] = c.row7Value;
    vars.registers[102] = 70;  // row 1 has its day off in every fixed plan
    vars.flags[212] = 1;
    EXPECT_EQ(CutUnrestedStaff(vars, &record, kIds67), 1);
    EXPECT_EQ(vars.registers[106], c.row5After) << c.week;
    EXPECT_EQ(vars.registers[107], c.row6After) << c.week;
    EXPECT_EQ(vars.registers[108], c.row7Value) << c.week;
    EXPECT_EQ(vars.registers[102], 70) << c.week;
    EXPECT_EQ(vars.registers[171], 5) << c.week;
    EXPECT_EQ(vars.flags[212], 0) << c.week;
  }
}

// A record between guard words, to catch writes outside it.
struct GuardedRecord {
  int32_t before[8];
  ShiftRecord record;
  int32_t after[8];
};
constexpr int32_t kGuard = 0x5A5A5A5A;

GuardedRecord Guarded(int32_t week) {
  GuardedRecord g;
  // The fill covers the record too, so a cell the planner leaves unwritten holds 0x5A5A5A5A, which
  // is no job code. The guard constant is this byte four times, and the two have to change
  // together.
  std::memset(&g, 0x5A, sizeof g);
  g.record.date = week;
  for (int32_t i = 0; i < kStaffRows; ++i) {
    for (int32_t k = 0; k < kStaffParams; ++k) g.record.Param(i, k) = 10 * (i + k);
  }
  return g;
}

void ExpectGuardsIntact(const GuardedRecord& g, const char* what) {
  for (int32_t w : g.before) EXPECT_EQ(w, kGuard) << what;
  for (int32_t w : g.after) EXPECT_EQ(w, kGuard) << what;
}

struct JobCounts {
  int32_t jobs[5] = {};
};

// Tallies one row by job code, with index 0 for unassigned days. Codes outside 0 to 4 are dropped,
// so leftover fill bytes make the sum fall short of seven instead of writing past the array.
JobCounts CountRow(const ShiftRecord& record, int32_t row) {
  JobCounts counts;
  for (int32_t d = 0; d < kWeekDays; ++d) {
    const int32_t job = record.Job(row, d);
    if (job >= 0 && job <= 4) ++counts.jobs[job];
  }
  return counts;
}

TEST(AutoAssignShift, FillsThePartTimeRowsUnderTheCaps) {
  // A value names job value % 3 + 1, so the first three sources are stuck on one job each, the
  // fourth mixes them and the last has values with the top bit set.
  const std::vector<std::vector<uint32_t>> sources = {
      {0}, {1}, {2}, {7, 3, 11, 5, 2, 9, 4, 1, 6, 8, 0, 10}, {0x80000001u, 0xFFFFFFFFu, 0x12345678u}};
  struct Week {
    int32_t code;
    bool locked;
  } weeks[] = {{723, false}, {730, false}, {806, false}, {813, false}, {820, false}, {820, true}, {827, false}};
  for (const Week& week : weeks) {
    for (const auto& values : sources) {
      GuardedRecord g = Guarded(week.code);
      StatusSnapshot snapshot = {};
      snapshot.word[69] = week.locked;
      TableRandom random(values);
      ASSERT_EQ(AutoAssignShift(&g.record, snapshot, kIds67, random), 1);
      ExpectGuardsIntact(g, "ids 6, 7");
      const bool shortWeek = week.code == 813 || week.code == 827;
      // The caps by rank are 1, q - 1 and q. With q = 3 they add up to 6, the seven days less one
      // day off; with q = 2 they add up to 4, enough for the four open days of week 813 and the
      // three of 827.
      const int32_t q = shortWeek ? 2 : 3;
      for (int32_t row : {5, 6}) {
        const JobCounts counts = CountRow(g.record, row);
        // Parameters rise with the row and the parameter: job 3 ranks first,
        // job 2 second, job 1 third.
        EXPECT_LE(counts.jobs[3], 1) << week.code << " row " << row;
        EXPECT_LE(counts.jobs[2], q - 1) << week.code << " row " << row;
        EXPECT_LE(counts.jobs[1], q) << week.code << " row " << row;
        EXPECT_EQ(counts.jobs[4], shortWeek ? 0 : 1) << week.code << " row " << row;
        EXPECT_EQ(counts.jobs[0], week.code == 813 ? 3 : week.code == 827 ? 4 : 0) << week.code;
      }
      // Rows other than the two support rows must equal the presets exactly, so the planner also
      // has to replace the fill bytes in unused rows with zeros.
      ShiftRecord fixed = {};
      fixed.date = week.code;
      ShiftWeekPresets(&fixed);
      if (week.locked) fixed.Job(3, 0) = fixed.Job(3, 1) = kJobDayOff;
      for (int32_t row : {0, 1, 2, 3, 4, 7, 8, 14}) {
        for (int32_t d = 0; d < kWeekDays; ++d) EXPECT_EQ(g.record.Job(row, d), fixed.Job(row, d)) << row << " " << d;
      }
    }
  }
}

TEST(AutoAssignShift, NormalWeeksGiveEachPartTimeStaffOneFreeDayOff) {
  for (int32_t week : {723, 730, 806, 820}) {
    GuardedRecord g = Guarded(week);
    TableRandom random({5, 1, 3});
    AutoAssignShift(&g.record, StatusSnapshot{}, kIds67, random);
    for (int32_t d = 0; d < kWeekDays; ++d) {
      int32_t off = 0;
      // In week 723 rows 1 to 4 are off on days 3, 1, 6 and 5, which leaves days 0, 2 and 4. The
      // limit of one also keeps the two support rows from sharing a day.
      for (int32_t row = 1; row <= 6; ++row) off += g.record.Job(row, d) == kJobDayOff;
      EXPECT_LE(off, 1) << week << " day " << d;
    }
    int32_t marks[kShiftMarks] = {};
    FakeWorkVariables vars;
    const ShiftCheckCode code = ValidateShift(vars, &g.record, kIds67, marks);
    EXPECT_TRUE(code == kCheckValid || code == kCheckDayLacksJob) << week << " gave " << code;
  }
}

TEST(AutoAssignShift, TiedParametersGoToTheLaterJob) {
  struct Case {
    int32_t params[3];
    int32_t perJob[4];  // days of jobs 1-3 in a normal week
  } cases[] = {
      {{30, 50, 50}, {0, 3, 2, 1}},
      {{50, 50, 30}, {0, 2, 1, 3}},
      {{70, 10, 40}, {0, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    // Six working days use up the caps 1 + 2 + 3 exactly, so the counts are the same whichever job
    // the source is stuck on. For 30, 50, 50 job 3 ranks first and gets one day, job 2 two and job
    // 1 three.
    for (uint32_t stuck : {0u, 1u, 2u}) {
      GuardedRecord g = Guarded(723);
      for (int32_t k = 0; k < 3; ++k) g.record.Param(5, k) = c.params[k];
      TableRandom random({stuck});
      AutoAssignShift(&g.record, StatusSnapshot{}, kIds67, random);
      const JobCounts counts = CountRow(g.record, 5);
      for (int32_t job = 1; job <= 3; ++job) {
        EXPECT_EQ(counts.jobs[job], c.perJob[job]) << c.params[0] << "," << c.params[1] << "," << c.params[2]
                                                   << " job " << job << " source " << stuck;
      }
    }
  }
}

TEST(AutoAssignShift, AllEqualParametersLeaveJobTwoUncapped) {
  GuardedRecord g = Guarded(723);
  for (int32_t k = 0; k < 3; ++k) g.record.Param(5, k) = 40;
  TableRandom random({1});  // always job 2
  AutoAssignShift(&g.record, StatusSnapshot{}, kIds67, random);
  // Three equal values give the ranks 3, 1, 3, so job 2 has no rank and no cap and takes all six
  // working days.
  EXPECT_EQ(CountRow(g.record, 5).jobs[2], 6);
}

TEST(AutoAssignShift, NoOneInASupportSlotTouchesNoRow) {
  // An id of 0 would turn into row -1, whose cells lie before the table; the guard words and the
  // three support fields would show such a write.
  for (SupportIds ids : {SupportIds{{6, 0}}, SupportIds{{0, 0}}, SupportIds{{0, 7}}}) {
    GuardedRecord g = Guarded(723);
    g.record.wholeDaySupport = 1;
    g.record.morningSupport = 2;
    g.record.afternoonSupport = 3;
    TableRandom random({0, 1, 2});
    AutoAssignShift(&g.record, StatusSnapshot{}, ids, random);
    ExpectGuardsIntact(g, "an id of 0");
    EXPECT_EQ(g.record.wholeDaySupport, 1);
    EXPECT_EQ(g.record.morningSupport, 2);
    EXPECT_EQ(g.record.afternoonSupport, 3);
    for (int32_t row = 0; row < kStaffRows; ++row) {
      const bool planned = row == ids.id[0] - 1 || row == ids.id[1] - 1;
      if (row >= 1 && row <= 4) continue;
      EXPECT_EQ(CountRow(g.record, row).jobs[0], planned ? 0 : 7) << "row " << row;
    }
  }
}

TEST(RankShiftJobs, LargestFirstSmallestThirdTiesToTheLaterParameter) {
  // The second rank is what the first and third leave over. Both ends take the later of equal
  // values, so 40, 40, 40 puts job 3 at both ends and job 1 in the middle, while 50, 30, 30 gives
  // 1, 2, 3.
  struct Case {
    int32_t params[3];
    ShiftJobRanks ranks;
  } cases[] = {
      {{90, 10, 20}, {1, 3, 2}}, {{10, 90, 20}, {2, 3, 1}}, {{10, 20, 90}, {3, 2, 1}},
      {{30, 50, 50}, {3, 2, 1}}, {{50, 50, 30}, {2, 1, 3}}, {{50, 30, 50}, {3, 1, 2}},
      {{30, 30, 50}, {3, 1, 2}}, {{50, 30, 30}, {1, 2, 3}}, {{40, 40, 40}, {3, 1, 3}},
      {{-1, 5, 7}, {1, 3, 2}},  // -1 is the largest unsigned value
  };
  for (const Case& c : cases) {
    const ShiftJobRanks r = RankShiftJobs(c.params);
    EXPECT_EQ(r.first, c.ranks.first) << c.params[0] << "," << c.params[1] << "," << c.params[2];
    EXPECT_EQ(r.second, c.ranks.second) << c.params[0] << "," << c.params[1] << "," << c.params[2];
    EXPECT_EQ(r.third, c.ranks.third) << c.params[0] << "," << c.params[1] << "," << c.params[2];
  }
}

TEST(DrawShiftJob, RedrawsCappedJobsAndStaysBounded) {
  const ShiftJobRanks ranks = {1, 2, 3};  // caps 1, Q - 1, Q
  // In the redraw case 0 and 3 both name job 1, which is full, and 1 names job 2, hence three
  // draws. If the source names no open job, the third rank is taken when it has room, then the
  // second; with no room anywhere the third goes over its cap.
  struct Case {
    const char* name;
    int32_t counts[4];
    int32_t q;
    std::vector<uint32_t> source;
    int32_t job;
    size_t draws;  // 0 for a source stuck on capped jobs: a bounded number
  } cases[] = {
      {"first draw open", {0, 0, 0, 0}, 3, {0}, 1, 1},
      {"job 1 at cap 1, redrawn", {0, 1, 0, 0}, 3, {0, 3, 1}, 2, 3},
      {"job 2 at cap Q - 1", {0, 1, 2, 0}, 3, {1, 2}, 3, 2},
      {"job 3 under cap Q", {0, 0, 0, 2}, 3, {2}, 3, 1},
      {"short week: job 2 capped at 1", {0, 0, 1, 0}, 2, {1, 4, 0}, 1, 3},
      {"stuck on a capped job: lowest open rank", {0, 1, 0, 0}, 3, {0}, 3, 0},
      {"stuck, only job 2 open", {0, 1, 0, 3}, 3, {0}, 2, 0},
      {"every job at its cap: the third", {0, 1, 2, 3}, 3, {1}, 3, 0},
      {"every job at its cap in a short week", {0, 1, 1, 2}, 2, {0}, 3, 0},
  };
  for (const Case& c : cases) {
    ShiftJobCounts counts;
    for (int32_t j = 0; j < 4; ++j) counts.jobs[j] = c.counts[j];
    TableRandom random(c.source);
    EXPECT_EQ(DrawShiftJob(ranks, counts, c.q, random), c.job) << c.name;
    if (c.draws != 0) {
      EXPECT_EQ(random.draws, c.draws) << c.name;
    } else {
      EXPECT_LT(random.draws, 1000u) << c.name;
    }
  }
}

TEST(AutoAssignShift, AStuckSourceEndsOnceTheOpenJobNeverComesUp) {
  // Job 1 ranks first (cap 1); a source stuck at 0 names only job 1.
  GuardedRecord g = Guarded(730);
  g.record.Param(5, 0) = 90;
  g.record.Param(5, 1) = 10;
  g.record.Param(5, 2) = 20;
  TableRandom random({0});
  AutoAssignShift(&g.record, StatusSnapshot{}, kIds67, random);
  const JobCounts counts = CountRow(g.record, 5);
  // Job 1 takes one working day. After that the fallback fills job 2, the third rank, to its cap
  // of 3 and job 3 to its cap of 2, which makes six days.
  EXPECT_EQ(counts.jobs[1], 1);
  EXPECT_EQ(counts.jobs[3], 2);
  EXPECT_EQ(counts.jobs[2], 3);
  EXPECT_LT(random.draws, 1000u);
}

}  // namespace
