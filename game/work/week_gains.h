#pragma once
// What a week of work did to one staff member: the parameters at the week's
// start (the weekday-7 copy) against now, for the results screen.
#include "game/work/shift_records.h"

struct WeekGains {
  bool staffed;                     // false for id 0: nothing read, no heart
  int32_t start[kStaffParams];      // registers 600 + id + 15k
  int32_t now[kStaffParams];        // record word 108 + 3(id - 1) + k
  int32_t tensGain[kStaffParams];   // bar segments to grow
  int32_t gain;                     // sum of now - start
  bool heart;                       // gain above 37 compared unsigned
};

// For a 1-based staff id 1-15 and a record holding the staff parameters.
WeekGains ReadWeekGains(const WorkVariables& vars, const ShiftRecord* record, int32_t id);
