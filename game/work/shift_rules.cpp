/*
 * Holds the rules for a week's shift plan: checking it, filling in the part-time rows, and
 * charging staff who got no day off. All three work on the rows that count, which are the four
 * regular staff and the up to two part-timers named in the support ids. Weeks are told apart by
 * the record's date, and two of them are short, with exempt days and lower job limits.
 * CutUnrestedStaff stores a valid result without checking anything, so it belongs after a
 * ValidateShift that passed.
 */
#include "game/work/shift_rules.h"

#include "game/work/week_plans.h"

namespace {

constexpr int32_t kFirstPartTimeRow = 5;
constexpr int32_t kLastPartTimeRow = 13;
// Draws before a part-time cell gives up on the random source.
constexpr int32_t kMaxJobDraws = 64;

bool ShortWeek(int32_t week) { return week == 813 || week == 827; }

// The limit for the lowest-ranked job; the second gets one less and the top one a single day. A
// normal week allows 1 + 2 + 3 = 6 working days plus one off, and a short week 1 + 1 + 2 = 4.
int32_t CapValue(int32_t week) { return ShortWeek(week) ? 2 : 3; }

// The row of a staff id, or -1 for no one.
int32_t SupportRow(int32_t id) { return id >= 1 && id <= kStaffRows ? id - 1 : -1; }

// An absent id becomes row -1, which matches no real row.
bool IsSupportRow(const SupportIds& support, int32_t row) {
  return row == SupportRow(support.id[0]) || row == SupportRow(support.id[1]);
}

bool Counted(const SupportIds& support, int32_t row) {
  if (row >= 1 && row <= 4) return true;
  return row >= kFirstPartTimeRow && row <= kLastPartTimeRow && IsSupportRow(support, row);
}

bool AnyMark(const int32_t* marks, int32_t first, int32_t last) {
  for (int32_t m = first; m <= last; ++m) {
    if (marks[m] != 0) return true;
  }
  return false;
}

// Stores only failures; a passing plan gets its code in the register from CutUnrestedStaff.
ShiftCheckCode Fail(WorkVariables& vars, ShiftCheckCode code) {
  vars.SetRegister(ShiftRegisters::kLastCheck, code);
  return code;
}

bool AtCap(const ShiftJobRanks& ranks, const ShiftJobCounts& counts, int32_t job, int32_t q) {
  return (job == ranks.first && counts.jobs[job] >= 1) || (job == ranks.second && counts.jobs[job] >= q - 1) ||
         (job == ranks.third && counts.jobs[job] >= q);
}

}  // namespace

bool ShiftExemptDay(int32_t week, int32_t day) {
  return (week == 813 && day >= 1 && day <= 3) || (week == 827 && day >= 3 && day <= 6);
}

bool ShiftRowLocked(int32_t week, const StatusSnapshot& snapshot) {
  return week == kLockedWeek && snapshot.word[kLockFlagWord] != 0;
}

// Ranks the jobs by their parameters, highest first, with ties going to the later parameter at
// both ends. Parameters 40, 70, 20 give first 2, third 3 and second 6 - 2 - 3 = 1, since the three
// job numbers add up to 6.
ShiftJobRanks RankShiftJobs(const int32_t params[kStaffParams]) {
  // Compared as unsigned, so a negative parameter would rank as very large.
  const uint32_t p0 = uint32_t(params[0]);
  const uint32_t p1 = uint32_t(params[1]);
  const uint32_t p2 = uint32_t(params[2]);
  int32_t largest = 2;
  if (p0 > p1 && p0 > p2) {
    largest = 0;
  } else if (p1 >= p0 && p1 > p2) {
    largest = 1;
  }
  int32_t smallest = 2;
  if (p0 < p1 && p0 < p2) {
    smallest = 0;
  } else if (p1 <= p0 && p1 < p2) {
    smallest = 1;
  }
  ShiftJobRanks ranks;
  ranks.first = largest + 1;
  ranks.third = smallest + 1;
  ranks.second = 6 - ranks.first - ranks.third;
  if (ranks.first == ranks.third) ranks.second = kJob1;  // all three equal
  return ranks;
}

int32_t DrawShiftJob(const ShiftJobRanks& ranks, const ShiftJobCounts& counts, int32_t q, WorkRandom& random) {
  const int32_t lowestFirst[3] = {ranks.third, ranks.second, ranks.first};
  bool anyOpen = false;
  for (int32_t job : lowestFirst) anyOpen = anyOpen || !AtCap(ranks, counts, job, q);
  // Tested before drawing, so no random numbers are spent when every ranked job is full.
  if (!anyOpen) return ranks.third;
  for (int32_t draw = 0; draw < kMaxJobDraws; ++draw) {
    const int32_t job = int32_t(random.Next() % 3) + 1;
    if (!AtCap(ranks, counts, job, q)) return job;
  }
  // Reached only after 64 draws hit full jobs; the lowest-ranked open job is then taken, so the
  // loop cannot run on forever.
  for (int32_t job : lowestFirst) {
    if (!AtCap(ranks, counts, job, q)) return job;
  }
  return ranks.third;
}

