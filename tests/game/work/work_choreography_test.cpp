#include "game/work/work_choreography.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/work/table_random.h"

namespace {

// Steps until the work is over; the number of steps it took.
int32_t PlayOut(WorkChoreography& work) {
  int32_t steps = 0;
  while (work.Step()) {
    if (++steps > 10000) break;
  }
  return steps + 1;
}

struct EndCase {
  const char* name;
  WorkStation station;
  WorkCast cast;
  int32_t showerSlot, workerSlot;
  int32_t steps;  // steps of the work, the last one ending it
};

// Played to its end or finished at once, every scene shows the same end
// cells: the outcome on the figure that shows it, the worker on its own.
TEST(WorkChoreography, PlayedOrFinishedEveryFigureEndsOnItsCell) {
  const EndCase cases[] = {
      // 53 moves of the cashier every third step after its first cell, then
      // its end move.
      {"cashier_alone", WorkStation::kCashier, {kNoPartner, 0, false}, PartSlot(1), PartSlot(1), 160},
      // The partner shows the outcome at its next move after the cashier.
      {"cashier_partner", WorkStation::kCashier, {5, 0, false}, PartSlot(4), PartSlot(1), 161},
      {"cashier_row0", WorkStation::kCashier, {kNoPartner, 2, false}, PartSlot(8), PartSlot(1), 160},
      {"waiter_alone", WorkStation::kWaiter, {kNoPartner, 0, false}, PartSlot(4), PartSlot(4), 95},
      {"waiter_partner", WorkStation::kWaiter, {13, 1, false}, PartSlot(6), PartSlot(4), 95},
      {"dish_partner", WorkStation::kDish, {7, 0, false}, PartSlot(5), PartSlot(1), 159},
      {"dish_alone", WorkStation::kDish, {kNoPartner, 0, false}, PartSlot(1), PartSlot(1), 159},
      {"storeroom_partner", WorkStation::kStoreroom, {kNoPartner, 0, true}, PartSlot(1), PartSlot(3), 69},
      {"storeroom_alone", WorkStation::kStoreroom, {kNoPartner, 0, false}, PartSlot(3), PartSlot(3), 69},
      {"cleaning_row0", WorkStation::kCleaning, {kNoPartner, 1, false}, PartSlot(6), PartSlot(5), 111},
      {"cleaning_alone", WorkStation::kCleaning, {kNoPartner, 0, false}, PartSlot(5), PartSlot(5), 111},
  };
  for (const EndCase& c : cases) {
    for (int32_t o = 0; o < 3; ++o) {
      const WorkEndPose end = WorkEndCells(c.station, c.cast, WorkOutcome(o));
      for (bool played : {true, false}) {
        TableRandom random({7, 2, 9, 4});
        WorkChoreography work({c.station, c.cast, false}, random);
        work.SetOutcome(WorkOutcome(o));
        if (played) {
          EXPECT_EQ(PlayOut(work), c.steps) << c.name;
          EXPECT_FALSE(work.Step()) << c.name;
        } else {
          work.Finish();
        }
        EXPECT_EQ(work.Pose(c.showerSlot).column, end.showerCell) << c.name << " outcome " << o << " " << played;
        EXPECT_EQ(work.Pose(c.workerSlot).column, end.workerCell) << c.name << " outcome " << o << " " << played;
        EXPECT_EQ(work.MoodParent(), c.showerSlot) << c.name;
        EXPECT_EQ(work.Pose(work.MoodSlot()).row, o) << c.name;
        EXPECT_FALSE(work.Pose(work.MoodSlot()).shown) << c.name;
        if (c.station == WorkStation::kCashier) {
          // No effect or drop stays on after the work.
          for (int32_t slot : {PartSlot(2), PartSlot(3), int32_t(kSlotSweat1), int32_t(kSlotSweat2)}) {
            EXPECT_FALSE(work.Pose(slot).shown) << c.name << " slot " << slot;
          }
        }
      }
    }
  }
}

// The cashier runs 0, 1, 2 five times then 3, 4, 5 every third step; the
// register effect starts at cell 1 of the first and fourth cycle of a pass
// and blinks part 2 alone, both, then part 3 alone.
TEST(WorkChoreography, CashierPassesAndRegisterBlinks) {
  TableRandom random({0});  // stages of six steps
  WorkChoreography work({WorkStation::kCashier, {kNoPartner, 0, false}, false}, random);
  std::vector<int32_t> cells;
  std::vector<int32_t> blinkStarts;
  std::vector<int32_t> effects;  // 1 part 2, 2 part 3, 3 both, per step of the first ring
  bool before = false;
  for (int32_t step = 0; step < 159; ++step) {
    ASSERT_TRUE(work.Step());
    const bool on = work.Pose(PartSlot(2)).shown || work.Pose(PartSlot(3)).shown;
    if (on && !before) blinkStarts.push_back(step);
    before = on;
    if (step < 20) effects.push_back(int32_t(work.Pose(PartSlot(2)).shown) | int32_t(work.Pose(PartSlot(3)).shown) << 1);
    if (step % 3 == 0) cells.push_back(work.Pose(PartSlot(1)).column);
  }
  const std::vector<int32_t> pass = {1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 4, 5, 0};
  ASSERT_EQ(cells.size(), 53u);
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i], pass[i % pass.size()]) << i;
  // Cycles 0 and 3 of each pass begin at moves 0 and 9 of 18.
  EXPECT_EQ(blinkStarts, (std::vector<int32_t>{0, 27, 54, 81, 108, 135}));
  EXPECT_EQ(effects, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 0, 0}));
  EXPECT_FALSE(work.Step());
  EXPECT_EQ(work.Pose(PartSlot(1)).column, 7);  // fair
}

