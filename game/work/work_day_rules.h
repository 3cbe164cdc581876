#pragma once
// The rules of the day's two work scenes: who works beside the player, the
// figures and score the chip scene is given, the staff's afternoon gains,
// and which mornings begin with an event instead of the usual greeting.
#include <cstdint>

#include "game/work/shift_records.h"

// Period of a date (MMDD): 1 from 725 to 807, 2 from 808 to 821, else 0.
int32_t PeriodOf(int32_t date);

enum class WorkDayPart : int32_t { kMorning, kAfternoon };

// The story flags the partner choice reads.
struct PartnerFlags {
  int32_t row1Away = 0;   // flag 1154: row 1 does not work beside the player
  int32_t row2Away = 0;   // flag 1241: row 2 is away on 831
};

// The highest staff row that works the player's job of `part` today and may
// stand beside the player then; 0 when none.
int32_t FindPartnerRow(const ShiftRecord& record, WorkDayPart part, const PartnerFlags& flags);

// What the chip scene of support job `job` is given.
struct WorkSceneCall {
  int32_t job = kSupportNone;  // the station; 0 when nothing plays
  int32_t variant = 0;         // the backdrop: 0 morning, 1 afternoon
  int32_t chipIndex = 255;     // partner figure (the dish scene's own index)
  int32_t row0Variant = 0;     // the row-0 figure 1-3, 0 absent
  int32_t score = 0;           // the partner's parameter or the store value
  int32_t storeroomPartner = 0;
};

struct WorkSceneInputs {
  int32_t job = kSupportNone;  // the player's support-job code
  WorkDayPart part = WorkDayPart::kMorning;
  int32_t partnerRow = 0;
  int32_t row0Works = 0;   // flag 101
  int32_t partnerParam = 0;  // register 101 + 15 job + partner row
  int32_t storeValue = 0;    // register 163
  int32_t date = 0, weekday = 0;
};

// Job codes outside 1-3, 5 and 6 (the office PC and unknown codes) play
// nothing.
WorkSceneCall PlanWorkScene(const WorkSceneInputs& in);

// The afternoon's gains: every row working today (flags 101 + row) adds 5 to
// its parameter for its own job, 2 more when the player helps at that job
// (not on weekday 4), capped at 100; the store value moves by the sum of
// parameter / 10 minus 10, halved away from zero, and stays at least 0.
void GrowStaffParams(ShiftRecord* record, const int32_t worksToday[kStaffRows]);

// Which pictures of the night and the morning the next day shows: 1 on 818,
// 2 on 829 with flag 2327, else 0.
int32_t NextDayScene(int32_t date, const GameFlags& flags);
// Whether the morning opens with an event: no chime, wipe or music.
bool NextDayIsEventDay(int32_t date, const GameFlags& flags);
