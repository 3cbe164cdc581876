#pragma once
// The two part-time staff of the date's period that the support selection,
// the results screen, the items page's week schedule and the save summaries
// show.
#include <cstdint>

#include "game/work/shift_records.h"

struct StaffIdPair {
  int32_t id[2];  // 1-based staff ids; 0 before the first period
};

// Index 0-8 of the period's first part-time staff (rows 5-13, hire flags
// 2601-2609), or -1 before date 725.
int32_t PeriodFirstPartTime(int32_t date);
// With the period's first staff hired the pair is (first, second) when the
// second is hired too, else (first, third); otherwise (second, third).
StaffIdPair PeriodPartTimePair(int32_t date, bool firstHired, bool secondHired);
// The same from the hire flags in a status snapshot (words 4-12).
StaffIdPair PeriodPartTimePair(int32_t date, const StatusSnapshot& snapshot);
