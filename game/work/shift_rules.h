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
