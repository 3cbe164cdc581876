#pragma once
// The work simulation's working records, its codes and its register homes,
// and the transfers between the records and the script variables. Staff rows
// are 0-14 (0 the player, 1-4 regular staff, 5-13 part-time staff, 14 never
// planned); staff ids are row + 1.
#include <cstdint>

#include "game/screens/script_variables.h"
#include "game/work/work_variables.h"

inline constexpr int32_t kStaffRows = 15;
inline constexpr int32_t kStaffParams = 3;
inline constexpr int32_t kWeekDays = 7;

// One cell of a week plan.
enum ShiftJobCode : int32_t {
  kJobUnassigned = 0,
  kJob1 = 1,  // job type k is tied to staff parameter k - 1
  kJob2 = 2,
  kJob3 = 3,
  kJobDayOff = 4,
};

// The station the player helps at in one part of a day.
enum SupportJobCode : int32_t {
  kSupportNone = 0,
  kSupportWaiter = 1,
  kSupportCashier = 2,
  kSupportKitchen = 3,
  kSupportOfficePc = 4,
  kSupportStoreroom = 5,
  kSupportCleaning = 6,
};

// The result of validating a week plan (also kept in register 171).
enum ShiftCheckCode : int32_t {
  kCheckUnassignedPartTime = 1,
  kCheckRowTooManyDaysOff = 2,
  kCheckDayTooManyOff = 3,
  kCheckDayLacksJob = 4,
  kCheckValid = 5,
};

// Register homes (i staff row, k parameter, d day 0-6, wd weekday 1-7).
namespace ShiftRegisters {
constexpr uint32_t StaffValue(int32_t i) { return kFirstHeroineRegister + i; }
constexpr uint32_t StaffParam(int32_t i, int32_t k) { return 116 + i + 15 * k; }
inline constexpr uint32_t kStamina = kConditionValueRegister;
inline constexpr uint32_t kMoney = kMoneyRegister;
inline constexpr uint32_t kStoreValue = kStoreValueRegister;
inline constexpr uint32_t kLastCheck = 171;
inline constexpr uint32_t kDate = kDateRegister;
inline constexpr uint32_t kWeekday = kWeekdayRegister;
constexpr uint32_t WeekPlan(int32_t i, int32_t d) { return 255 + 8 * i + d; }
constexpr uint32_t TodayJob(int32_t i) { return 262 + 8 * i; }
constexpr uint32_t WholeDaySupport(int32_t wd) { return 374 + wd; }
inline constexpr uint32_t kLatestWholeDaySupport = 382;
constexpr uint32_t MorningSupport(int32_t wd) { return 382 + wd; }
inline constexpr uint32_t kLatestMorningSupport = 390;
constexpr uint32_t AfternoonSupport(int32_t wd) { return 390 + wd; }
inline constexpr uint32_t kLatestAfternoonSupport = 398;
constexpr uint32_t NextWeekPlan(int32_t i, int32_t d) { return 399 + 7 * i + d; }
constexpr uint32_t ParamCopy(int32_t i, int32_t k) { return 601 + i + 15 * k; }
}  // namespace ShiftRegisters

namespace ShiftFlags {
constexpr uint32_t WorksToday(int32_t i) { return 101 + i; }
constexpr uint32_t Hired(int32_t partTime) { return 2601 + partTime; }  // rows 5-13 as 0-8
inline constexpr uint32_t kPlanPending = 212;    // cleared when a plan is confirmed
inline constexpr uint32_t kRow4DayOff = 1457;    // row 4 takes today off from 828
inline constexpr uint32_t kDailyReset = 2611;
}  // namespace ShiftFlags

struct ShiftRecord {
  int32_t jobs[kStaffRows * kWeekDays];       // word 7i + d
  int32_t wholeDaySupport;                    // 105
  int32_t morningSupport;                     // 106
  int32_t afternoonSupport;                   // 107
  int32_t params[kStaffRows * kStaffParams];  // word 108 + 3i + k
  int32_t todayJobs[kStaffRows];              // 153 + i
  int32_t todayMorning;                       // 168
  int32_t todayAfternoon;                     // 169
  int32_t date;                               // 170: MMDD
  int32_t weekday;                            // 171
  int32_t storeValue;                         // 172

  int32_t& Job(int32_t row, int32_t day) { return jobs[kWeekDays * row + day]; }
  int32_t Job(int32_t row, int32_t day) const { return jobs[kWeekDays * row + day]; }
  int32_t& Param(int32_t row, int32_t k) { return params[kStaffParams * row + k]; }
  int32_t Param(int32_t row, int32_t k) const { return params[kStaffParams * row + k]; }
};
static_assert(sizeof(ShiftRecord) == 173 * 4);

struct StatusSnapshot {
  int32_t word[74];
};
static_assert(sizeof(StatusSnapshot) == 74 * 4);

// The 74 story flags of the snapshot's table (words 13, 23, 39, 40 and 53
// are 1 without a read).
StatusSnapshot* ReadStatusSnapshot(const WorkVariables& vars, StatusSnapshot* snapshot);
// Zeroes the whole record first, so that a failed read leaves 0 rather than
// what the record held; then the date, weekday and store value.
ShiftRecord* InitShiftRecord(const WorkVariables& vars, ShiftRecord* record);
void ReadStaffParams(const WorkVariables& vars, ShiftRecord* record);
// The 45 parameters back, then the store value.
void WriteStaffParams(WorkVariables& vars, const ShiftRecord* record);
void ReadTodayJobs(const WorkVariables& vars, ShiftRecord* record);
// The same station morning and afternoon becomes the whole-day job; each
// part goes to its weekday slot and to the latest slot.
void WriteSupportJobs(WorkVariables& vars, ShiftRecord* record);
void WriteNextWeekPlan(WorkVariables& vars, const ShiftRecord* record);
