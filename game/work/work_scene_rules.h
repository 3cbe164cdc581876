#pragma once
// The fixed rules of the timed work scenes: each station's rates, outcome
// rule, speaker and end cells, the staff figures' sheet names, and the
// storeroom boxes' path.
#include <cstdint>

#include "game/work/work_outcome.h"

// A work scene by its job code, which is also its backdrop code.
enum class WorkStation : int32_t {
  kWaiter = 1,
  kCashier = 2,
  kDish = 3,
  kPc = 4,
  kStoreroom = 5,
  kCleaning = 6,
};

inline constexpr int32_t kNoPartner = 255;
inline constexpr int32_t kNoSpeaker = -1;
inline constexpr int32_t kChipCellWidth = 143;
inline constexpr int32_t kChipCellHeight = 165;
// Outcome toggles of the mood icon when no voice line ends the scene.
inline constexpr int32_t kSilentOutcomeToggles = 19;

// The step length in ms: fast while held or skipping, else by the animation
// speed 0-2; `animationOn` 0 gives the rate of the end pose.
int32_t WorkFrameTime(WorkStation station, bool fast, int32_t animationSpeed, int32_t animationOn);
// The left button, Enter or Ctrl held, speed 3, or a skip in progress.
bool WorkStepsFast(bool held, int32_t animationSpeed, int32_t skipState);
// The row-0 figure's walking step for a scene step time: 16, 50, 100, 200.
int32_t Row0WalkTime(int32_t frameTime);
// Steps per move of the main sequences: 1, 2 or 3.
int32_t WorkMainRate(WorkStation station);
// The voice station of PickChipVoices, 0 for the PC scene.
int32_t WorkVoiceStation(WorkStation station);

// A staff figure: its sheet row 0-13 (the letters a-n, also the speaker)
// and suffix 'a'-'c'; row -1 for none.
struct StaffFigure {
  int32_t row = -1;
  char suffix = 0;
};
// Waiter and cashier chip index: 0-12 rows 1-13 a, 13-16 rows 1-4 b,
// 17-20 rows 1-4 c; anything else is no partner.
StaffFigure PartnerFigure(int32_t chipIndex);
// Dish index: 0-13 rows 0-13 a, 14-18 rows 0-4 b, 19-23 rows 0-4 c.
StaffFigure DishFigure(int32_t dishIndex);
// The sheet "ch_" STATION "_" row letter suffix; false (out empty) for no
// figure. `out` holds at least 16 characters.
bool StaffSheetName(char out[16], const char* station, StaffFigure figure);

// Who is in the scene, as its caller gives it.
struct WorkCast {
  int32_t chipIndex = kNoPartner;  // partner (dish index in the dish scene)
  int32_t row0Variant = 0;         // 1-3, 0 absent
  bool storeroomPartner = false;
};
bool HasPartner(WorkStation station, const WorkCast& cast);
OutcomeRule WorkOutcomeRule(WorkStation station, const WorkCast& cast);
// The speaker 0-13 of the voice lines, kNoSpeaker when nobody speaks.
int32_t WorkSpeaker(WorkStation station, const WorkCast& cast);

// The figure that shows the outcome, as a chip panel part 1-8.
enum class EndFigure : int32_t { kWorker, kPartner, kRow0 };
struct WorkEndPose {
  EndFigure shower = EndFigure::kWorker;
  int32_t showerCell = 0;
  int32_t workerCell = 0;  // the worker's own end cell
};
WorkEndPose WorkEndCells(WorkStation station, const WorkCast& cast, WorkOutcome outcome);
// The waiter's tray cell column in "ch_w_opt" for the partner's chip index.
int32_t WaiterTrayColumn(int32_t chipIndex);
// The PC figures' end cell by the full-stamina flag.
int32_t PcEndCell(bool fullStamina);

// The storeroom boxes 0-2: their start, the move at each value 0-22 of a
// box's step counter, and their end place.
inline constexpr int32_t kStoreroomBoxes = 3;
inline constexpr int32_t kStoreroomBoxSteps = 23;
struct WorkPoint {
  int32_t x = 0, y = 0;
  bool operator==(const WorkPoint&) const = default;
};
WorkPoint StoreroomBoxStart(int32_t box);
WorkPoint StoreroomBoxMove(int32_t box, int32_t counter);
WorkPoint StoreroomBoxEnd(int32_t box);

// The columns of a figure at screen x (width `width`) that show between
// the scene's left and right edges: [left, right) in the figure, empty
// (left >= right) when it is wholly outside.
struct WorkSpan {
  int32_t left = 0, right = 0;
};
WorkSpan VisibleSpan(int32_t x, int32_t width);
