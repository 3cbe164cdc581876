#pragma once
// The support-job selection's rules: today's six staff panels, the part of
// the day each works, the stations and their codes, the staff counts per
// station, the hearts, the panels' digits and texts, and the chip sheet of
// each staff member.
#include <cstdint>

#include "game/work/shift_records.h"

inline constexpr int32_t kSupportPanels = 6;
inline constexpr int32_t kSupportStations = 5;  // choices 1-5
// Regions of the click map: 1-5 morning stations, 6-10 afternoon, 11 OK.
inline constexpr int32_t kSupportOkRegion = 11;

enum class DayPart : int32_t { kWhole, kMorning, kAfternoon };
enum class SupportHalf : int32_t { kMorning, kAfternoon };

// The six panels' staff: 1-based ids, 0 for an empty part-time panel.
struct SupportPanelStaff {
  int32_t id[kSupportPanels];
};
SupportPanelStaff SupportPanelIds(int32_t date, const StatusSnapshot& snapshot);
// The part of the day a staff row 1-13 works.
DayPart StaffDayPart(int32_t row);
bool WorksIn(DayPart part, SupportHalf half);

// The SupportJobCode of station choice 1-5 (4 and 5 skip the office PC).
int32_t StationCode(int32_t choice);
// The station and half of region 1-10; false for any other region and for
// the afternoon's cleaning on date 801.
struct StationRegion {
  int32_t choice;
  SupportHalf half;
};
bool RegionStation(int32_t region, int32_t date, StationRegion* out);

// Staff per station (index choice - 1) and half: every staffed panel whose
// job today is 1-3 counts at station = job in each half it works; the
// player's choices (0 none) add one each.
struct StationCounts {
  int32_t count[2][kSupportStations];
};
StationCounts CountStations(const SupportPanelStaff& staff, const int32_t todayJobs[kSupportPanels],
                            int32_t morningChoice, int32_t afternoonChoice);

// Whether panel staff works today at the player's choice of a half it
// works in (and is not off): its heart beats.
bool PanelHeart(int32_t id, int32_t todayJob, int32_t morningChoice, int32_t afternoonChoice);
// Whether the panel's staff works in `half` at a job 1-3 (its overlay shows
// while that half's row is hovered).
bool PanelWorksIn(int32_t id, int32_t todayJob, SupportHalf half);

// A parameter's digits: the tens digit (0 below 10 and for 100) and
// whether the leading one of 100 shows.
struct ParamDigits {
  int32_t tens;
  bool hundred;
};
ParamDigits SupportParamDigits(int32_t value);

// "今日のシフト：..." for jobs 1-4; empty for any other value.
const char* TodayJobText(int32_t job);
// "出勤時間：..." of the part of the day.
const char* DayPartText(DayPart part);
// The station's name shown in the help window, "\n" for no choice.
const char* StationName(int32_t choice);

// The chip sheet of a staff row 1-13 on a date ("ch_w_" + staff letter +
// period letter); `out` holds at least 8 bytes.
void ChipSheetName(int32_t row, int32_t date, char* out);
