/*
 * Measures one staff member's progress by setting the current parameters against the stored copy.
 */
#include "game/work/week_gains.h"

namespace {

constexpr uint32_t kHeartGain = 37;

}  // namespace

WeekGains ReadWeekGains(const WorkVariables& vars, const ShiftRecord* record, int32_t id) {
  WeekGains gains = {};
  if (id < 1 || id > kStaffRows) return gains;
  gains.staffed = true;
  const int32_t row = id - 1;
  uint32_t sum = 0;
  for (int32_t k = 0; k < kStaffParams; ++k) {
    vars.GetRegister(ShiftRegisters::ParamCopy(row, k), &gains.start[k]);
    gains.now[k] = record->Param(row, k);
    // Tens are cut before subtracting: 38 to 41 gives 4 - 3 = 1 segment.
    gains.tensGain[k] = gains.now[k] / 10 - gains.start[k] / 10;
    sum += uint32_t(gains.now[k]) - uint32_t(gains.start[k]);
  }
  gains.gain = int32_t(sum);
  gains.heart = sum > kHeartGain;
  return gains;
}
