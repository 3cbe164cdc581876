/*
 * Checks the fixed tables and small formulas behind the work scenes: timing, sheet names, who
 * speaks, end cells, box paths and clipping. Each function is called with plain values and keeps
 * nothing between calls, so the tests can run in any order. Station and cast are the shared keys:
 * the same pair settles the outcome rule, the speaker and the figure that shows the result.
 */
#include "game/work/work_scene_rules.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// The rates and voices tables below are matched to this list by position, so a change of order
// here must be made there too.
constexpr WorkStation kStations[] = {WorkStation::kWaiter,    WorkStation::kCashier,  WorkStation::kDish,
                                     WorkStation::kStoreroom, WorkStation::kCleaning, WorkStation::kPc};

TEST(WorkSceneRules, FrameTimesBySpeedFastAndAnimationOff) {
  struct Row {
    WorkStation station;
    // off is the time with animation switched off. It equals speed2 in every row, whatever speed
    // is set, but the fast time still wins over it.
    int32_t fast, speed2, speed1, speed0, off;
  } rows[] = {
      {WorkStation::kWaiter, 16, 50, 100, 125, 50},     {WorkStation::kCashier, 16, 33, 50, 100, 33},
      {WorkStation::kDish, 16, 50, 100, 125, 50},       {WorkStation::kStoreroom, 33, 100, 125, 200, 100},
      {WorkStation::kCleaning, 16, 33, 50, 100, 33},    {WorkStation::kPc, 33, 100, 125, 200, 100},
  };
  for (const Row& r : rows) {
    const int s = int(r.station);
    EXPECT_EQ(WorkFrameTime(r.station, true, 0, 1), r.fast) << s;
    // Speed 3 counts as fast even when nothing is held.
    EXPECT_EQ(WorkFrameTime(r.station, false, 3, 1), r.fast) << s;
    EXPECT_EQ(WorkFrameTime(r.station, false, 2, 1), r.speed2) << s;
    EXPECT_EQ(WorkFrameTime(r.station, false, 1, 1), r.speed1) << s;
    EXPECT_EQ(WorkFrameTime(r.station, false, 0, 1), r.speed0) << s;
    EXPECT_EQ(WorkFrameTime(r.station, false, 1, 0), r.off) << s;
    EXPECT_EQ(WorkFrameTime(r.station, true, 1, 0), r.fast) << s;
  }
}

TEST(WorkSceneRules, FastWhileHeldAtSpeedThreeOrSkipping) {
  EXPECT_TRUE(WorkStepsFast(true, 0, 0));
  EXPECT_TRUE(WorkStepsFast(false, 3, 0));
  EXPECT_TRUE(WorkStepsFast(false, 0, 1));
  // Any nonzero skip value tested counts, not just 1.
  EXPECT_TRUE(WorkStepsFast(false, 0, 3));
  EXPECT_FALSE(WorkStepsFast(false, 2, 0));
}

TEST(WorkSceneRules, Row0WalksSlowerThanTheScene) {
  // The fast time is kept as it is, while 50 and 100 double. 33 goes to 50, so the rule is not a
  // plain doubling.
  EXPECT_EQ(Row0WalkTime(16), 16);
  EXPECT_EQ(Row0WalkTime(33), 50);
  EXPECT_EQ(Row0WalkTime(50), 100);
  EXPECT_EQ(Row0WalkTime(100), 200);
}

TEST(WorkSceneRules, RatesAndVoiceStations) {
  const int32_t rates[] = {2, 3, 2, 1, 2, 1};
  // The PC has no voice station and answers 0; the others run from 1 to 5.
  const int32_t voices[] = {1, 2, 3, 4, 5, 0};
  for (size_t i = 0; i < std::size(kStations); ++i) {
    EXPECT_EQ(WorkMainRate(kStations[i]), rates[i]) << i;
    EXPECT_EQ(WorkVoiceStation(kStations[i]), voices[i]) << i;
  }
}