// Each box is taken at step 13 of its course, goes where the table leads and
// ends on the shelf; the worker carries on cells 13-19.
TEST(WorkChoreography, StoreroomCarriesTheBoxesOneByOne) {
  TableRandom random({1, 2});
  WorkChoreography work({WorkStation::kStoreroom, {kNoPartner, 0, false}, false}, random);
  std::vector<int32_t> taken;
  int32_t step = 0;
  int32_t carried = 0;
  while (work.Step()) {
    if (work.TakenBox() != kNoSlot) taken.push_back(step * 10 + work.TakenBox());
    if (step == 36) {
      EXPECT_EQ(work.Pose(PartSlot(4)).x, 495);  // the first on the shelf
      EXPECT_EQ(work.Pose(PartSlot(4)).y, 194);
      EXPECT_EQ(work.Pose(PartSlot(5)).x, 237);  // the second lifted
      EXPECT_EQ(work.Pose(PartSlot(5)).y, 270 - 3 - 12 - 12 - 4 + 3);
      EXPECT_EQ(work.Pose(PartSlot(3)).column, 13);
      EXPECT_EQ(work.Pose(PartSlot(6)).y, 270);  // the third waits
    }
    if (work.Pose(PartSlot(3)).column == 19) ++carried;
    ++step;
  }
  EXPECT_EQ(taken, (std::vector<int32_t>{13 * 10 + PartSlot(4), 36 * 10 + PartSlot(5), 59 * 10 + PartSlot(6)}));
  EXPECT_EQ(carried, 3 * 4 - 1);  // cells 19-22 hold 19; the last step ends on the end cell
  for (int32_t box = 0; box < kStoreroomBoxes; ++box) {
    EXPECT_EQ(work.Pose(PartSlot(4 + box)).x, StoreroomBoxEnd(box).x) << box;
    EXPECT_EQ(work.Pose(PartSlot(4 + box)).y, StoreroomBoxEnd(box).y) << box;
  }
}