// Runs four checks in order and stops at the first that fails, so marks describes that failure
// alone. Its indices change meaning: positions among the counted staff in the first two checks,
// days in the last two. The caller must pass zeroed marks, because an old one would count as a
// failure.
ShiftCheckCode ValidateShift(WorkVariables& vars, const ShiftRecord* record, const SupportIds& support,
                             int32_t marks[kShiftMarks]) {
  const int32_t week = record->date;

  int32_t examined = 0;
  for (int32_t row = kFirstPartTimeRow; row <= kLastPartTimeRow && examined < 2; ++row) {
    if (!IsSupportRow(support, row)) continue;
    for (int32_t d = 0; d < kWeekDays; ++d) {
      // Part-timers take positions 4 and 5, after the four regular staff, in row order and not in
      // the order of the support ids.
      if (!ShiftExemptDay(week, d) && record->Job(row, d) == kJobUnassigned) marks[4 + examined] = 1;
    }
    ++examined;
  }
  if (AnyMark(marks, 4, 5)) return Fail(vars, kCheckUnassignedPartTime);

  int32_t position = 0;
  for (int32_t row = 1; row <= kLastPartTimeRow && position < 6; ++row) {
    if (!Counted(support, row)) continue;
    // Taken before the skip below, so the rows after a skipped one keep their positions.
    const int32_t mark = position++;
    if (week == 827 && row == 1) continue;
    int32_t daysOff = 0;
    for (int32_t d = 0; d < kWeekDays; ++d) daysOff += record->Job(row, d) == kJobDayOff;
    if (daysOff >= 3) marks[mark] = 1;
  }
  if (AnyMark(marks, 0, 5)) return Fail(vars, kCheckRowTooManyDaysOff);

  for (int32_t d = 0; d < kWeekDays; ++d) {
    int32_t off = 0;
    for (int32_t row = 1; row <= kLastPartTimeRow; ++row) off += Counted(support, row) && record->Job(row, d) == kJobDayOff;
    if (off >= 3) marks[d] = 1;
  }
  if (AnyMark(marks, 0, 6)) return Fail(vars, kCheckDayTooManyOff);

  for (int32_t d = 0; d < kWeekDays; ++d) {
    if (ShiftExemptDay(week, d)) continue;
    bool seen[4] = {};
    for (int32_t row = 1; row <= kLastPartTimeRow; ++row) {
      const int32_t job = record->Job(row, d);
      // The range test leaves out unassigned cells and days off, and keeps the index inside seen.
      if (Counted(support, row) && job >= kJob1 && job <= kJob3) seen[job] = true;
    }
    if (!(seen[kJob1] && seen[kJob2] && seen[kJob3])) marks[d] = 1;
  }
  if (AnyMark(marks, 0, 6)) return Fail(vars, kCheckDayLacksJob);
  return kCheckValid;
}

// Fills the part-time rows day by day. The presets and the locked days off have to be in place
// first, because the days off of rows 1-4 decide when a part-timer may rest.
int32_t AutoAssignShift(ShiftRecord* record, const StatusSnapshot& snapshot, const SupportIds& support,
                        WorkRandom& random) {
  ShiftWeekPresets(record);
  const int32_t week = record->date;
  if (ShiftRowLocked(week, snapshot)) {
    record->Job(kLockedRow, 0) = kJobDayOff;
    record->Job(kLockedRow, 1) = kJobDayOff;
  }
  const int32_t q = CapValue(week);
  const int32_t rows[2] = {SupportRow(support.id[0]), SupportRow(support.id[1])};
  ShiftJobRanks ranks[2] = {};
  for (int32_t s = 0; s < 2; ++s) {
    if (rows[s] >= 0) ranks[s] = RankShiftJobs(&record->params[kStaffParams * rows[s]]);
  }
  ShiftJobCounts counts[2] = {};
  int32_t daysOff[2] = {};
  for (int32_t d = 0; d < kWeekDays; ++d) {
    // Exempt days keep whatever the cells already hold.
    if (ShiftExemptDay(week, d)) continue;
    int32_t off = 0;
    for (int32_t row = 1; row <= 4; ++row) off += record->Job(row, d) == kJobDayOff;
    for (int32_t s = 0; s < 2; ++s) {
      if (rows[s] < 0) continue;
      int32_t& cell = record->Job(rows[s], d);
      // With q = 3 each part-timer gets at most one day off, on a day when no one else is off;
      // short weeks give none. Raising off at once keeps the second part-timer from resting on the
      // same day.
      if (off == 0 && !ShortWeek(week) && daysOff[s] < q - 2) {
        cell = kJobDayOff;
        ++daysOff[s];
        ++off;
      } else {
        cell = DrawShiftJob(ranks[s], counts[s], q, random);
        // Only drawn jobs count towards the limits, not days off.
        ++counts[s].jobs[cell];
      }
    }
  }
  return 1;
}

int32_t CutUnrestedStaff(WorkVariables& vars, const ShiftRecord* record, const SupportIds& support) {
  // Short weeks skip the charge, but the plan is still confirmed below.
  if (!ShortWeek(record->date)) {
    for (int32_t row = 1; row <= kLastPartTimeRow; ++row) {
      if (!Counted(support, row)) continue;
      bool rests = false;
      for (int32_t d = 0; d < kWeekDays; ++d) rests = rests || record->Job(row, d) == kJobDayOff;
      if (rests) continue;
      int32_t value = 0;
      vars.GetRegister(ShiftRegisters::StaffValue(row), &value);
      // Stops at 0: a value of 30 becomes 0 and 120 becomes 70.
      vars.SetRegister(ShiftRegisters::StaffValue(row), uint32_t(value) < 50 ? 0 : value - 50);
    }
  }
  vars.SetRegister(ShiftRegisters::kLastCheck, kCheckValid);
  vars.Set(ShiftFlags::kPlanPending, 0);
  return 1;
}