TEST(WorkSceneRules, StaffSheetNamesByIndex) {
  struct Case {
    bool dish;
    // The last letter follows the index range: partners change at 13 and 17 and end after 20, dish
    // figures change at 14 and 19 and end after 23. Dish index 18 is 14 + 4, the fifth letter with
    // the second ending, "ch_d_eb".
    int32_t index;
    const char* name;  // "" for no figure
  } cases[] = {
      {false, 0, "ch_c_ba"},  {false, 12, "ch_c_na"}, {false, 13, "ch_c_bb"}, {false, 16, "ch_c_eb"},
      {false, 17, "ch_c_bc"}, {false, 20, "ch_c_ec"}, {false, 21, ""},        {false, 255, ""},
      {false, -1, ""},        {true, 0, "ch_d_aa"},   {true, 13, "ch_d_na"},  {true, 14, "ch_d_ab"},
      {true, 18, "ch_d_eb"},  {true, 19, "ch_d_ac"},  {true, 23, "ch_d_ec"},  {true, 24, ""},
      {true, 255, ""},
  };
  for (const Case& c : cases) {
    // The buffer starts filled so that an expected empty name proves the call cleared it when
    // there is no figure.
    char name[16] = "x";
    const StaffFigure figure = c.dish ? DishFigure(c.index) : PartnerFigure(c.index);
    EXPECT_EQ(StaffSheetName(name, c.dish ? "d" : "c", figure), c.name[0] != 0) << c.index;
    EXPECT_EQ(std::string(name), c.name) << c.dish << " " << c.index;
  }
}

TEST(WorkSceneRules, OutcomeRuleAndSpeakerByCast) {
  struct Case {
    WorkStation station;
    WorkCast cast;
    OutcomeRule rule;
    // The speaker is a staff row, found by undoing the figure index: partner 14 gives 14 - 13 + 1
    // = 2, dish 20 gives 20 - 19 = 1. Dish indexes 0, 14 and 19 are all row 0, which speaks but is
    // judged by the store rule. Storeroom, cleaning and PC ignore the index.
    int32_t speaker;
  } cases[] = {
      {WorkStation::kCashier, {3, 0, false}, OutcomeRule::kPartner, 4},
      {WorkStation::kCashier, {14, 2, false}, OutcomeRule::kPartner, 2},
      {WorkStation::kCashier, {kNoPartner, 2, false}, OutcomeRule::kStore, 0},
      {WorkStation::kWaiter, {kNoPartner, 0, false}, OutcomeRule::kStore, kNoSpeaker},
      {WorkStation::kDish, {5, 0, false}, OutcomeRule::kPartner, 5},
      {WorkStation::kDish, {0, 0, false}, OutcomeRule::kStore, 0},
      {WorkStation::kDish, {14, 0, false}, OutcomeRule::kStore, 0},
      {WorkStation::kDish, {19, 0, false}, OutcomeRule::kStore, 0},
      {WorkStation::kDish, {20, 0, false}, OutcomeRule::kPartner, 1},
      {WorkStation::kDish, {kNoPartner, 0, false}, OutcomeRule::kStore, kNoSpeaker},
      {WorkStation::kStoreroom, {3, 0, true}, OutcomeRule::kStore, 0},
      {WorkStation::kStoreroom, {3, 0, false}, OutcomeRule::kStore, kNoSpeaker},
      {WorkStation::kCleaning, {3, 1, false}, OutcomeRule::kStore, 0},
      {WorkStation::kCleaning, {3, 0, false}, OutcomeRule::kStore, kNoSpeaker},
      {WorkStation::kPc, {3, 1, true}, OutcomeRule::kStore, kNoSpeaker},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkOutcomeRule(c.station, c.cast), c.rule) << int(c.station) << " " << c.cast.chipIndex;
    EXPECT_EQ(WorkSpeaker(c.station, c.cast), c.speaker) << int(c.station) << " " << c.cast.chipIndex;
  }
}

