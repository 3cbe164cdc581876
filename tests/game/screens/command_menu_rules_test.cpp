// The in-game menu's rules: the day part ending without the menu, rest, the
// music, the tabs' availability and cells, the visit buttons, and the
// positions of the column and name-button animations frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/command_menu_rules.h"
#include "game/work/shift_records.h"

namespace {

// The rows take a day part as over at exactly two actions, or at one action when no second is
// allowed; three actions do not end it. The next day part is normally one higher, but the 718 and
// 818 rows start at 0 and land on 2 at once.
TEST(CommandMenuRules, DayPartEndsWithoutTheMenu) {
  struct Case {
    const char* name;
    MenuStart start;
    bool over;
    int32_t dayPart;  // register 172 afterwards, when over
  } cases[] = {
      {"no_action_yet", {0, 0, false, 720}, false, 0},
      {"one_action_second_allowed", {0, 1, true, 720}, false, 0},
      {"one_action_no_second", {0, 1, false, 720}, true, 1},
      {"two_actions", {1, 2, true, 720}, true, 2},
      {"two_actions_on_718", {0, 2, true, 718}, true, 2},
      {"one_action_on_818", {0, 1, false, 818}, true, 2},
      {"three_actions_is_not_two", {0, 3, false, 720}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DayPartOver(c.start), c.over);
    // For a day part that goes on, the table's 0 is only a filler, so the next day part is
    // compared only when the part is over.
    if (c.over) EXPECT_EQ(DayPartAfterNoMenu(c.start), c.dayPart);
  }
}

// Evening means day part 2 or the date 817; 718 and 818 at day part 0 are still day. The music
// does not follow the evening flag: 817 is an evening with BGM_01, while 718 and 818 play BGM_02
// by day.
TEST(CommandMenuRules, EveningAndMusic) {
  struct Case {
    MenuStart start;
    bool evening;
    std::string music;
  } cases[] = {
      {{0, 0, false, 720}, false, "BGM_01.mp2"}, {{1, 0, false, 720}, false, "BGM_02.mp2"},
      {{2, 0, false, 720}, true, "BGM_02.mp2"},  {{0, 0, false, 718}, false, "BGM_02.mp2"},
      {{0, 0, false, 818}, false, "BGM_02.mp2"}, {{0, 0, false, 817}, true, "BGM_01.mp2"},
  };
  for (const Case& c : cases) {
    // Packs day part and date into one number for the failure trace: day part 2 on 720 prints
    // 20720.
    SCOPED_TRACE(c.start.dayPart * 10000 + c.start.date);
    EXPECT_EQ(EveningMenu(c.start), c.evening);
    EXPECT_EQ(MenuMusic(c.start), c.music);
  }
}

// A daytime rest adds 40 stamina and stops at 100: 30 gives 70, 59 gives 99, and 61 would give 101
// but is held to 100 and reported as full. An evening rest leaves stamina alone, returns 7 instead
// of 5 and plays no chip scene.
TEST(CommandMenuRules, RestAdvancesTheDayPartAndStamina) {
  struct Case {
    const char* name;
    MenuStart start;
    bool evening;
    int32_t stamina;
    RestOutcome out;
  } cases[] = {
      {"morning_at_80", {0, 0, false, 720}, false, 80, {5, 1, 100, true, 0, true}},
      {"morning_at_30", {0, 1, true, 720}, false, 30, {5, 1, 70, true, 0, false}},
      {"afternoon_at_61", {1, 0, false, 720}, false, 61, {5, 2, 100, true, 1, true}},
      {"afternoon_at_59", {1, 0, false, 720}, false, 59, {5, 2, 99, true, 1, false}},
      {"evening", {2, 0, false, 720}, true, 50, {7, 3, 50, false, 0, false}},
      {"evening_on_817", {0, 0, false, 817}, true, 50, {7, 1, 50, false, 0, false}},
      // 818 goes to the evening; the scene's variant follows the day part read.
      {"818_morning", {0, 0, false, 818}, false, 10, {5, 2, 50, true, 1, false}},
      {"818_afternoon", {1, 0, false, 818}, false, 10, {5, 2, 50, true, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The evening flag is handed in and not worked out from the start values, so each row must
    // state it to match its day part and date.
    const RestOutcome out = Rest(c.start, c.evening, c.stamina);
    EXPECT_EQ(out.result, c.out.result);
    EXPECT_EQ(out.dayPart, c.out.dayPart);
    EXPECT_EQ(out.stamina, c.out.stamina);
    EXPECT_EQ(out.chipScene, c.out.chipScene);
    // The variant and the full-stamina flag matter only with a chip scene, so the evening rows
    // leave them unchecked.
    if (c.out.chipScene) {
      EXPECT_EQ(out.chipVariant, c.out.chipVariant);
      EXPECT_EQ(out.fullStamina, c.out.fullStamina);
    }
  }
}

// Two rules close tabs and add up: the evening closes 3, 4 and 5, the date 718 closes 2 and 3. An
// evening on 718 therefore leaves just 1 and 6.
TEST(CommandMenuRules, TabsAvailabilityAndCells) {
  struct Case {
    const char* name;
    bool evening;
    int32_t date;
    bool available[6];
  } cases[] = {
      {"day", false, 720, {true, true, true, true, true, true}},
      {"evening", true, 720, {true, true, false, false, false, true}},
      {"718", false, 718, {true, false, false, true, true, true}},
      {"evening_718", true, 718, {true, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t t = 1; t <= 6; ++t) {
      EXPECT_EQ(TabAvailable(t, c.evening, c.date), c.available[t - 1]) << t;
      EXPECT_EQ(TabStartLook(t, c.evening, c.date), c.available[t - 1] ? MenuLook::kNormal : MenuLook::kUnavailable);
    }
  }
  // Tab numbers run from 1 to 6; the numbers on either side count as unavailable.
  EXPECT_FALSE(TabAvailable(0, false, 720));
  EXPECT_FALSE(TabAvailable(7, false, 720));
  struct CellCase {
    int32_t tab;
    MenuLook look;
    bool evening;
    SheetCell cell;
  } cells[] = {
      {1, MenuLook::kNormal, false, {0, 0}},      {2, MenuLook::kHover, false, {132, 30}},
      {2, MenuLook::kHover, true, {132, 180}},    {2, MenuLook::kPressed, true, {396, 180}},
      {3, MenuLook::kUnavailable, true, {264, 60}}, {6, MenuLook::kPressed, false, {396, 150}},
  };
  // A cell's x is its look's column, 132 apart: normal 0, hover 132, unavailable 264, pressed 396.
  // Its y is 30 * (tab - 1), except that tab 2 has an evening picture at 180, below the six tab
  // rows.
  for (const CellCase& c : cells) {
    SCOPED_TRACE(c.tab * 10 + int(c.look));
    EXPECT_EQ(TabCell(c.tab, c.look, c.evening), c.cell);
  }
  // System buttons use the same look columns, with rows starting at 210: button 3 is at 210 + 2 *
  // 30 = 270.
  EXPECT_EQ(SystemButtonCell(1, MenuLook::kNormal), (SheetCell{0, 210}));
  EXPECT_EQ(SystemButtonCell(3, MenuLook::kHover), (SheetCell{132, 270}));
  EXPECT_EQ(SystemButtonCell(5, MenuLook::kPressed), (SheetCell{396, 330}));
  // Name cells start at x 528 with columns 80 wide, and the row is 30 * (number - 1), so name 7
  // hovered is at 528 + 80 and 180.
  EXPECT_EQ(NameCell(1, MenuLook::kNormal), (SheetCell{528, 0}));
  EXPECT_EQ(NameCell(16, MenuLook::kPressed), (SheetCell{768, 450}));
  EXPECT_EQ(NameCell(7, MenuLook::kHover), (SheetCell{608, 180}));
}

// Eleven buttons map to targets that skip 5 and 15, so a button's index can't stand in for its
// target. An index outside 0 to 10 gives target 0.
TEST(CommandMenuRules, VisitButtons) {
  const int32_t targets[] = {4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
  for (int32_t b = 0; b < kVisitButtonCount; ++b) EXPECT_EQ(VisitTarget(b), targets[b]) << b;
  EXPECT_EQ(VisitTarget(-1), 0);
  EXPECT_EQ(VisitTarget(11), 0);
  StatusSnapshot snapshot{};
  // The words are indexed by button, not by target: target 16 is button 10 and so reads word 23.
  snapshot.word[13 + 0] = 1;  // target 4
  snapshot.word[13 + 1] = 1;  // target 6
  snapshot.word[13 + 10] = 1;  // target 16
  struct Case {
    int32_t button;
    int32_t lastVisited;
    bool blocked;
    bool choosable;
    SheetCell cell;
  } cases[] = {
      {0, 0, false, true, {528, 90}},    {1, 6, false, false, {688, 150}},  {10, 4, false, true, {528, 450}},
      {2, 0, false, false, {688, 480}},  {9, 0, false, false, {688, 480}},  {9, 0, true, false, {688, 390}},
      {8, 0, true, false, {688, 480}},
  };
  // A button can be chosen when its word is set and its target was not the last one visited. The
  // last visited target shows its own name greyed, while a button with no word set shows the cell
  // at row 480. In these rows the blocked flag brings back the greyed name for button 9 (target
  // 14, row 390) but leaves button 8 as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button * 100 + c.lastVisited);
    EXPECT_EQ(VisitChoosable(c.button, snapshot, c.lastVisited), c.choosable);
    EXPECT_EQ(VisitButtonCell(c.button, snapshot, c.lastVisited, c.blocked), c.cell);
  }
}

// Exact float comparison works here because the steps are multiples of 2 and 2.5, which a float
// holds without rounding. Opening places tab i at 132 + step * (i + 1), gathering at 131 + step *
// (i + 1), so the two directions rest one pixel apart.
TEST(CommandMenuRules, ColumnAnimationsFrameByFrame) {
  // Spreading open: 15 frames, the last with tab i at 162 + 30 i.
  const std::vector<float> open = SpreadSteps(true);
  ASSERT_EQ(open.size(), 15u);
  EXPECT_EQ(open.front(), 2.0f);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(SpreadTabY(open.back(), i, true), 162.0f + 30.0f * float(i)) << i;
    EXPECT_EQ(SpreadTabY(open.front(), i, true), 134.0f + 2.0f * float(i)) << i;
  }
  // Gathering: from 30 down, ending at 0 where every tab stands at 131.
  const std::vector<float> close = SpreadSteps(false);
  ASSERT_EQ(close.size(), 15u);
  EXPECT_EQ(close.front(), 28.0f);
  EXPECT_EQ(close.back(), 0.0f);
  EXPECT_EQ(SpreadTabY(close.front(), 5, false), 28.0f * 6 + 131);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(SpreadTabY(close.back(), i, false), 131.0f);
  // Sliding: every tab together, 134 .. 162 open and back to 132.
  const std::vector<float> slideOpen = SlideSteps(true), slideClose = SlideSteps(false);
  ASSERT_EQ(slideOpen.size(), 15u);
  EXPECT_EQ(SlideTabY(slideOpen.back()), 162.0f);
  EXPECT_EQ(SlideTabY(slideClose.back()), 132.0f);
  for (int32_t k = 1; k <= 5; ++k) EXPECT_EQ(SlideRestY(k), 162.0f + 30.0f * float(k));
  // Name buttons: 12 frames of 2.5, from their top row into two columns.
  const std::vector<float> names = NameSlideSteps(true), away = NameSlideSteps(false);
  ASSERT_EQ(names.size(), 12u);
  ASSERT_EQ(away.size(), 12u);
  EXPECT_EQ(names.front(), 2.5f);
  EXPECT_EQ(away.back(), 0.0f);
  for (int32_t i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    // Buttons fill two columns, 80 apart, row by row: button 13 is in column 1, row 6. A row's
    // drop is the step times its row number, so row 0 does not move and the last step of 30 gives
    // the final places.
    EXPECT_EQ(NameButtonAt(names.back(), i), NameButtonPlace(i));
    EXPECT_EQ(NameButtonAt(away.back(), i), (MenuPoint{float(80 * (i % 2)), 192.0f}));
  }
  EXPECT_EQ(NameButtonPlace(13), (MenuPoint{80, 192 + 30 * 6}));
  EXPECT_EQ(NameButtonAt(names.front(), 5), (MenuPoint{80, 192 + 2.5f * 2}));
}

}  // namespace
