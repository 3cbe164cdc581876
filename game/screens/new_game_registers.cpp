/*
 * Builds the starting state in layers: a wipe of the variables, then the fixed tables below, then
 * what earlier playthroughs unlocked. The order matters, because the wipe would take away anything
 * written before it.
 */
#include "game/screens/new_game_registers.h"

#include "game/screens/persistent_flag_sync.h"
#include "game/system/script_context.h"
#include "game/work/shift_records.h"
#include "plugin/script.h"

namespace {

using namespace ShiftRegisters;

// Indexed parameter first, staff row second: row 1 starts with 50, 10 and 40. The last row starts
// at 0 in all three.
constexpr int32_t kStaffParameters[kStaffParams][kStaffRows] = {
    {90, 50, 70, 50, 10, 10, 60, 40, 60, 30, 20, 40, 10, 40, 0},
    {80, 10, 30, 20, 30, 10, 30, 20, 30, 30, 20, 40, 0, 30, 0},
    {80, 40, 0, 30, 60, 80, 10, 40, 10, 40, 60, 20, 90, 30, 0},
};

struct RegisterValue {
  uint32_t index;
  int32_t value;
};
constexpr RegisterValue kStartValues[] = {
    {kStamina, 70}, {kMoney, 20000}, {kStoreValue, 10030}, {kDate, 710}, {kWeekday, 7},
    {506, 24},  // message font size
};

// Days 1-6 of the week plans of staff rows 1-4.
constexpr int32_t kRegularWeekPlans[4][6] = {
    {3, 1, 4, 1, 1, 2},
    {1, 4, 2, 1, 3, 1},
    {2, 1, 1, 2, 1, 4},
    {1, 2, 1, 1, 4, 3},
};

// Weekdays 3-7 of the morning and afternoon support blocks.
constexpr int32_t kFirstSupportWeekday = 3;
constexpr int32_t kMorningJobs[5] = {2, 1, 3, 6, 3};
constexpr int32_t kAfternoonJobs[5] = {1, 5, 5, 2, 6};

}  // namespace

int InitNewGameRegisters(ScriptContext& context, const PersistentFlags& persistent) {
  context.FillRange(kScriptFlag, 0, 9999);
  context.FillRange(kScriptRegister, 0, 3999);
  context.FillRange(kScriptString, 0, 99);
  for (int32_t k = 0; k < kStaffParams; ++k) {
    for (int32_t row = 0; row < kStaffRows; ++row) {
      context.SetInt(kScriptRegister, StaffParam(row, k), kStaffParameters[k][row]);
      // The copy gets the same number, so both sets of registers start equal.
      context.SetInt(kScriptRegister, ParamCopy(row, k), kStaffParameters[k][row]);
    }
  }
  for (const RegisterValue& start : kStartValues) {
    context.SetInt(kScriptRegister, start.index, start.value);
  }
  for (int32_t row = 1; row <= 4; ++row) {
    for (int32_t day = 1; day <= 6; ++day) {
      // Rows and days count from 1 in the registers but from 0 in the table: row 2, day 3 takes
      // [1][2], which is 2.
      context.SetInt(kScriptRegister, WeekPlan(row, day), kRegularWeekPlans[row - 1][day - 1]);
    }
  }
  for (int32_t i = 0; i < 5; ++i) {
    // The last pass, i = 4, sets weekday 7: job 3 in the morning and 6 in the afternoon.
    context.SetInt(kScriptRegister, MorningSupport(kFirstSupportWeekday + i), kMorningJobs[i]);
    context.SetInt(kScriptRegister, AfternoonSupport(kFirstSupportWeekday + i), kAfternoonJobs[i]);
  }
  ContextFlags flags(context);
  // Comes last, since the wipe above covers the flags it raises.
  SyncNewGame(persistent, flags);
  return 1;
}
