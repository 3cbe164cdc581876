// The save and load list's rules: the region it acts on, the digits and
// cells of the rows and the status, the question, and the animations.
#include "game/screens/save_list_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Region r from 1 to 15 is the row with used[r - 1], so only region 3 has a save here. An empty
// row counts as no region when loading but stays selectable when saving. Tabs start at 16 for page
// 1, and the tab of the page already shown gives 0, as does 23, past the last region.
TEST(SaveListRulesTest, EmptyRowsInLoadModeAndTheCurrentTabAreNoRegion) {
  bool used[15] = {};
  used[2] = true;
  struct Case {
    int region, page;
    bool load;
    int effective;
  };
  const Case cases[] = {
      {3, 1, true, 3},  {4, 1, true, 0},   {4, 1, false, 4}, {16, 1, false, 0}, {17, 1, true, 17},
      {18, 3, true, 0}, {21, 2, true, 21}, {22, 2, false, 22}, {23, 1, false, 0}, {0, 1, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EffectiveRegion(c.region, c.page, c.load, used), c.effective) << c.region << " " << c.page;
  }
}

// The two x values are the tens and the ones column. A single digit goes into the ones column, so
// 7 lands at 167, and numbers outside two digits, such as 0 and 100, place nothing.
TEST(SaveListRulesTest, SlotNumbersAndStatusDates) {
  PlacedDigit two[2];
  ASSERT_EQ(SlotNumberDigits(18, 13, 25, two), 2);
  EXPECT_EQ(two[0].x, 13);
  EXPECT_EQ(two[0].digit, 1);
  EXPECT_EQ(two[1].x, 25);
  EXPECT_EQ(two[1].digit, 8);
  ASSERT_EQ(SlotNumberDigits(7, 155, 167, two), 1);
  EXPECT_EQ(two[0].x, 167);
  EXPECT_EQ(two[0].digit, 7);
  EXPECT_EQ(SlotNumberDigits(0, 13, 25, two), 0);
  EXPECT_EQ(SlotNumberDigits(100, 13, 25, two), 0);

  struct Case {
    int32_t date;
    std::vector<std::pair<int32_t, int32_t>> digits;  // x, digit
  };
  // The tens digit of the day is dropped when it is 0, as in 801, but a ones digit of 0 is still
  // drawn, as in 1230.
  const Case cases[] = {
      {725, {{62, 7}, {94, 2}, {106, 5}}},
      {801, {{62, 8}, {106, 1}}},
      {1230, {{94, 3}, {106, 0}}},  // a month above 9 is left out
  };
  for (const Case& c : cases) {
    PlacedDigit out[3];
    const int32_t count = StatusDateDigits(c.date, out);
    ASSERT_EQ(size_t(count), c.digits.size()) << c.date;
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_EQ(out[i].x, c.digits[size_t(i)].first) << c.date;
      EXPECT_EQ(out[i].digit, c.digits[size_t(i)].second) << c.date;
    }
  }
}

// Both bars count full tens only: stamina 59 gives 5 * 14 = 70 pixels, and parameter 55 gives cell
// 5 - 1 = 4. Below ten the stamina bar has width 0, while the parameter has no cell and answers
// -1. Heroine cells answer -1 outside 1 to 15.
TEST(SaveListRulesTest, BarsAndSheetCells) {
  const int32_t stamina[][2] = {{0, 0}, {9, 0}, {10, 14}, {59, 70}, {100, 140}};
  for (const auto& s : stamina) EXPECT_EQ(StaminaBarWidth(s[0]), s[1]) << s[0];
  const int32_t params[][2] = {{9, -1}, {10, 0}, {55, 4}, {100, 9}};
  for (const auto& p : params) EXPECT_EQ(ParameterBarCell(p[0]), p[1]) << p[0];
  EXPECT_EQ(HeroineCellY(1, 96), 0);
  EXPECT_EQ(HeroineCellY(15, 30), 420);
  EXPECT_EQ(HeroineCellY(0, 30), -1);
  EXPECT_EQ(HeroineCellY(16, 30), -1);
  EXPECT_EQ(TabCellX(ControlLook::Hovered), 48);
  EXPECT_EQ(TabCellX(ControlLook::Pressed), 144);
  EXPECT_EQ(TabCellY(3, false), 60);
  EXPECT_EQ(TabCellY(3, true), 210);
  EXPECT_EQ(ButtonCellX(ControlLook::Pressed), 708);
  EXPECT_EQ(ButtonCellY(true, false), 0);
  EXPECT_EQ(ButtonCellY(true, true), 30);
  EXPECT_EQ(ButtonCellY(false, true), 60);
}

