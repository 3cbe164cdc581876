/*
 * Checks the rules behind the debug menu, from choosing a date to the staff plan written for it. A
 * date first resolves to a kind of jump, a landing date, a weekday and a script name, and hire
 * dates lead to three candidates of whom two answers pick two. Date and weekday then give a week,
 * which decides the fixed cells of the grid; selection moves and arrow keys have to skip those.
 * The edited grid finally becomes register writes whose target depends on the weekday. Dates are
 * written as month * 100 + day throughout.
 */
#include "game/screens/debug_menu_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/work/shift_screen_steps.h"
#include "plugin/video.h"

namespace {

struct JumpCase {
  int32_t date;
  DebugJumpKind kind;
  int32_t landsOn;
  int32_t weekday;
  const char* script;
};

// A date before 719 (also one below the July base the weekday counts from)
// lands on 710, weekday 7; the others keep their date and name their day's
// file.
TEST(DebugJumpTest, DateNameAndWeekday) {
  // The kind changes at 719, 723 and 725. Weekdays run from 1 to 7 and carry on across the month's
  // end: 731 is 7 and 801 is 1. The script name has no leading zero for the month but two digits
  // for the day, so 801 becomes 8M01D_01.
  const JumpCase cases[] = {
      {650, DebugJumpKind::kOpening, 710, 7, "OPENING1"},
      {715, DebugJumpKind::kOpening, 710, 7, "OPENING1"},
      {718, DebugJumpKind::kOpening, 710, 7, "OPENING1"},
      {719, DebugJumpKind::kDay, 719, 2, "7M19D_01"},
      {722, DebugJumpKind::kDay, 722, 5, "7M22D_01"},
      {723, DebugJumpKind::kFirstHires, 723, 6, "7M23D_01"},
      {724, DebugJumpKind::kFirstHires, 724, 7, "7M24D_01"},
      {725, DebugJumpKind::kWeekEditor, 725, 1, "7M25D_01"},
      {731, DebugJumpKind::kWeekEditor, 731, 7, "7M31D_01"},
      {801, DebugJumpKind::kWeekEditor, 801, 1, "8M01D_01"},
      {809, DebugJumpKind::kWeekEditor, 809, 2, "8M09D_01"},
      {829, DebugJumpKind::kWeekEditor, 829, 1, "8M29D_01"},
      {831, DebugJumpKind::kWeekEditor, 831, 3, "8M31D_01"},
  };
  for (const JumpCase& c : cases) {
    const DebugJump jump = DebugJumpFor(c.date);
    EXPECT_EQ(jump.kind, c.kind) << c.date;
    EXPECT_EQ(jump.date, c.landsOn) << c.date;
    EXPECT_EQ(jump.weekday, c.weekday) << c.date;
    EXPECT_STREQ(jump.script, c.script) << c.date;
  }
}

struct HireCase {
  int32_t date;
  bool firstYes, secondYes;
  int32_t hired[2];
};

// Exactly two of the period's three are hired, by the two answers.
TEST(DebugHireTest, AnswersHireTwoOfThePeriod) {
  // The candidates are 6 to 8 up to 807, 9 to 11 from 808 and 12 to 14 from 822. Two yeses hire
  // the first and second, yes then no the first and third. A no to the first hires the second and
  // third whatever the other answer is, as the rows for 723 and 724 show.
  const HireCase cases[] = {
      {723, true, true, {6, 7}},    {723, true, false, {6, 8}},   {723, false, true, {7, 8}},
      {724, false, false, {7, 8}},  {807, true, true, {6, 7}},    {808, true, false, {9, 11}},
      {821, false, false, {10, 11}}, {822, true, true, {12, 13}}, {831, true, false, {12, 14}},
  };
  for (const HireCase& c : cases) {
    int32_t ids[3] = {};
    // Stops the test on failure, since the hired ids below are picked from these candidates.
    ASSERT_TRUE(DebugHireCandidates(c.date, ids)) << c.date;
    int32_t hired[2] = {};
    DebugHiredIds(ids, c.firstYes, c.secondYes, hired);
    EXPECT_EQ(hired[0], c.hired[0]) << c.date;
    EXPECT_EQ(hired[1], c.hired[1]) << c.date;
  }
  // Hiring runs from 723 to 831; 722 and 832 lie just outside and must be refused.
  for (int32_t date : {710, 722, 832, 901}) {
    int32_t ids[3] = {-1, -1, -1};
    EXPECT_FALSE(DebugHireCandidates(date, ids)) << date;
  }
}

TEST(DebugHireTest, QuestionNamesTheGivenName) {
  char text[128];
  DebugHireQuestion(6, text, sizeof text);
  EXPECT_STREQ(text, "葵の採用フラグを立てますか？");
  DebugHireQuestion(14, text, sizeof text);
  EXPECT_STREQ(text, "香織の採用フラグを立てますか？");
  // A buffer too small is cut, never overrun.
  char small[6];
  // Filling the buffer first proves that the terminator was really written. The question is longer
  // than six bytes, so the cut has to put it in the last one.
  std::memset(small, 'x', sizeof small);
  DebugHireQuestion(6, small, sizeof small);
  EXPECT_EQ(small[sizeof small - 1], '\0');
}

// On the two dates before a new period starts, the result is that period's first date: 806 and 807
// give 808. Otherwise it is 0, also on the first date itself.
TEST(DebugHireTest, NextPeriodAskedAtItsEve) {
  const std::map<int32_t, int32_t> expected = {{805, 0}, {806, 808}, {807, 808}, {808, 0},
                                               {819, 0}, {820, 822}, {821, 822}, {822, 0}};
  for (const auto& [date, late] : expected) EXPECT_EQ(DebugLateHireDate(date), late) << date;
}

// The week of a jump date begins on the weekday-1 date before it, and its
// shift week code names the same seven dates.
TEST(DebugWeekTest, FirstDayAndShiftWeek) {
  struct Case {
    int32_t date, weekday, firstDay, today;
  };
  for (const Case& c : {Case{725, 1, 725, 0}, Case{731, 7, 725, 6}, Case{803, 3, 801, 2}, Case{817, 3, 815, 2},
                        Case{829, 1, 829, 0}, Case{831, 3, 829, 2}}) {
    // For 731 with weekday 7 the first day is 731 - 6 = 725 and today's index is 6. The index
    // counts from 0 while the weekday counts from 1.
    const DebugWeek week = DebugWeekOf(c.date, c.weekday);
    EXPECT_EQ(week.firstDay, c.firstDay) << c.date;
    EXPECT_EQ(week.today, c.today) << c.date;
    int32_t dates[kWeekDays] = {};
    // Goes through the shift screen's own date function, so the week code is checked against the
    // code that reads it.
    ShiftWeekDates(week.shiftWeek, dates);
    EXPECT_EQ(dates[0], c.firstDay) << c.date;
    EXPECT_EQ(dates[c.today], c.date) << c.date;
  }
}

// Collects the fixed cells by asking about each region, so a cell fixed by mistake fails the
// comparison just as a missing one does.
std::set<int32_t> FixedRegions(const DebugWeek& week) {
  std::set<int32_t> fixed;
  for (int32_t region = 1; region <= kShiftCellRegions; ++region)
    if (DebugCellFixed(week, region)) fixed.insert(region);
  return fixed;
}

// Builds the expected set from every pairing of the given blocks and days, both counted from 0.
// Regions count from 1 with seven to a block, so block 1, day 0 is region 8.
std::set<int32_t> Cells(std::vector<int32_t> blocks, std::vector<int32_t> days) {
  std::set<int32_t> cells;
  for (int32_t b : blocks)
    for (int32_t d : days) cells.insert(ShiftCellRegion({b, d}));
  return cells;
}

// In the week of 815 the days 816 to 818 are fixed in every block. In the week of 829 the whole of
// block 0 is fixed, and in the other blocks the four days after 831, which leaves 15 free cells.
// The other weeks checked have no fixed cells.
TEST(DebugWeekTest, FixedCells) {
  EXPECT_EQ(FixedRegions(DebugWeekOf(815, 1)), Cells({0, 1, 2, 3, 4, 5}, {1, 2, 3}));
  std::set<int32_t> short_week = Cells({0}, {0, 1, 2, 3, 4, 5, 6});
  const std::set<int32_t> tail = Cells({1, 2, 3, 4, 5}, {3, 4, 5, 6});
  short_week.insert(tail.begin(), tail.end());
  EXPECT_EQ(FixedRegions(DebugWeekOf(829, 1)), short_week);
  for (int32_t first : {725, 801, 808, 822}) EXPECT_TRUE(FixedRegions(DebugWeekOf(first, 1)).empty()) << first;
}

struct MoveCase {
  int32_t firstDay;
  int32_t from;
  int32_t dayStep, blockStep;  // both 0: a job button's move
  int32_t to;
};

// Selection moves after a job button and by the arrow keys: wrapping at the
// grid's edges and passing over the fixed cells.
TEST(DebugWeekTest, SelectionMoves) {
  // The move after a job button runs on through the whole grid: in the week of 829 it goes from 10
  // past the fixed 11 to 14 to 15, and from 38 round to 8. Arrows stay in their row or column, so
  // from 10 a step right wraps to 8, and a step up from 8 skips the fixed region 1 and lands on
  // 36.
  const MoveCase cases[] = {
      {808, 1, 0, 0, 2},    {808, 41, 0, 0, 42},  {808, 42, 0, 0, 1},   {815, 1, 0, 0, 5},
      {815, 36, 0, 0, 40},  {829, 38, 0, 0, 8},   {829, 10, 0, 0, 15},  {829, 8, 0, 0, 9},
      {808, 1, -1, 0, 7},   {808, 7, 1, 0, 1},    {808, 1, 0, -1, 36},  {808, 36, 0, 1, 1},
      {808, 20, 1, 0, 21},  {815, 1, 1, 0, 5},    {815, 5, -1, 0, 1},   {815, 12, -1, 0, 8},
      {829, 10, 1, 0, 8},   {829, 8, -1, 0, 10},  {829, 8, 0, -1, 36},  {829, 36, 0, 1, 8},
  };
  for (const MoveCase& c : cases) {
    // The table gives first days, so weekday 1 makes the week start on that very date.
    const DebugWeek week = DebugWeekOf(c.firstDay, 1);
    const int32_t to = c.dayStep || c.blockStep ? DebugArrowSelection(week, c.from, c.dayStep, c.blockStep)
                                                 : DebugNextSelection(week, c.from);
    EXPECT_EQ(to, c.to) << c.firstDay << " from " << c.from << " by " << c.dayStep << "," << c.blockStep;
  }
  // The first selection is the lowest free cell of the week, not today's: 831 is the third day of
  // its week and still gives 8. In the week of 815 the fixed days start at the second, so region 1
  // is free.
  EXPECT_EQ(DebugFirstSelection(DebugWeekOf(829, 1)), 8);
  EXPECT_EQ(DebugFirstSelection(DebugWeekOf(831, 3)), 8);
  for (int32_t first : {725, 815, 822}) EXPECT_EQ(DebugFirstSelection(DebugWeekOf(first, 1)), 1) << first;
}

TEST(DebugWeekTest, HeldJobWheelAndButtonSteps) {
  struct Wheel {
    int32_t code, step, to;
  };
  // A step of 1 lowers the job code and wraps from 1 to 4, while -1 raises it and wraps from 4 to
  // 1. Buttons go the other way: 1 raises the region within 43 to 48.
  for (const Wheel& w : {Wheel{1, 1, 4}, Wheel{2, 1, 1}, Wheel{4, 1, 3}, Wheel{4, -1, 1}, Wheel{1, -1, 2},
                         Wheel{3, -1, 4}, Wheel{3, 0, 3}}) {
    EXPECT_EQ(DebugWheelJob(w.code, w.step), w.to) << w.code << " " << w.step;
  }
  struct Step {
    int32_t region, step, to;
  };
  for (const Step& s : {Step{43, 1, 44}, Step{47, 1, 48}, Step{48, 1, 43}, Step{43, -1, 48}, Step{46, -1, 45}}) {
    EXPECT_EQ(DebugButtonStep(s.region, s.step), s.to) << s.region << " " << s.step;
  }
}

TEST(DebugWeekTest, MousePlacesAndButtonArea) {
  struct Place {
    DebugPoint at, expected;
  };
  // Cells are 68 pixels apart across and 31 down. Region 10 is block 1, day 2, so its point is 144
  // + 2 * 68 = 280 and 249 + 31 = 280.
  for (const Place& p : {Place{DebugCellMousePoint(1), {144, 249}}, Place{DebugCellMousePoint(42), {552, 404}},
                         Place{DebugCellMousePoint(10), {280, 280}}, Place{DebugButtonMousePoint(43), {656, 258}},
                         Place{DebugButtonMousePoint(46), {656, 342}}, Place{DebugButtonMousePoint(47), {656, 391}},
                         Place{DebugButtonMousePoint(48), {656, 417}}}) {
    EXPECT_EQ(p.at.x, p.expected.x);
    EXPECT_EQ(p.at.y, p.expected.y);
  }
  // Every job button's point drops a held job; the edges count.
  for (int32_t region = 43; region <= 47; ++region) {
    const DebugPoint at = DebugButtonMousePoint(region);
    EXPECT_TRUE(DebugInButtonArea(at.x, at.y)) << region;
  }
  EXPECT_TRUE(DebugInButtonArea(624, 240));
  EXPECT_TRUE(DebugInButtonArea(768, 392));
  EXPECT_FALSE(DebugInButtonArea(623, 300));
  EXPECT_FALSE(DebugInButtonArea(700, 393));
  EXPECT_FALSE(DebugInButtonArea(769, 300));
  EXPECT_FALSE(DebugInButtonArea(700, 239));
}

TEST(DebugWeekTest, PanelPlacesAndGauges) {
  const DebugPoint faces[6] = {{8, 8}, {254, 8}, {500, 8}, {8, 104}, {254, 104}, {500, 104}};
  for (int32_t line = 0; line < 6; ++line) {
    EXPECT_EQ(DebugPanelFace(line).x, faces[line].x) << line;
    EXPECT_EQ(DebugPanelFace(line).y, faces[line].y) << line;
  }
  EXPECT_EQ(DebugPanelBar(0, 0).x, 118);
  EXPECT_EQ(DebugPanelBar(0, 0).y, 20);
  EXPECT_EQ(DebugPanelBar(4, 2).x, 364);
  EXPECT_EQ(DebugPanelBar(4, 2).y, 172);
  // The bar sheet has ten rows: values above 100 are held to the last.
  const std::map<int32_t, int32_t> rows = {{0, -1}, {9, -1}, {10, 0}, {19, 0}, {55, 48},
                                           {100, 108}, {101, 108}, {150, 108}, {100000, 108}};
  // Each full ten is one row of 12 pixels, counted from 10: 55 gives (5 - 1) * 12 = 48 and 100
  // gives 108. Below 10 the result is -1 and not a row.
  for (const auto& [value, row] : rows) EXPECT_EQ(DebugBarRow(value), row) << value;
  for (uint32_t random : {0u, 1u, 2u, 3u, 4u, 0xFFFFFFFFu}) {
    // The remainder is taken unsigned, so even 0xFFFFFFFF gives 3 and thus job 4; a signed
    // remainder could turn negative and fall outside 1 to 4.
    EXPECT_EQ(DebugRandomJob(random), int32_t(random % 4) + 1);
  }
}

class DebugPlanTest : public ::testing::Test {
 protected:
  // Returns the planned writes by register index. Inserting fails on an index already present, so
  // a plan that writes one register twice is caught here.
  std::map<uint32_t, int32_t> Writes(int32_t weekday) {
    DebugRegisterWrite out[kDebugMaxPlanWrites] = {};
    const int32_t n = DebugPlanWrites(weekday, rows_, codes_, out);
    std::map<uint32_t, int32_t> written;
    for (int32_t i = 0; i < n; ++i) EXPECT_TRUE(written.emplace(out[i].index, out[i].value).second) << out[i].index;
    return written;
  }
  void SetUp() override {
    // The codes run from 1 to 4 and are never 0, so a 0 among the writes can only come from
    // clearing a job. Neighbouring days and lines differ, which shows up a shift by one.
    for (int32_t line = 0; line < kDebugGridBlocks; ++line)
      for (int32_t d = 0; d < kWeekDays; ++d) codes_[line][d] = 1 + (line + d) % 4;
  }
  // Each grid line names the staff row it is written to. The jump from 4 to 6 and 12 makes sure
  // that the row, not the line number, sets the register.
  int32_t rows_[kDebugGridBlocks] = {1, 2, 3, 4, 6, 12};
  int32_t codes_[kDebugGridBlocks][kWeekDays] = {};
};

// Weekday 1 fills the next week's plan; any other day the current week's
// plan, clearing today's job of every written row.
TEST_F(DebugPlanTest, WeekdayOneWritesTheNextWeek) {
  // Seven registers a row without gaps: the index is 399 + 7 * row + day, so row 12, day 6 is 399
  // + 84 + 6 = 489. Six lines give 42 writes.
  const std::map<uint32_t, int32_t> w = Writes(1);
  EXPECT_EQ(w.size(), 42u);
  EXPECT_EQ(w.at(406), codes_[0][0]);  // row 1, day 0
  EXPECT_EQ(w.at(412), codes_[0][6]);
  EXPECT_EQ(w.at(441), codes_[4][0]);  // row 6
  EXPECT_EQ(w.at(489), codes_[5][6]);  // row 12, day 6
  for (const auto& [index, value] : w) EXPECT_GE(index, 399u) << index;
}

TEST_F(DebugPlanTest, OtherDaysWriteTheCurrentWeekAndClearToday) {
  for (int32_t weekday : {2, 5, 7}) {
    // A row takes eight registers here, seven days and then today's job: the index is 255 + 8 *
    // row + day. Row 6 starts at 303 and its job today is 310, so six lines give 48 writes.
    const std::map<uint32_t, int32_t> w = Writes(weekday);
    EXPECT_EQ(w.size(), 48u) << weekday;
    EXPECT_EQ(w.at(263), codes_[0][0]);  // row 1, day 0
    EXPECT_EQ(w.at(269), codes_[0][6]);
    EXPECT_EQ(w.at(270), 0);             // row 1's job today
    EXPECT_EQ(w.at(303), codes_[4][0]);  // row 6
    EXPECT_EQ(w.at(310), 0);
    EXPECT_EQ(w.at(357), codes_[5][6]);  // row 12, day 6
    EXPECT_EQ(w.at(358), 0);
    for (const auto& [index, value] : w) EXPECT_LT(index, 399u) << index;
  }
}

TEST_F(DebugPlanTest, LineWithoutStaffIsLeftOut) {
  // A row of -1 drops the whole line: 7 writes fewer for the next week, 8 fewer for the current
  // one. Today's job of row 12 at 358 is then not cleared either. The fixture is built anew for
  // each test, so the change stays here.
  rows_[5] = -1;
  EXPECT_EQ(Writes(1).size(), 35u);
  EXPECT_EQ(Writes(3).size(), 40u);
  EXPECT_EQ(Writes(3).count(358), 0u);
}

// Every item's and entry's layer name fits a layer's name and is unique;
// items 1-12 stand 40 pixels apart, the last at 550.
TEST(DebugMenuTest, ItemsAndListEntries) {
  // One set serves the menu items and both lists, so a name used in two of them fails as well.
  std::set<std::string> names;
  for (int32_t n = 1; n <= kDebugMenuItems; ++n) {
    const DebugMenuItem* item = DebugMenuItemAt(n);
    ASSERT_NE(item, nullptr);
    // Strictly shorter than the size, which leaves room for the terminating zero.
    EXPECT_LT(std::strlen(item->layerName), size_t(kLayerNameSize)) << n;
    EXPECT_TRUE(names.insert(item->layerName).second) << n;
    EXPECT_EQ(item->y, n < 13 ? 40 * (n - 1) : 550) << n;
  }
  EXPECT_EQ(DebugMenuItemAt(0), nullptr);
  EXPECT_EQ(DebugMenuItemAt(14), nullptr);
  std::set<std::string> characters;
  for (DebugList list : {DebugList::kCharacters, DebugList::kHeroines}) {
    const DebugListLayout layout = DebugListLayoutOf(list);
    for (int32_t n = 1; n <= layout.entries; ++n) {
      char name[32];
      DebugListLayerName(list, n, name, sizeof name);
      EXPECT_LT(std::strlen(name), size_t(kLayerNameSize)) << name;
      EXPECT_TRUE(names.insert(name).second) << name;
      const std::string text = DebugListName(list, n);
      EXPECT_FALSE(text.empty()) << name;
      if (list == DebugList::kCharacters) {
        EXPECT_TRUE(characters.insert(text).second) << name;
      } else {
        // A heroine entry must show the same name as the character entry of the same number, so
        // the character list has to begin with the heroines in the same order.
        EXPECT_EQ(text, DebugListName(DebugList::kCharacters, n)) << name;
      }
    }
    // Numbers outside the list give an empty string and not a null pointer, unlike the menu items
    // above.
    EXPECT_STREQ(DebugListName(list, 0), "");
    EXPECT_STREQ(DebugListName(list, layout.entries + 1), "");
  }
  EXPECT_EQ(names.count("DSELECT_TEXT24"), 1u);
  EXPECT_EQ(names.count("DEXTRA_TEXT15"), 1u);
  EXPECT_EQ(characters.size(), 24u);
}

}  // namespace
