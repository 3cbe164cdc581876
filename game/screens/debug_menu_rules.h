#pragma once
// The developer start menu's rules: its items, the name lists, the day a file
// jump lands on, the hire questions, and the week editor's grid (fixed cells,
// selection moves, the held job's wheel steps, mouse places) and the plan
// registers it writes.
#include <cstddef>
#include <cstdint>

#include "game/work/shift_records.h"

// What a menu item does.
enum class DebugAction : int32_t {
  kStart,        // startMode 0
  kFileJump,     // startMode 2 and the file jump
  kSkipOpening,  // startMode 1
  kLoad,
  kConfig,
  kEffectTest,   // startMode 3
  kExtra,        // the heroine list, startMode 4
  kMemory,       // nothing
  kEmotionTest,  // the character list, startMode 6
  kTrial,        // startMode 7
  kMouthTest,    // the character list, startMode 8
  kEndingTest,
  kEnd,
};

struct DebugMenuItem {
  const char* layerName;
  int32_t order;
  int32_t width;
  int32_t y;
  const char* label;  // Shift-JIS
  DebugAction action;
  int32_t startMode;  // -1 when the item sets none
};
inline constexpr int32_t kDebugMenuItems = 13;
inline constexpr int32_t kDebugMenuItemX = 20;
inline constexpr int32_t kDebugMenuItemHeight = 22;
inline constexpr int32_t kDebugMenuFontSize = 20;
// Item 1-13; null for any other number.
const DebugMenuItem* DebugMenuItemAt(int32_t n);

// The two name lists: the 24 characters and the 15 heroines.
enum class DebugList { kCharacters, kHeroines };
struct DebugListLayout {
  int32_t entries;
  int32_t firstOrder;
  int32_t width, height;
  int32_t x, firstY, stride;
  int32_t fontSize;
};
DebugListLayout DebugListLayoutOf(DebugList list);
// "DSELECT_TEXTnn" or "DEXTRA_TEXTnn" of entry 1-based n into out.
void DebugListLayerName(DebugList list, int32_t n, char* out, size_t size);
// The full name of entry n (1-based): heroines 1-15, then for the character
// list nine supporting characters; empty outside the list.
const char* DebugListName(DebugList list, int32_t n);

// Where a file jump lands for the date d the script left in register 253.
enum class DebugJumpKind { kOpening, kDay, kFirstHires, kWeekEditor };
struct DebugJump {
  DebugJumpKind kind;
  int32_t date;      // register 253 afterwards
  int32_t weekday;   // 1-7, register 254
  char script[16];   // string 11
};
DebugJump DebugJumpFor(int32_t date);

// The three part-time staff ids asked about for a date's period (725-807,
// 808-821, 822-831); false outside them.
bool DebugHireCandidates(int32_t date, int32_t ids[3]);
// The two ids hired by the answers: yes to the first keeps it and the second
// answer picks the second or the third; no hires the second and the third.
void DebugHiredIds(const int32_t candidates[3], bool firstYes, bool secondYes, int32_t hired[2]);
// "<given name>の採用フラグを立てますか？" for a part-time staff id.
void DebugHireQuestion(int32_t id, char* out, size_t size);
// After the week editor, the period whose questions are asked for the date:
// the second period's on 806 and 807, the third's on 820 and 821; 0 none.
int32_t DebugLateHireDate(int32_t date);

// The week editor's grid: blocks 0-3 the regular rows 1-4, blocks 4 and 5 the
// two hired staff; cells are the shift screen's regions 1-42.
inline constexpr int32_t kDebugGridBlocks = 6;
struct DebugWeek {
  int32_t firstDay;  // MMDD of the week's day 0
  int32_t today;     // day 0-6 of the jump date
  int32_t shiftWeek; // the shift screen's week code of the same week
};
DebugWeek DebugWeekOf(int32_t date, int32_t weekday);
// A cell that keeps code 0 and cannot be selected: days 1-3 of the week
// beginning 815, row 1 and days 3-6 of the week beginning 829.
bool DebugCellFixed(const DebugWeek& week, int32_t region);
// A random job for a cell: (random mod 4) + 1.
int32_t DebugRandomJob(uint32_t random);
// The first selected cell: 8 in the week beginning 829, else 1.
int32_t DebugFirstSelection(const DebugWeek& week);
// Where the selection goes after a job button set the selected cell.
int32_t DebugNextSelection(const DebugWeek& week, int32_t region);
// An arrow key's move of the selection by (dayStep, blockStep), wrapping at
// the grid's edges and passing over fixed cells.
int32_t DebugArrowSelection(const DebugWeek& week, int32_t region, int32_t dayStep, int32_t blockStep);
// A wheel step on the held job: +1 lowers the code (1 becomes 4), -1 raises
// it (4 becomes 1).
int32_t DebugWheelJob(int32_t code, int32_t step);
// An arrow key's step through the button regions 43-48, wrapping.
int32_t DebugButtonStep(int32_t region, int32_t step);

struct DebugPoint {
  int32_t x, y;
};
// Where Tab puts the mouse: the selected cell, or the first job button.
DebugPoint DebugCellMousePoint(int32_t region);
// The mouse point of button region 43-48.
DebugPoint DebugButtonMousePoint(int32_t region);
// The button area where a held job is dropped.
bool DebugInButtonArea(int32_t x, int32_t y);

// The panel's places for staff line 0-5: the face and parameter k's bar.
DebugPoint DebugPanelFace(int32_t line);
DebugPoint DebugPanelBar(int32_t line, int32_t k);
// The bar sheet row of a parameter value held to 100; -1 below 10.
int32_t DebugBarRow(int32_t value);

// One register write of a confirmed week.
struct DebugRegisterWrite {
  uint32_t index;
  int32_t value;
};
inline constexpr int32_t kDebugMaxPlanWrites = kDebugGridBlocks * (kWeekDays + 1);
// The writes of the grid's codes for the six lines' staff rows (-1 leaves a
// line out): on weekday 1 the next-week plan, else the current-week plan with
// today's job cleared. The count.
int32_t DebugPlanWrites(int32_t weekday, const int32_t rows[kDebugGridBlocks],
                        const int32_t codes[kDebugGridBlocks][kWeekDays],
                        DebugRegisterWrite out[kDebugMaxPlanWrites]);
