/*
 * Moves shift data between the script's registers and flags and the flat records that the shift
 * code works on. InitShiftRecord comes first: it clears the whole record, so anything loaded
 * earlier would be lost, and it loads the weekday that ReadTodayJobs and WriteSupportJobs use to
 * choose their registers. The Read functions then fill parts of the record and the Write functions
 * put parts back; nothing is kept between calls.
 */
#include "game/work/shift_records.h"

#include <cstring>

namespace {

constexpr int32_t kSetWithoutRead = -1;

// The flag behind each snapshot word, or kSetWithoutRead.
constexpr int32_t SnapshotFlag(int32_t w) {
  constexpr int32_t kFirst[] = {1698, 2202, 1502, 2002};
  constexpr int32_t kRun16[] = {1702, 1802, 1903, 2003, 2103, 2203, 2302};
  constexpr int32_t kLast[] = {1330, 1457, 1704, 1706, 2104};
  if (w < 4) return kFirst[w];
  if (w < 13) return 2601 + (w - 4);
  if (w == 14) return 1503;
  if (w == 15) return 1699;
  if (w >= 16 && w < 23) return kRun16[w - 16];
  if (w >= 24 && w < 39) return 1100 + 100 * (w - 24);
  if (w == 41) return 1201;
  if (w >= 42 && w < 53) return 1301 + 100 * (w - 42);
  if (w >= 54 && w < 69) return 101 + (w - 54);
  if (w >= 69 && w < 74) return kLast[w - 69];
  return kSetWithoutRead;  // 13, 23, 39, 40, 53
}
// Pins the last word of the three computed runs, where a wrong start or step would show: word 52
// is 1301 + 100 * 10 = 2301.
static_assert(SnapshotFlag(38) == 2500 && SnapshotFlag(52) == 2301 && SnapshotFlag(68) == 115);

}  // namespace

StatusSnapshot* ReadStatusSnapshot(const WorkVariables& vars, StatusSnapshot* snapshot) {
  std::memset(snapshot, 0, sizeof *snapshot);
  for (int32_t w = 0; w < 74; ++w) {
    const int32_t flag = SnapshotFlag(w);
    if (flag == kSetWithoutRead) {
      snapshot->word[w] = 1;
    } else {
      snapshot->word[w] = vars.Get(uint32_t(flag));
    }
  }
  return snapshot;
}

ShiftRecord* InitShiftRecord(const WorkVariables& vars, ShiftRecord* record) {
  std::memset(record, 0, sizeof *record);
  vars.GetRegister(ShiftRegisters::kDate, &record->date);
  vars.GetRegister(ShiftRegisters::kWeekday, &record->weekday);
  vars.GetRegister(ShiftRegisters::kStoreValue, &record->storeValue);
  return record;
}

void ReadStaffParams(const WorkVariables& vars, ShiftRecord* record) {
  for (int32_t i = 0; i < kStaffRows; ++i) {
    for (int32_t k = 0; k < kStaffParams; ++k) {
      // The registers run parameter by parameter, the record row by row: row 2, parameter 1 is
      // register 116 + 2 + 15 = 133 but record word 108 + 6 + 1 = 115.
      vars.GetRegister(ShiftRegisters::StaffParam(i, k), &record->Param(i, k));
    }
  }
}

void WriteStaffParams(WorkVariables& vars, const ShiftRecord* record) {
  for (int32_t i = 0; i < kStaffRows; ++i) {
    for (int32_t k = 0; k < kStaffParams; ++k) {
      vars.SetRegister(ShiftRegisters::StaffParam(i, k), record->Param(i, k));
    }
  }
  // ReadStaffParams does not load this value; it comes from InitShiftRecord.
  vars.SetRegister(ShiftRegisters::kStoreValue, record->storeValue);
}

void ReadTodayJobs(const WorkVariables& vars, ShiftRecord* record) {
  for (int32_t i = 0; i < kStaffRows; ++i) {
    vars.GetRegister(ShiftRegisters::TodayJob(i), &record->todayJobs[i]);
  }
  // The weekday must be 1-7: a 0 would take the morning job from register 382, the latest
  // whole-day slot.
  vars.GetRegister(ShiftRegisters::MorningSupport(record->weekday), &record->todayMorning);
  vars.GetRegister(ShiftRegisters::AfternoonSupport(record->weekday), &record->todayAfternoon);
}

void WriteSupportJobs(WorkVariables& vars, ShiftRecord* record) {
  // Two different halves leave wholeDaySupport as it stands, which is 0 in a freshly initialised
  // record.
  if (record->morningSupport == record->afternoonSupport) {
    record->wholeDaySupport = record->morningSupport;
  }
  const int32_t wd = record->weekday;
  vars.SetRegister(ShiftRegisters::WholeDaySupport(wd), record->wholeDaySupport);
  vars.SetRegister(ShiftRegisters::kLatestWholeDaySupport, record->wholeDaySupport);
  vars.SetRegister(ShiftRegisters::MorningSupport(wd), record->morningSupport);
  vars.SetRegister(ShiftRegisters::kLatestMorningSupport, record->morningSupport);
  vars.SetRegister(ShiftRegisters::AfternoonSupport(wd), record->afternoonSupport);
  vars.SetRegister(ShiftRegisters::kLatestAfternoonSupport, record->afternoonSupport);
}

void WriteNextWeekPlan(WorkVariables& vars, const ShiftRecord* record) {
  for (int32_t i = 0; i < kStaffRows; ++i) {
    for (int32_t d = 0; d < kWeekDays; ++d) {
      // A row takes seven registers here but eight in the current week's plan, where the eighth
      // holds today's job.
      vars.SetRegister(ShiftRegisters::NextWeekPlan(i, d), record->Job(i, d));
    }
  }
}
