/*
 * Exercises the placement table and the item list behind chip selection. The layout tests ask
 * ChipLayoutPositions for a count and walk the array it returns, which has one position per item.
 * The item tests fill a fresh ChipSelectItems through Add and read it back by the 1-based position
 * that Add returned.
 */
#include "game/work/chip_select_items.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

TEST(ChipSelectLayout, CountsOutsideTheTablePlaceNothing) {
  EXPECT_EQ(ChipLayoutPositions(0), nullptr);
  EXPECT_EQ(ChipLayoutPositions(16), nullptr);
  EXPECT_EQ(ChipLayoutPositions(-1), nullptr);
}

TEST(ChipSelectLayout, ItemsSitInsideThePanelWithoutOverlap) {
  for (int32_t count = 1; count <= kMaxChipItems; ++count) {
    const ChipPosition* positions = ChipLayoutPositions(count);
    ASSERT_NE(positions, nullptr);
    for (int32_t a = 0; a < count; ++a) {
      EXPECT_GE(positions[a].x, 0);
      EXPECT_LE(positions[a].x + 96, 800);
      EXPECT_GE(positions[a].y, 0);
      EXPECT_LE(positions[a].y + 96, 600);
      for (int32_t b = a + 1; b < count; ++b) {
        // Side by side, items need the full 96 of width, but rows may sit closer than 96. With
        // seven chips the first item (200, 109) and the fourth (275, 184) are only 75 apart both
        // ways, and pass on the 70 allowed between rows.
        const bool apart = std::abs(positions[a].x - positions[b].x) >= 96 ||
                           std::abs(positions[a].y - positions[b].y) >= 70;
        EXPECT_TRUE(apart) << "count " << count << " items " << a + 1 << ", " << b + 1;
      }
    }
  }
}

TEST(ChipSelectLayout, SevenChipsSitInThreeRows) {
  const ChipPosition* p = ChipLayoutPositions(7);
  const std::pair<int32_t, int32_t> expected[] = {{200, 109}, {350, 109}, {500, 109}, {275, 184},
                                                  {425, 184}, {350, 259}, {500, 259}};
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(p[i].x, expected[i].first) << i;
    EXPECT_EQ(p[i].y, expected[i].second) << i;
  }
  EXPECT_EQ(ChipLayoutPositions(1)[0].x, 350);
  EXPECT_EQ(ChipLayoutPositions(15)[14].y, 334);
}

TEST(ChipSelectItems, HoldsAtMostFifteen) {
  ChipSelectItems items;
  items.Clear();  // before any add
  EXPECT_EQ(items.Count(), 0);
  // Ids start at 5 so that id and position differ: position 15 must read back 19.
  for (int32_t k = 1; k <= kMaxChipItems; ++k) EXPECT_EQ(items.Add(k + 4), k);
  // A full list answers 0, which is no valid position, and keeps its fifteen items.
  EXPECT_EQ(items.Add(3), 0);
  EXPECT_EQ(items.Count(), 15);
  EXPECT_EQ(items.ChipId(15), 19);
  EXPECT_EQ(items.ChipId(16), 0);
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
  EXPECT_EQ(items.ChipId(1), 0);
  EXPECT_EQ(items.Add(2), 1);
}

TEST(ChipSelectItems, PicksAboveSeventeenReportOneLower) {
  ChipSelectItems items;
  // Pairs of the id added and the id reported. Ids 17 and 18 both report 17, so a reported id
  // alone does not tell them apart.
  const int32_t ids[][2] = {{1, 1}, {16, 16}, {17, 17}, {18, 17}, {19, 18}};
  for (const auto& id : ids) items.Add(id[0]);
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(items.PickedChipId(k + 1), ids[k][1]) << ids[k][0];
  EXPECT_EQ(items.PickedChipId(0), 0);
}

}  // namespace