// True asks about overwriting and false about loading, the reverse of the load argument of
// EffectiveRegion. Slots below ten get a single digit without a leading zero.
TEST(SaveListRulesTest, QuestionsSpellTheSlotInFullWidthDigits) {
  char text[128];
  SlotQuestion(10, true, text, sizeof text);
  EXPECT_EQ(std::string(text), "１０番のデータを上書きします。\nよろしいですか？");
  SlotQuestion(7, false, text, sizeof text);
  EXPECT_EQ(std::string(text), "７番のデータをロードします。\nよろしいですか？");
}

// Frames count from 1. The band grows by 30 lines a side until frame 10; menu, status and list
// then start fading in at frames 11, 21 and 31, so each is still at 0 one frame earlier.
TEST(SaveListRulesTest, OpeningClosingAndPageCover) {
  const OpeningStep first = OpeningAt(1);
  EXPECT_EQ(first.bandTop, 270);
  EXPECT_EQ(first.bandBottom, 330);
  EXPECT_EQ(first.menuAlpha, 0);
  const OpeningStep tenth = OpeningAt(10);
  EXPECT_EQ(tenth.bandTop, 0);
  EXPECT_EQ(tenth.bandBottom, 600);
  const OpeningStep eleventh = OpeningAt(11);
  EXPECT_EQ(eleventh.menuAlpha, 13);
  EXPECT_FLOAT_EQ(eleventh.menuScale, 109.5f);
  EXPECT_EQ(eleventh.statusAlpha, 0);
  EXPECT_EQ(OpeningAt(21).statusAlpha, 13);
  EXPECT_EQ(OpeningAt(30).listAlpha, 0);
  EXPECT_EQ(OpeningAt(31).listAlpha, 13);
  // Whatever the steps in between, the last frame must land exactly on full alpha and natural
  // size.
  const OpeningStep last = OpeningAt(kOpeningFrames);
  for (int32_t alpha : {last.menuAlpha, last.statusAlpha, last.listAlpha}) EXPECT_EQ(alpha, 255);
  for (float scale : {last.menuScale, last.statusScale, last.listScale}) EXPECT_FLOAT_EQ(scale, 100.0f);

  EXPECT_EQ(ClosingAt(1).alpha, 240);
  EXPECT_EQ(ClosingAt(1).tempAlpha, 60);
  EXPECT_FLOAT_EQ(ClosingAt(1).scale, 100.5f);
  EXPECT_EQ(ClosingAt(1).slide, 2);
  // The slide speeds up: 2 in the first frame, 4 more in the second.
  EXPECT_EQ(ClosingAt(2).slide, 6);
  EXPECT_EQ(ClosingAt(kClosingFrames).alpha, 0);
  EXPECT_EQ(ClosingAt(kClosingFrames).tempAlpha, 0);

  std::vector<int32_t> cover;
  // A negative alpha marks the end of the cover and is what stops this loop; the eight frames
  // before it fall by 30 from 225 to 15.
  for (int32_t frame = 1; PageCoverAlpha(frame) >= 0; ++frame) cover.push_back(PageCoverAlpha(frame));
  EXPECT_EQ(cover, (std::vector<int32_t>{225, 195, 165, 135, 105, 75, 45, 15}));
}

}  // namespace
