/*
 * Holds the rules behind the support selection as functions of their arguments, with no state of
 * their own. Most build on two of them: StaffDayPart gives a row's hours, and PanelWorksIn
 * combines these with today's job to decide whether a panel counts in a half. Counts, overlays and
 * hearts thus follow one rule. Ids are 1-based, rows are id - 1.
 */
#include "game/work/support_select_steps.h"

#include <initializer_list>

#include "game/work/part_time_pair.h"

namespace {

constexpr int32_t kRegularPanels = 4;
constexpr int32_t kCleaningAfternoonRegion = 10;
constexpr int32_t kCleaningLockedDate = 801;

// Ids 2-14 are rows 1-13; this also rejects 0, the empty panel.
bool StaffedRow(int32_t id) { return id >= 2 && id <= 14; }

}  // namespace

SupportPanelStaff SupportPanelIds(int32_t date, const StatusSnapshot& snapshot) {
  const StaffIdPair pair = PeriodPartTimePair(date, snapshot);
  return {{2, 3, 4, 5, pair.id[0], pair.id[1]}};
}

// Rows not listed, 4-8 and 12 among them, fall to the afternoon.
DayPart StaffDayPart(int32_t row) {
  switch (row) {
    case 1:
    case 2:
      return DayPart::kWhole;
    case 3:
    case 9:
    case 10:
    case 11:
    case 13:
      return DayPart::kMorning;
    default:
      return DayPart::kAfternoon;
  }
}

bool WorksIn(DayPart part, SupportHalf half) {
  // The comparison is true when both sides name the same half: afternoon staff in the afternoon
  // give false == false.
  return part == DayPart::kWhole || (part == DayPart::kMorning) == (half == SupportHalf::kMorning);
}

int32_t StationCode(int32_t choice) { return choice > 3 ? choice + 1 : choice; }

// Region 8 gives the afternoon and choice (8 - 1) % 5 + 1 = 3. On false, out is left untouched.
bool RegionStation(int32_t region, int32_t date, StationRegion* out) {
  if (region < 1 || region > 2 * kSupportStations) return false;
  if (date == kCleaningLockedDate && region == kCleaningAfternoonRegion) return false;
  out->half = region <= kSupportStations ? SupportHalf::kMorning : SupportHalf::kAfternoon;
  out->choice = (region - 1) % kSupportStations + 1;
  return true;
}

bool PanelWorksIn(int32_t id, int32_t todayJob, SupportHalf half) {
  if (!StaffedRow(id) || todayJob < kJob1 || todayJob > kJob3) return false;
  return WorksIn(StaffDayPart(id - 1), half);
}

StationCounts CountStations(const SupportPanelStaff& staff, const int32_t todayJobs[kSupportPanels],
                            int32_t morningChoice, int32_t afternoonChoice) {
  StationCounts counts{};
  for (int32_t i = 0; i < kSupportPanels; ++i) {
    for (SupportHalf half : {SupportHalf::kMorning, SupportHalf::kAfternoon}) {
      // Whole-day staff count in both halves: id 2 with job 1 adds one to count[0][0] and one to
      // count[1][0]. The job check keeps the index within 0-2.
      if (PanelWorksIn(staff.id[i], todayJobs[i], half)) ++counts.count[int32_t(half)][todayJobs[i] - 1];
    }
  }
  if (morningChoice >= 1 && morningChoice <= kSupportStations) ++counts.count[0][morningChoice - 1];
  if (afternoonChoice >= 1 && afternoonChoice <= kSupportStations) ++counts.count[1][afternoonChoice - 1];
  return counts;
}

bool PanelHeart(int32_t id, int32_t todayJob, int32_t morningChoice, int32_t afternoonChoice) {
  return (PanelWorksIn(id, todayJob, SupportHalf::kMorning) && todayJob == morningChoice) ||
         (PanelWorksIn(id, todayJob, SupportHalf::kAfternoon) && todayJob == afternoonChoice);
}

// 75 gives tens 7; 9 and values outside 0-100 give 0.
ParamDigits SupportParamDigits(int32_t value) {
  if (value == 100) return {0, true};
  if (value < 10 || value > 100) return {0, false};
  return {value / 10, false};
}

const char* TodayJobText(int32_t job) {
  switch (job) {
    case kJob1: return "今日のシフト：ウェイトレス";
    case kJob2: return "今日のシフト：キャッシャー";
    case kJob3: return "今日のシフト：厨房";
    case kJobDayOff: return "今日のシフト：休日";
    default: return "";
  }
}

const char* DayPartText(DayPart part) {
  switch (part) {
    case DayPart::kWhole: return "出勤時間：午前・午後\n";
    case DayPart::kMorning: return "出勤時間：午前\n";
    default: return "出勤時間：午後\n";
  }
}

const char* StationName(int32_t choice) {
  switch (choice) {
    case 1: return "ウェイター\n";
    case 2: return "キャッシャー\n";
    case 3: return "厨房\n";
    case 4: return "倉庫整理\n";
    case 5: return "清掃\n";
    default: return "\n";
  }
}

// Row 3 on date 730 gives "ch_w_db"; rows above 4 use period 'a' on every date.
void ChipSheetName(int32_t row, int32_t date, char* out) {
  char period = 'a';
  if (row <= kRegularPanels) period = date >= 725 && date <= 807 ? 'b' : date >= 808 && date <= 821 ? 'c' : 'a';
  const char name[] = {'c', 'h', '_', 'w', '_', char('a' + row), period, '\0'};
  for (int32_t i = 0; i < 8; ++i) out[i] = name[i];
}
