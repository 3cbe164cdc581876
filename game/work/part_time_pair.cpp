/*
 * Finds the period of a date, then picks two of its three part-time staff by who is hired. The
 * snapshot version only reads the two flags and hands over to the other.
 */
#include "game/work/part_time_pair.h"

namespace {

constexpr int32_t kFirstPartTimeRow = 5;
constexpr int32_t kHireFlagWord = 4;  // snapshot word of flag 2601

}  // namespace

int32_t PeriodFirstPartTime(int32_t date) {
  if (date < 725) return -1;
  if (date <= 807) return 0;
  if (date <= 821) return 3;
  return 6;
}

StaffIdPair PeriodPartTimePair(int32_t date, bool firstHired, bool secondHired) {
  const int32_t first = PeriodFirstPartTime(date);
  if (first < 0) return {{0, 0}};
  // For date 815 the first id is 3 + 5 + 1 = 9. Both hired gives (9, 10), only the first gives (9,
  // 11), and without the first it is (10, 11) whatever the second flag says.
  const int32_t firstId = first + kFirstPartTimeRow + 1;
  if (!firstHired) return {{firstId + 1, firstId + 2}};
  return {{firstId, secondHired ? firstId + 1 : firstId + 2}};
}

StaffIdPair PeriodPartTimePair(int32_t date, const StatusSnapshot& snapshot) {
  const int32_t first = PeriodFirstPartTime(date);
  if (first < 0) return {{0, 0}};
  return PeriodPartTimePair(date, snapshot.word[kHireFlagWord + first] != 0,
                            snapshot.word[kHireFlagWord + first + 1] != 0);
}