TEST(WorkChoreography, FinishPutsTheBoxesOnTheShelfAndStopsTheWork) {
  TableRandom random({1});
  WorkChoreography work({WorkStation::kStoreroom, {kNoPartner, 0, true}, false}, random);
  for (int32_t i = 0; i < 20; ++i) work.Step();
  work.Finish();
  EXPECT_FALSE(work.Step());
  for (int32_t box = 0; box < kStoreroomBoxes; ++box) {
    EXPECT_EQ(work.Pose(PartSlot(4 + box)).x, StoreroomBoxEnd(box).x) << box;
    EXPECT_EQ(work.Pose(PartSlot(4 + box)).y, StoreroomBoxEnd(box).y) << box;
  }
  EXPECT_TRUE(work.Pose(PartSlot(1)).shown);
}

// The mood icon shows from the first outcome step and toggles its column
// every main-rate steps.
TEST(WorkChoreography, MoodIconTogglesAtTheMainRate) {
  for (WorkStation station : {WorkStation::kCashier, WorkStation::kStoreroom, WorkStation::kCleaning}) {
    TableRandom random({5});
    WorkChoreography work({station, {kNoPartner, 0, false}, false}, random);
    work.SetOutcome(kOutcomeGood);
    work.Finish();
    const int32_t rate = WorkMainRate(station);
    std::vector<int32_t> toggleSteps;
    for (int32_t step = 0; step < 10 * rate; ++step) {
      if (work.OutcomeStep()) toggleSteps.push_back(step);
      EXPECT_TRUE(work.Pose(work.MoodSlot()).shown);
      EXPECT_EQ(work.Pose(work.MoodSlot()).row, 2);
      EXPECT_EQ(work.Pose(work.MoodSlot()).column, work.Toggles() % 2);
    }
    ASSERT_EQ(toggleSteps.size(), 9u) << int(station);
    for (size_t i = 0; i < toggleSteps.size(); ++i) EXPECT_EQ(toggleSteps[i], rate * int32_t(i + 1)) << int(station);
  }
}

// The row-0 figure comes in 2.5 pixels a walking step, cycling twelve cells,
// and stands once it arrives.
TEST(WorkChoreography, Row0WalksInAndStands) {
  TableRandom random({1});
  WorkChoreography work({WorkStation::kCashier, {kNoPartner, 1, false}, false}, random);
  EXPECT_EQ(work.Pose(PartSlot(8)).x, -84);
  EXPECT_TRUE(work.Walks());
  int32_t steps = 0;
  while (work.WalkStep()) {
    ++steps;
    EXPECT_EQ(work.Pose(PartSlot(8)).column, steps % 12);
  }
  EXPECT_EQ(steps + 1, 74);  // 184 pixels
  EXPECT_EQ(work.Pose(PartSlot(8)).x, 100);
  EXPECT_FALSE(work.Walks());
}

TEST(WorkChoreography, GuestKindsDifferEvenWithAStuckGenerator) {
  for (uint32_t value : {0u, 1u, 2u}) {
    TableRandom random({value});
    WorkChoreography work({WorkStation::kWaiter, {kNoPartner, 0, false}, false}, random);
    EXPECT_NE(work.GuestKind(0), work.GuestKind(1));
    EXPECT_EQ(work.GuestKind(0) + work.GuestKind(1) + work.GuestKind(2), 3);
    EXPECT_EQ(work.Pose(PartSlot(2)).row, work.GuestKind(1));
  }
  TableRandom random({4, 7, 10, 2});  // 1, 1, 1, 2
  WorkChoreography work({WorkStation::kCleaning, {kNoPartner, 0, false}, false}, random);
  EXPECT_EQ(work.GuestKind(0), 1);
  EXPECT_EQ(work.GuestKind(1), 2);
  EXPECT_EQ(work.GuestKind(2), 0);
  EXPECT_EQ(random.draws, 4u);
}

TEST(WorkChoreography, PcEndsOnTheStaminaCell) {
  for (bool full : {false, true}) {
    TableRandom random({1});
    WorkChoreography work({WorkStation::kPc, {}, full}, random);
    EXPECT_EQ(PlayOut(work), 32);
    EXPECT_EQ(work.Pose(PartSlot(1)).column, PcEndCell(full));
    EXPECT_EQ(work.Pose(PartSlot(2)).column, PcEndCell(full));
    EXPECT_EQ(work.MoodSlot(), kNoSlot);
  }
}

}  // namespace