TEST(WorkSceneRules, EndCellsByShowerAndOutcome) {
  struct Case {
    WorkStation station;
    WorkCast cast;
    // A partner comes before the row-0 figure when the cast has both, and the worker shows the
    // outcome only when neither is there.
    EndFigure shower;
    // Cells fall by one from bad to good, so the good cell is the lowest of its three.
    int32_t cells[3];  // bad, fair, good
    int32_t worker;    // -1: the worker is the shower
  } cases[] = {
      {WorkStation::kCashier, {0, 1, false}, EndFigure::kPartner, {10, 9, 8}, 7},
      {WorkStation::kCashier, {kNoPartner, 0, false}, EndFigure::kWorker, {8, 7, 6}, -1},
      {WorkStation::kCashier, {kNoPartner, 3, false}, EndFigure::kRow0, {14, 13, 12}, 7},
      {WorkStation::kWaiter, {kNoPartner, 1, false}, EndFigure::kRow0, {14, 13, 12}, 0},
      {WorkStation::kWaiter, {2, 0, false}, EndFigure::kPartner, {35, 34, 33}, 0},
      {WorkStation::kWaiter, {3, 0, false}, EndFigure::kPartner, {31, 30, 29}, 0},
      {WorkStation::kWaiter, {13, 0, false}, EndFigure::kPartner, {35, 34, 33}, 0},
      {WorkStation::kWaiter, {14, 0, false}, EndFigure::kPartner, {31, 30, 29}, 0},
      {WorkStation::kWaiter, {kNoPartner, 0, false}, EndFigure::kWorker, {29, 28, 27}, -1},
      {WorkStation::kDish, {6, 0, false}, EndFigure::kPartner, {19, 18, 17}, 24},
      {WorkStation::kDish, {kNoPartner, 0, false}, EndFigure::kWorker, {25, 24, 23}, -1},
      {WorkStation::kStoreroom, {kNoPartner, 0, true}, EndFigure::kPartner, {8, 7, 6}, 21},
      {WorkStation::kStoreroom, {kNoPartner, 0, false}, EndFigure::kWorker, {22, 21, 20}, -1},
      {WorkStation::kCleaning, {kNoPartner, 2, false}, EndFigure::kRow0, {12, 11, 10}, 0},
      {WorkStation::kCleaning, {kNoPartner, 0, false}, EndFigure::kWorker, {16, 15, 14}, -1},
  };
  for (const Case& c : cases) {
    for (int32_t o = 0; o < 3; ++o) {
      const WorkEndPose pose = WorkEndCells(c.station, c.cast, WorkOutcome(o));
      EXPECT_EQ(pose.shower, c.shower) << int(c.station) << " " << c.cast.chipIndex;
      EXPECT_EQ(pose.showerCell, c.cells[o]) << int(c.station) << " " << c.cast.chipIndex << " outcome " << o;
      EXPECT_EQ(pose.workerCell, c.worker < 0 ? c.cells[o] : c.worker) << int(c.station) << " outcome " << o;
    }
  }
  EXPECT_EQ(PcEndCell(false) * kChipCellWidth, 1144);
  EXPECT_EQ(PcEndCell(true) * kChipCellWidth, 1001);
}

TEST(WorkSceneRules, TrayColumnByPartner) {
  // Figures of later periods have their own runs: 0 to 12 give 0, 1, 2 and 0 again, 13 to 16 give
  // 1, and 17 to 20 give 2.
  const int32_t columns[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
  for (int32_t index = 0; index < int32_t(std::size(columns)); ++index) {
    EXPECT_EQ(WaiterTrayColumn(index), columns[index]) << index;
  }
  // The value for no partner lies outside the table and must still give a usable column.
  EXPECT_EQ(WaiterTrayColumn(kNoPartner), 0);
}

// The moves of a box's 23 steps carry it from its start to its place on
// the shelf.
TEST(WorkSceneRules, StoreroomBoxesReachTheirShelfPlaces) {
  for (int32_t box = 0; box < kStoreroomBoxes; ++box) {
    WorkPoint at = StoreroomBoxStart(box);
    for (int32_t counter = 0; counter < kStoreroomBoxSteps; ++counter) {
      // Moves are relative, so changing one step shifts the rest of the path and the end place
      // unless another step makes up for it.
      const WorkPoint move = StoreroomBoxMove(box, counter);
      at.x += move.x;
      at.y += move.y;
    }
    EXPECT_EQ(at, StoreroomBoxEnd(box)) << box;
  }
  EXPECT_EQ(StoreroomBoxMove(1, 15), (WorkPoint{145, -17}));
  EXPECT_EQ(StoreroomBoxMove(0, 14), (WorkPoint{0, 0}));
}

TEST(WorkSceneRules, FiguresShowOnlyOverTheBackdrop) {
  struct Case {
    // left and right are columns inside the cell, cut to the backdrop from 100 to 700. At -42 the
    // first visible column is 100 + 42 = 142; at 600 the cell ends at 700 - 600 = 100. Equal
    // values mean nothing is visible, and both stay within 0 to 143 however far out the figure is.
    int32_t x, left, right;
  } cases[] = {{-84, 143, 143}, {-43, 143, 143}, {-42, 142, 143}, {50, 50, 143},
               {100, 0, 143},   {557, 0, 143},   {600, 0, 100},   {700, 0, 0}};
  for (const Case& c : cases) {
    const WorkSpan span = VisibleSpan(c.x, kChipCellWidth);
    EXPECT_EQ(span.left, c.left) << c.x;
    EXPECT_EQ(span.right, c.right) << c.x;
  }
}

}  // namespace
