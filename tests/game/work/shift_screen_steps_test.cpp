/*
 * Checks the calculations behind the shift planning screen: which grid cells can be chosen, where
 * the selection moves, and where cells, cursors, dates and highlights go. A cell is a block (rows
 * 1 to 4, then the two support rows) and a day, numbered as region 7 * block + day + 1, so the 42
 * regions run line by line. The week code and the lock decide which cells are closed, and the
 * selection skips those same cells when it advances.
 */
#include "game/work/shift_screen_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct SelectionCase {
  const char* name;
  int32_t week;
  bool locked;
  std::vector<int32_t> unselectable;  // cell regions that cannot be selected
  std::vector<std::pair<int32_t, int32_t>> next;  // region, the selection after a job is set there
};

class ShiftSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

// Which cells can be chosen and where the selection goes after a job; every
// other cell region 1-42 is selectable.
TEST_P(ShiftSelectionTest, SelectableCellsAndNextSelection) {
  const SelectionCase& c = GetParam();
  for (int32_t region = 1; region <= kShiftCellRegions; ++region) {
    // The table lists the closed cells, so a region that is missing there is expected to be open.
    const bool expected =
        std::find(c.unselectable.begin(), c.unselectable.end(), region) == c.unselectable.end();
    EXPECT_EQ(ShiftCellSelectable(region, c.week, c.locked), expected) << region;
  }
  for (int32_t region : {0, 43, 47, 48}) EXPECT_FALSE(ShiftCellSelectable(region, c.week, c.locked));
  for (const auto& [from, to] : c.next) EXPECT_EQ(ShiftNextSelection(from, c.week, c.locked), to) << from;
}

// Turns days and blocks into region numbers, so that closed columns and rows can be written
// briefly: day 1 of blocks 0 and 1 gives regions 2 and 9.
std::vector<int32_t> Days(std::vector<int32_t> days, std::vector<int32_t> blocks) {
  std::vector<int32_t> regions;
  for (int32_t b : blocks)
    for (int32_t d : days) regions.push_back(ShiftCellRegion({b, d}));
  return regions;
}

std::vector<int32_t> Week827Unselectable() {
  // Block 0 is closed for the whole week, regions 1 to 7. In the other blocks days 3 to 6 are
  // closed, regions 11 to 14 being the first group.
  std::vector<int32_t> regions = Days({0, 1, 2, 3, 4, 5, 6}, {0});
  for (int32_t r : Days({3, 4, 5, 6}, {1, 2, 3, 4, 5})) regions.push_back(r);
  return regions;
}

