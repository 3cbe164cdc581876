/*
 * Works out a day's scenes and gains from the shift record, the date and the story flags, keeping
 * no state of its own. FindPartnerRow picks the staff row beside the player, and PlanWorkScene
 * turns such a row into figure indices and a score, with row 0 meaning no partner. GrowStaffParams
 * is the one function here that changes the record.
 */
#include "game/work/work_day_rules.h"

#include <algorithm>

#include "game/work/work_scene_rules.h"

namespace {

constexpr int32_t kParamGain = 5;
constexpr int32_t kHelpedGain = 2;
// BandsFor in the outcome rules gives a partner its best band at exactly 100, so the two numbers
// belong together.
constexpr int32_t kParamCap = 100;
constexpr int32_t kNoHelpWeekday = 4;

// The rows that may stand beside the player: the morning's from 13 down,
// the afternoon's from 12 down.
bool MayPartner(WorkDayPart part, int32_t row) {
  // Leaves rows 13, 11-9 and 3-1 for the morning, and 12, 8-4, 2 and 1 for the afternoon. Only the
  // starting row in FindPartnerRow keeps row 13 out of the afternoon.
  if (part == WorkDayPart::kMorning) return !(row >= 4 && row <= 8) && row != 12;
  return !(row >= 9 && row <= 11) && row != 3;
}

int32_t PlayerJob(const ShiftRecord& record, WorkDayPart part) {
  return part == WorkDayPart::kMorning ? record.todayMorning : record.todayAfternoon;
}

// Waiter and cashier figures: rows 1-13 in their first look; rows 1-4 wear
// the second look in the first period of the summer and the third in the
// second.
int32_t CounterChipIndex(int32_t row, int32_t period) {
  if (row < 1 || row > 13) return kNoPartner;
  if (row <= 4 && period == 1) return 12 + row;
  if (row <= 4 && period == 2) return 16 + row;
  return row - 1;
}

// Unlike at the counter, row 0 is a figure of its own here. DishFigure reverses the sum: row 3 in
// period 1 gives 17, which it reads as row 3 with suffix b.
int32_t DishChipIndex(int32_t row, int32_t row0Works, int32_t period) {
  if (row == 0 && !row0Works) return kNoPartner;
  if (row < 5 && period == 1) return row + 14;
  if (row < 5 && period == 2) return row + 19;
  return row;
}

}  // namespace

int32_t PeriodOf(int32_t date) {
  if (date >= 725 && date <= 807) return 1;
  if (date >= 808 && date <= 821) return 2;
  return 0;
}

int32_t FindPartnerRow(const ShiftRecord& record, WorkDayPart part, const PartnerFlags& flags) {
  const int32_t job = PlayerJob(record, part);
  const int32_t top = part == WorkDayPart::kMorning ? 13 : 12;
  for (int32_t row = top; row >= 1; --row) {
    if (!MayPartner(part, row) || record.todayJobs[row] != job) continue;
    // A flag value of 2 would keep row 1 away in the morning but not in the afternoon.
    if (row == 1 && (part == WorkDayPart::kMorning ? flags.row1Away != 0 : flags.row1Away == 1)) continue;
    if (row == 2 && record.date == 831 && flags.row2Away) continue;
    return row;
  }
  return 0;
}

WorkSceneCall PlanWorkScene(const WorkSceneInputs& in) {
  WorkSceneCall call;
  const int32_t period = PeriodOf(in.date);
  call.variant = in.part == WorkDayPart::kMorning ? 0 : 1;
  call.row0Variant = in.row0Works ? 1 + period : 0;
  call.score = in.storeValue;
  switch (in.job) {
    case kSupportWaiter:
    case kSupportCashier:
      call.chipIndex = CounterChipIndex(in.partnerRow, period);
      break;
    case kSupportKitchen:
      call.chipIndex = DishChipIndex(in.partnerRow, in.row0Works, period);
      // Row 0 already appears through the dish index, so the separate figure is dropped.
      call.row0Variant = 0;
      break;
    case kSupportStoreroom:
      // Weekday 2 has no partner except on 719; 721 and 722 have none on any weekday.
      call.storeroomPartner = !((in.weekday == 2 && in.date != 719) || in.date == 721 || in.date == 722);
      call.row0Variant = 0;
      break;
    case kSupportCleaning:
      break;
    default:
      return WorkSceneCall{};
  }
  if (in.job <= kSupportKitchen && in.partnerRow != 0) call.score = in.partnerParam;
  call.job = in.job;
  return call;
}

void GrowStaffParams(ShiftRecord* record, const int32_t worksToday[kStaffRows]) {
  int32_t sum = 0;
  for (int32_t row = 1; row < kStaffRows; ++row) {
    if (!worksToday[row]) continue;
    const int32_t job = record->todayJobs[row];
    // Only the three job types have a parameter.
    if (job < kJob1 || job > kJob3) continue;
    int32_t& param = record->Param(row, job - 1);
    param += kParamGain;
    if ((job == record->todayMorning || job == record->todayAfternoon) && record->weekday != kNoHelpWeekday) {
      param += kHelpedGain;
    }
    param = std::min(param, kParamCap);
    // Uses the parameter after its gain: 47 with both gains becomes 54 and adds 5.
    sum += param / 10;
  }
  const int32_t excess = sum - 10;
  // A sum of 13 gives +2 and a sum of 7 gives -2. With nobody at work the sum is 0 and the store
  // loses 5.
  const int32_t change = excess <= 0 ? -((1 - excess) / 2) : (excess + 1) / 2;
  record->storeValue = std::max(record->storeValue + change, 0);
}

int32_t NextDayScene(int32_t date, const GameFlags& flags) {
  if (date == 818) return 1;
  if (date == 829 && flags.Get(2327)) return 2;
  return 0;
}

bool NextDayIsEventDay(int32_t date, const GameFlags& flags) {
  auto set = [&](uint32_t flag) { return flags.Get(flag) != 0; };
  // The flag pairs without a date hold on every day from the first flag until the second is set.
  // Scene 1 on 818 does not count as an event by itself.
  return NextDayScene(date, flags) == 2 || (date == 829 && (set(1035) || set(1137))) || date == 718 ||
         (date == 805 && set(1114)) || (date == 725 && set(1205)) || (date == 728 && set(1210)) ||
         (date == 801 && set(1213)) || (set(1341) && !set(1346)) || (date == 817 && set(1450)) ||
         (set(1457) && !set(1460)) || ((date == 828 || date == 829) && set(1616) && !set(1619)) ||
         (set(2113) && !set(2119));
}
