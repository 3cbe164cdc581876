#pragma once
// The rules a planned week must meet, the automatic filling of the two
// part-time rows, and the penalty for staff without a day off.
#include "game/work/shift_records.h"
#include "game/work/work_random.h"

// The two part-time staff planned this week as 1-based staff ids; 0 (or any
// id outside 1-15) is no one and matches no row.
struct SupportIds {
  int32_t id[2];
};

inline constexpr int32_t kShiftMarks = 7;

// Row 3's days 0 and 1 are locked as days off in week 820 when flag 1330
// (snapshot word 69) is set.
inline constexpr int32_t kLockedWeek = 820;
inline constexpr int32_t kLockedRow = 3;
inline constexpr int32_t kLockFlagWord = 69;

// Days the rules skip: days 1-3 of week 813 and days 3-6 of week 827.
bool ShiftExemptDay(int32_t week, int32_t day);
bool ShiftRowLocked(int32_t week, const StatusSnapshot& snapshot);

// The jobs of one part-time staff member by rank: the first capped at 1 day,
// the second at Q - 1, the third at Q (Q is 2 in weeks 813 and 827, else 3).
struct ShiftJobRanks {
  int32_t first, second, third;
};
// Ranks by the three parameters (compared unsigned); ties go to the later
// parameter, and three equal ones rank job 3 first and third and job 1 second.
ShiftJobRanks RankShiftJobs(const int32_t params[kStaffParams]);

// Days of each job (by code 1-3) a part-time staff member holds so far.
struct ShiftJobCounts {
  int32_t jobs[4];
};
// Draws random mod 3 + 1 until a job under its cap comes up. The draw is
// bounded: a source that keeps naming capped jobs gets the open job of the
// lowest rank, and with every job at its cap the third-ranked job is given
// (the plan then fails validation).
int32_t DrawShiftJob(const ShiftJobRanks& ranks, const ShiftJobCounts& counts, int32_t q, WorkRandom& random);

// Checks the record's job table; sets the marks (zeroed by the caller) of the
// rows or days that fail the first failing rule. Codes 1-4 are also written
// to register 171; a valid plan writes nothing.
ShiftCheckCode ValidateShift(WorkVariables& vars, const ShiftRecord* record, const SupportIds& support,
                             int32_t marks[kShiftMarks]);
// Rewrites the job table: the week's fixed plan (with row 3's lock in week
// 820 when the snapshot's word 69 is set), then the part-time rows by their
// parameters under the caps 1, Q - 1 and Q. Returns 1.
int32_t AutoAssignShift(ShiftRecord* record, const StatusSnapshot& snapshot, const SupportIds& support,
                        WorkRandom& random);
// Lowers by 50 the value of every counted row with no day off (not in weeks
// 813 and 827), then records the confirmed plan. Returns 1.
int32_t CutUnrestedStaff(WorkVariables& vars, const ShiftRecord* record, const SupportIds& support);