// In week 827 region 38 is day 2 of the last block; going on skips 39 to 42, wraps round, skips 1
// to 7 and lands on 8. In the locked week 820 region 14 skips 15 and 16. The case names become
// part of the test names, so they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Weeks, ShiftSelectionTest,
    ::testing::Values(
        SelectionCase{"week723", 723, false, {}, {{1, 2}, {7, 8}, {14, 15}, {29, 30}, {41, 42}, {42, 1}}},
        SelectionCase{"week813", 813, false, Days({1, 2, 3}, {0, 1, 2, 3, 4, 5}),
                      {{1, 5}, {8, 12}, {36, 40}, {5, 6}, {42, 1}}},
        SelectionCase{"week827", 827, false, Week827Unselectable(), {{8, 9}, {10, 15}, {38, 8}, {31, 36}}},
        SelectionCase{"week820_locked", 820, true, {15, 16}, {{14, 17}, {13, 14}, {17, 18}}},
        SelectionCase{"week820_unlocked", 820, false, {}, {{14, 15}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Region 1 is the top-left cell, 29 and 36 open the support rows, and the
// cursors sit on a 68 x 31 raster from (124, 239).
TEST(ShiftScreenSteps, RegionsCellsAndCursors) {
  struct Case {
    int32_t region, block, day, x, y;
  };
  for (const Case& c : {Case{1, 0, 0, 124, 239}, Case{7, 0, 6, 532, 239}, Case{8, 1, 0, 124, 270},
                        Case{15, 2, 0, 124, 301}, Case{29, 4, 0, 124, 363}, Case{38, 5, 2, 260, 394},
                        Case{42, 5, 6, 532, 394}}) {
    const ShiftCell cell = ShiftRegionCell(c.region);
    EXPECT_EQ(cell.block, c.block) << c.region;
    EXPECT_EQ(cell.day, c.day) << c.region;
    EXPECT_EQ(ShiftCellRegion(cell), c.region);
    // Region 38 is block 5, day 2, so its cursor is at 124 + 2 * 68 = 260 and 239 + 5 * 31 = 394.
    const ShiftPoint at = ShiftCursorAt(c.region);
    EXPECT_EQ(at.x, c.x) << c.region;
    EXPECT_EQ(at.y, c.y) << c.region;
  }
  // Cells use the same steps from an origin of their own, (80, 38): block 5, day 6 gives 80 + 6 *
  // 68 = 488 and 38 + 5 * 31 = 193.
  EXPECT_EQ(ShiftCellAt({0, 0}).y, 38);
  EXPECT_EQ(ShiftCellAt({4, 3}).y, 162);
  EXPECT_EQ(ShiftCellAt({5, 6}).y, 193);
  EXPECT_EQ(ShiftCellAt({5, 6}).x, 488);
  // Week 827 starts at 8 because its first seven regions are closed.
  EXPECT_EQ(ShiftFirstSelection(827), 8);
  EXPECT_EQ(ShiftFirstSelection(820), 1);
}

// The header's dates run over the month's end.
TEST(ShiftScreenSteps, WeekDates) {
  struct Case {
    int32_t week;
    std::vector<int32_t> dates;
  };
  for (const Case& c : {Case{723, {725, 726, 727, 728, 729, 730, 731}},
                        Case{730, {801, 802, 803, 804, 805, 806, 807}},
                        Case{827, {829, 830, 831, 901, 902, 903, 904}},
                        Case{728, {730, 731, 801, 802, 803, 804, 805}},
                        Case{830, {901, 902, 903, 904, 905, 906, 907}}}) {
    int32_t dates[kWeekDays] = {};
    // Dates are month * 100 + day, and the first one is two days after the week code: 730 plus two
    // days passes the 31st and becomes 801.
    ShiftWeekDates(c.week, dates);
    EXPECT_EQ(std::vector<int32_t>(dates, dates + kWeekDays), c.dates) << c.week;
  }
}

// The hired staff of the week's period, in row order; the first two are
// planned, none outside the planning weeks.
TEST(ShiftScreenSteps, HiredStaff) {
  struct Case {
    int32_t week;
    std::vector<int32_t> hiredWords;
    std::vector<int32_t> ids;
    SupportIds support;
  };
  for (const Case& c : {Case{723, {4, 6}, {6, 8}, {{6, 8}}}, Case{730, {4, 5, 6}, {6, 7, 8}, {{6, 7}}},
                        Case{813, {8, 4}, {10}, {{10, 0}}}, Case{827, {10, 11, 12}, {12, 13, 14}, {{12, 13}}},
                        Case{806, {4, 5}, {}, {{0, 0}}}, Case{724, {4, 5, 6}, {}, {{0, 0}}}}) {
    StatusSnapshot snapshot{};
    // A hire flag sits at the staff id less 2. In week 813 word 8 gives id 10, while word 4
    // belongs to another period and is ignored, which leaves the second support id at 0.
    for (int32_t w : c.hiredWords) snapshot.word[w] = 1;
    const ShiftHiredStaff hired = ShiftHired(c.week, snapshot);
    EXPECT_EQ(std::vector<int32_t>(hired.id, hired.id + hired.count), c.ids) << c.week;
    const SupportIds support = ShiftSupportIds(hired);
    EXPECT_EQ(support.id[0], c.support.id[0]) << c.week;
    EXPECT_EQ(support.id[1], c.support.id[1]) << c.week;
  }
}

// The grid's opening looks: greyed row 1 in week 827 wins over the exempt
// days, the exempt days over the code, the locked cells show as locked days
// off; any value outside 1-4 shows the unassigned cell.
TEST(ShiftScreenSteps, CellLooks) {
  struct Case {
    int32_t block, day, week;
    bool locked;
    int32_t code, x, y;
  };
  // Codes 1 to 4 pick y = 20 * (code - 1), and an x of 120 is the greyed or locked look. An exempt
  // day shows the unassigned cell in week 827 but the day-off cell in week 813.
  for (const Case& c : {Case{0, 0, 723, false, 1, 0, 0}, Case{1, 4, 723, false, 4, 0, 60},
                        Case{2, 2, 723, false, 0, 0, 120}, Case{0, 3, 827, false, 0, 120, 120},
                        Case{0, 0, 827, false, 0, 120, 120}, Case{1, 3, 827, false, 2, 0, 120},
                        Case{4, 5, 827, false, 0, 0, 120}, Case{3, 2, 813, false, 0, 0, 60},
                        Case{5, 1, 813, false, 0, 0, 60}, Case{2, 0, 820, true, 4, 120, 60},
                        Case{2, 1, 820, false, 2, 0, 20}, Case{2, 2, 820, true, 3, 0, 40},
                        Case{1, 0, 723, false, 5, 0, 120}, Case{1, 0, 723, false, -1, 0, 120}}) {
    const ShiftSheetCell cell = ShiftOpeningCell({c.block, c.day}, c.week, c.locked, c.code);
    EXPECT_EQ(cell.x, c.x) << c.block << "/" << c.day << " week " << c.week;
    EXPECT_EQ(cell.y, c.y) << c.block << "/" << c.day << " week " << c.week;
  }
}

// Check 1 marks support rows (4-5), check 2 rows (0-5), checks 3 and 4 days.
TEST(ShiftScreenSteps, Highlights) {
  struct Case {
    int32_t code;
    std::vector<int32_t> marked;
    std::vector<ShiftHighlight> pieces;
  };
  const int32_t sx = 0, sy = 219;
  // Row strips lie at y = 31 * (mark + 1) and day columns at x = 68 * (mark + 1), so row 5 is at
  // 186 and day 6 at 476.
  for (const Case& c : {Case{1, {5}, {{sx, sy, 544, 33, 0, 186}}},
                        Case{1, {4, 5}, {{sx, sy, 544, 33, 0, 155}, {sx, sy, 544, 33, 0, 186}}},
                        Case{2, {0, 5}, {{sx, sy, 544, 33, 0, 31}, {sx, sy, 544, 33, 0, 186}}},
                        Case{3, {0, 6}, {{544, 0, 64, 219, 68, 0}, {544, 0, 64, 219, 476, 0}}},
                        Case{4, {2}, {{544, 0, 64, 219, 204, 0}}}, Case{5, {}, {}}}) {
    int32_t marks[kShiftMarks] = {};
    for (int32_t m : c.marked) marks[m] = 1;
    ShiftHighlight out[kShiftMaxHighlights] = {};
    const int32_t n = ShiftHighlights(c.code, marks, out);
    // The loop below reads the expected pieces up to n, so a wrong count has to end the test here.
    ASSERT_EQ(n, int32_t(c.pieces.size())) << c.code;
    for (int32_t i = 0; i < n; ++i) {
      const ShiftHighlight& e = c.pieces[size_t(i)];
      EXPECT_EQ(out[i].sourceX, e.sourceX);
      EXPECT_EQ(out[i].sourceY, e.sourceY);
      EXPECT_EQ(out[i].width, e.width);
      EXPECT_EQ(out[i].height, e.height);
      EXPECT_EQ(out[i].x, e.x) << c.code << " piece " << i;
      EXPECT_EQ(out[i].y, e.y) << c.code << " piece " << i;
    }
  }
}

}  // namespace
