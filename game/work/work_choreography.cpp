/*
 * Plays a work scene as plain numbers: every figure has a pose, and each step changes places and
 * cells. The constructor calls SetUp, which places the station's figures and gives the looping
 * ones a CellProgram. Step runs the station's own step function, with steps_ deciding which
 * figures move, and calls Finish when that function reports the end. SetOutcome has to come before
 * Finish, which copies the end cells chosen there into the poses. OutcomeStep then blinks the mood
 * icon, while WalkStep moves the row-0 figure on a separate count of its caller's.
 */
#include "game/work/work_choreography.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kGuestKinds = 3;
// A generator that keeps answering one value ends the search for a second
// kind.
constexpr int32_t kGuestDraws = 16;
constexpr int32_t kBlinkShortest = 6;
constexpr uint32_t kBlinkSpread = 4;  // 6-9 steps a stage

// Main sequences.
constexpr CellRun kCashierPass[] = {{0, 3, 5}, {3, 3, 1}};
// One pass is 5 x 3 + 3 = 18 cells, so three passes are 54. The cashier moves on every third step,
// so the program ends in the step that finds steps_ at 159.
constexpr int32_t kCashierPasses = 3;
constexpr CellRun kWaiterPass[] = {{0, 8, 1}, {8, 8, 1}, {16, 8, 1}};
constexpr int32_t kWaiterPasses = 2;
constexpr CellRun kDishPass[] = {{0, 4, 6}, {4, 4, 2}, {8, 8, 1}};
constexpr int32_t kDishPasses = 2;
constexpr CellRun kCleanerPass[] = {{0, 4, 5}, {4, 4, 2}};
constexpr int32_t kCleanerPasses = 2;
constexpr CellRun kPcWork[] = {{0, 4, 8}};

// Loops of the figures beside the main one.
constexpr CellRun kGuestLoop[] = {{0, 4, 1}};
constexpr CellRun kPartnerLoop[] = {{0, 6, 1}};
constexpr CellRun kDishPartnerLoop[] = {{0, 8, 1}};
constexpr CellRun kPlatesLoop[] = {{0, 4, 1}};
constexpr CellRun kRow0Loop[] = {{0, 4, 1}};
constexpr CellRun kPcSideLoop[] = {{4, 3, 1}};

// The cashier's partner sweats at the start of every third cycle.
constexpr int32_t kSweatEvery = 3;
// The register rings at cell 1 of these cycles of a pass.
constexpr int32_t kRingCycleA = 0, kRingCycleB = 3;

// The row-0 figure walks in from the left edge.
constexpr float kWalkStartX = -84.0f;
constexpr float kWalkStep = 2.5f;
constexpr int32_t kWalkCells = 12;

// The last box the worker carries.
constexpr int32_t kBoxTakenAt = 13;
constexpr int32_t kWorkerLastCarryCell = 19;

// The cleaning tool circles in front of its figure.
constexpr WorkPoint kToolPath[] = {{40, 60}, {46, 58}, {52, 60}, {46, 62}};

// Takes the run count from the array's type. The CellProgram keeps a pointer to the runs and no
// copy, so they must outlive it, as the constants above do.
template <size_t N>
CellProgram Program(const CellRun (&runs)[N], int32_t passes) {
  return CellProgram(runs, int32_t(N), passes);
}

}  // namespace

// The first cell counts as already shown: the first Advance goes on to the second, so a program of
// n cells answers true n - 1 times.
CellProgram::CellProgram(const CellRun* runs, int32_t runCount, int32_t passes)
    : runs_(runs), runCount_(runCount), passes_(passes), cell_(runs[0].first), over_(false) {}

bool CellProgram::Advance() {
  if (over_) return false;
  // The counters carry like an odometer: cell, repeat, run, pass. In the dish runs, cell 3 of the
  // sixth repeat is followed by cell 4, the first of the second run.
  if (++index_ == runs_[run_].count) {
    index_ = 0;
    if (++repeat_ == runs_[run_].repeats) {
      repeat_ = 0;
      if (++run_ == runCount_) {
        run_ = 0;
        // With passes_ at 0 the count has passed it after the first round, so the program loops
        // on. At the end the counters are back at 0 while cell_ keeps the last cell, so Run and
        // Repeat no longer describe Cell.
        if (++pass_ == passes_) {
          over_ = true;
          return false;
        }
      }
    }
  }
  cell_ = runs_[run_].first + index_;
  return true;
}

void EffectBlink::Start(WorkRandom& random) {
  stage_ = 0;
  // Each start takes three draws at once. A start during a blink begins it again from the first
  // stage.
  for (int32_t& length : lengths_) length = kBlinkShortest + int32_t(random.Next() % kBlinkSpread);
  left_ = lengths_[0];
}

void EffectBlink::Step(bool* first, bool* second) {
  *first = *second = false;
  if (!Running()) return;
  *first = stage_ <= 1;
  *second = stage_ >= 1;
  // With lengths 6, 7 and 9 the first slot shows for 13 steps and the second for the last 16, 7 of
  // them together. The stage is tested before lengths_ is read, so the end of the third stage does
  // not read past the array.
  if (--left_ == 0 && ++stage_ < kStages) left_ = lengths_[stage_];
}

// end_ needs outcome_, which already has its default because it is declared earlier in the class.
// The later blinks draw through random_, a reference, so the generator must outlive this object.
WorkChoreography::WorkChoreography(const WorkSceneSetup& setup, WorkRandom& random)
    : setup_(setup), random_(random), end_(WorkEndCells(setup.station, setup.cast, outcome_)) {
  SetUp(random);
}

// Station and cast alone decide which figure shows the outcome, so moodParent_ stays valid here;
// only the cells and the icon's row change.
void WorkChoreography::SetOutcome(WorkOutcome outcome) {
  outcome_ = outcome;
  end_ = WorkEndCells(setup_.station, setup_.cast, outcome);
  if (moodSlot_ != kNoSlot) poses_[moodSlot_].row = int32_t(outcome);
}

void WorkChoreography::Place(int32_t slot, bool shown, float x, float y, int32_t column, int32_t row) {
  poses_[slot] = FigurePose{shown, column, row, x, y};
}

// SetUp gives a slot to every figure that WorkEndCells can name at a station; the dish and
// storeroom scenes have no row-0 slot and never name that figure. A new end pose needs its slot
// there too, or kNoSlot would be used as an index into poses_.
int32_t WorkChoreography::SlotOf(EndFigure figure) const {
  switch (figure) {
    case EndFigure::kPartner: return partnerSlot_;
    case EndFigure::kRow0: return row0Slot_;
    case EndFigure::kWorker: break;
  }
  return mainSlot_;
}

// The order of the draws matters to a generator that replays a table: the guests' kinds come first
// at every station, then one draw for the cashier's first guest.
void WorkChoreography::SetUp(WorkRandom& random) {
  const WorkStation station = setup_.station;
  const bool partner = HasPartner(station, setup_.cast);
  const bool row0 = setup_.cast.row0Variant != 0;
  // Two distinct kinds drawn until they differ, the third the one left.
  guestKinds_[0] = int32_t(random.Next() % kGuestKinds);
  guestKinds_[1] = guestKinds_[0];
  for (int32_t draw = 0; draw < kGuestDraws && guestKinds_[1] == guestKinds_[0]; ++draw) {
    guestKinds_[1] = int32_t(random.Next() % kGuestKinds);
  }
  // Reached when all 16 draws repeat the first kind. The following kind is taken, with 2 going
  // round to 0.
  if (guestKinds_[1] == guestKinds_[0]) guestKinds_[1] = (guestKinds_[0] + 1) % int32_t(kGuestKinds);
  // The kinds 0, 1 and 2 add up to 3, so after 2 and 0 the third is 1.
  guestKinds_[2] = 3 - guestKinds_[0] - guestKinds_[1];

  switch (station) {
    case WorkStation::kCashier: {
      const bool firstGuest = (random.Next() & 1) != 0;
      mainSlot_ = PartSlot(1);
      main_ = Program(kCashierPass, kCashierPasses);
      Place(PartSlot(1), true, 364, 257);
      Place(PartSlot(2), false, 9, 6, 0);
      Place(PartSlot(3), false, -13, -6, 1);
      partnerSlot_ = PartSlot(4);
      Place(PartSlot(4), partner, 514, 257);
      programs_[PartSlot(4)] = Program(kPartnerLoop, 0);
      const float guestX[3] = {215, 280, 430};
      const bool guestShown[3] = {firstGuest, true, partner};
      for (int32_t g = 0; g < 3; ++g) {
        Place(PartSlot(5 + g), guestShown[g], guestX[g], 257, 0, guestKinds_[g]);
        programs_[PartSlot(5 + g)] = Program(kGuestLoop, 0);
      }
      row0Slot_ = PartSlot(8);
      Place(PartSlot(8), row0, kWalkStartX, 276);
      // Set only for a figure that is shown, so without one Walks is false from the start. The way
      // from -84 to 100 at 2.5 a step takes 74 walking steps, the last cut short at the target.
      if (row0) walker_ = PartSlot(8);
      walkTargetX_ = 100;
      Place(kSlotSweat1, false, 1, 6, 0);
      Place(kSlotSweat2, false, -21, -6, 1);
      moodSlot_ = kSlotMood;
      break;
    }
    case WorkStation::kWaiter: {
      const float guestX[3] = {230, 300, 442};
      for (int32_t g = 0; g < 3; ++g) {
        Place(PartSlot(1 + g), true, guestX[g], 250, 0, guestKinds_[g]);
        programs_[PartSlot(1 + g)] = Program(kGuestLoop, 0);
      }
      mainSlot_ = PartSlot(4);
      main_ = Program(kWaiterPass, kWaiterPasses);
      Place(PartSlot(4), true, 364, 257);
      row0Slot_ = PartSlot(5);
      Place(PartSlot(5), row0, kWalkStartX, 276);
      if (row0) walker_ = PartSlot(5);
      walkTargetX_ = 120;
      partnerSlot_ = PartSlot(6);
      Place(PartSlot(6), partner, 514, 257);
      programs_[PartSlot(6)] = Program(kPartnerLoop, 0);
      Place(PartSlot(7), true, 0, 0, WaiterTrayColumn(setup_.cast.chipIndex));
      moodSlot_ = PartSlot(8);
      break;
    }
    case WorkStation::kDish: {
      mainSlot_ = PartSlot(1);
      main_ = Program(kDishPass, kDishPasses);
      Place(PartSlot(1), true, 300, 257);
      Place(PartSlot(2), true, 30, 0);
      Place(PartSlot(3), true, -30, 0);
      Place(PartSlot(4), true, 0, -10);
      for (int32_t part = 2; part <= 4; ++part) programs_[PartSlot(part)] = Program(kPlatesLoop, 0);
      partnerSlot_ = PartSlot(5);
      Place(PartSlot(5), partner, 470, 257);
      programs_[PartSlot(5)] = Program(kDishPartnerLoop, 0);
      moodSlot_ = kSlotMood;
      break;
    }
    case WorkStation::kStoreroom: {
      partnerSlot_ = PartSlot(1);
      Place(PartSlot(1), partner, 96, 273);
      programs_[PartSlot(1)] = Program(kPartnerLoop, 0);
      Place(PartSlot(2), true, 600, 194, 1);  // the box already on the shelf
      mainSlot_ = PartSlot(3);
      Place(PartSlot(3), true, 291, 268);
      for (int32_t box = 0; box < kStoreroomBoxes; ++box) {
        const WorkPoint at = StoreroomBoxStart(box);
        Place(PartSlot(4 + box), true, float(at.x), float(at.y));
      }
      moodSlot_ = PartSlot(7);
      break;
    }
    case WorkStation::kCleaning: {
      const float guestX[3] = {81, 184, 293};
      for (int32_t g = 0; g < 3; ++g) {
        Place(PartSlot(1 + g), true, guestX[g], 250, 0, guestKinds_[g]);
        programs_[PartSlot(1 + g)] = Program(kGuestLoop, 0);
      }
      Place(PartSlot(4), true, 288, 378);  // a picture, no cells
      mainSlot_ = PartSlot(5);
      main_ = Program(kCleanerPass, kCleanerPasses);
      Place(PartSlot(5), true, 420, 257);
      row0Slot_ = PartSlot(6);
      Place(PartSlot(6), row0, 241, 269);
      programs_[PartSlot(6)] = Program(kRow0Loop, 0);
      Place(PartSlot(7), row0, float(kToolPath[0].x), float(kToolPath[0].y));
      moodSlot_ = PartSlot(8);
      break;
    }
    case WorkStation::kPc: {
      mainSlot_ = PartSlot(1);
      main_ = Program(kPcWork, 1);
      Place(PartSlot(1), true, 355, 250);
      // This loop begins at cell 4, so the pose needs that column now; the default 0 would stand
      // until the first step.
      Place(PartSlot(2), true, 350, 274, kPcSideLoop[0].first);
      programs_[PartSlot(2)] = Program(kPcSideLoop, 0);
      break;
    }
  }
  if (moodSlot_ != kNoSlot) {
    // Must follow the switch, since SlotOf reads the slots set there.
    moodParent_ = SlotOf(end_.shower);
    Place(moodSlot_, false, 0, 0, 0, int32_t(outcome_));
  }
}

void WorkChoreography::StepLoops(int32_t rate) {
  if (steps_ % rate != 0) return;
  for (int32_t slot = 0; slot < kWorkSlots; ++slot) {
    // A slot without a loop holds a default CellProgram, which is over from the start, so its
    // column is left alone.
    if (slot == walker_ || programs_[slot].Over()) continue;
    programs_[slot].Advance();
    poses_[slot].column = programs_[slot].Cell();
  }
}

bool WorkChoreography::StepCashier() {
  const int32_t partner = PartSlot(4);
  if (!main_.Over() && MainMoves(3)) {
    if (main_.Advance()) {
      poses_[mainSlot_].column = main_.Cell();
      const int32_t cycle = main_.Repeat();
      // The rings are 9 cells or 27 steps apart, from one pass to the next as well. A blink lasts
      // at most 3 x 9 = 27 steps, so it is over before the next one starts.
      if (main_.Run() == 0 && main_.Cell() == 1 && (cycle == kRingCycleA || cycle == kRingCycleB)) {
        registerBlink_.Start(random_);
      }
    } else {
      poses_[mainSlot_].column = end_.workerCell;
      // Without a partner the work ends here, at steps_ 159. With one it runs on to the next even
      // step, 160, where the partner's branch below ends it.
      if (!poses_[partner].shown) return false;
    }
  }
  bool first = false, second = false;
  registerBlink_.Step(&first, &second);
  poses_[PartSlot(2)].shown = first;
  poses_[PartSlot(3)].shown = second;
  if (MainMoves(2)) {
    for (int32_t slot = PartSlot(5); slot <= PartSlot(7); ++slot) {
      programs_[slot].Advance();
      poses_[slot].column = programs_[slot].Cell();
    }
    if (poses_[partner].shown) {
      // The partner keeps its cycle until the cashier is done, then shows the
      // outcome.
      if (main_.Over()) return false;
      programs_[partner].Advance();
      poses_[partner].column = programs_[partner].Cell();
      // The partner first comes back to cell 0 at its sixth advance, with steps_ at 10, and sweats
      // then. The next time is three cycles of 12 steps later, at 46.
      if (programs_[partner].Cell() == 0 && partnerCycles_++ % kSweatEvery == 0) sweatBlink_.Start(random_);
    }
  }
  sweatBlink_.Step(&first, &second);
  poses_[kSlotSweat1].shown = first;
  poses_[kSlotSweat2].shown = second;
  return true;
}

bool WorkChoreography::StepWaiter() {
  // Between main moves the && skips Advance and the figure holds its cell. The waiter's 48 cells
  // run out at steps_ 94.
  if (MainMoves(2) && !main_.Advance()) return false;
  poses_[mainSlot_].column = main_.Cell();
  StepLoops(2);
  return true;
}

// StepWaiter uses only main_, mainSlot_ and the loops that SetUp assigned, so it plays the 80 dish
// cells just as well.
bool WorkChoreography::StepDish() { return StepWaiter(); }

bool WorkChoreography::StepCleaning() {
  if (MainMoves(2)) {
    if (!main_.Advance()) return false;
    toolStep_ = (toolStep_ + 1) % int32_t(std::size(kToolPath));
    poses_[PartSlot(7)].x = float(kToolPath[toolStep_].x);
    poses_[PartSlot(7)].y = float(kToolPath[toolStep_].y);
  }
  poses_[mainSlot_].column = main_.Cell();
  StepLoops(2);
  return true;
}

bool WorkChoreography::StepStoreroom() {
  const int32_t slot = PartSlot(4 + box_);
  // From counter 20 on the worker holds cell 19 while StoreroomBoxMove still lifts the box.
  poses_[mainSlot_].column = std::min(boxCounter_, kWorkerLastCarryCell);
  const WorkPoint move = StoreroomBoxMove(box_, boxCounter_);
  // The moves are offsets added to the last place, so each counter value has to be played exactly
  // once per box.
  poses_[slot].x += float(move.x);
  poses_[slot].y += float(move.y);
  if (boxCounter_ == kBoxTakenAt) takenBox_ = slot;
  StepLoops(1);
  if (++boxCounter_ == kStoreroomBoxSteps) {
    boxCounter_ = 0;
    if (++box_ == kStoreroomBoxes) return false;
  }
  return true;
}

bool WorkChoreography::StepPc() {
  if (!main_.Advance()) return false;
  poses_[mainSlot_].column = main_.Cell();
  StepLoops(1);
  return true;
}

bool WorkChoreography::Step() {
  if (!working_) return false;
  // TakenBox reports one step only, so the slot is cleared before each.
  takenBox_ = kNoSlot;
  bool going = true;
  switch (setup_.station) {
    case WorkStation::kCashier: going = StepCashier(); break;
    case WorkStation::kWaiter: going = StepWaiter(); break;
    case WorkStation::kDish: going = StepDish(); break;
    case WorkStation::kStoreroom: going = StepStoreroom(); break;
    case WorkStation::kCleaning: going = StepCleaning(); break;
    case WorkStation::kPc: going = StepPc(); break;
  }
  // Counted after the station's step, so the first one sees 0 and every rate moves on it.
  ++steps_;
  if (!going) Finish();
  return going;
}

bool WorkChoreography::WalkStep() {
  if (walker_ == kNoSlot) return false;
  FigurePose& pose = poses_[walker_];
  pose.x = std::min(pose.x + kWalkStep, walkTargetX_);
  walkCell_ = (walkCell_ + 1) % kWalkCells;
  pose.column = walkCell_;
  if (pose.x < walkTargetX_) return true;
  walker_ = kNoSlot;
  pose.column = 0;
  return false;
}

// Can also be called in the middle of the work: it hides running effects, puts a walking figure at
// its target and sets the boxes' end places outright. Step answers false from then on.
void WorkChoreography::Finish() {
  working_ = false;
  takenBox_ = kNoSlot;
  if (setup_.station == WorkStation::kCashier) poses_[PartSlot(2)].shown = poses_[PartSlot(3)].shown = false;
  poses_[kSlotSweat1].shown = poses_[kSlotSweat2].shown = false;
  if (walker_ != kNoSlot) {
    poses_[walker_].x = walkTargetX_;
    walker_ = kNoSlot;
  }
  // If row 0 shows the outcome, the last line of this function replaces this cell.
  if (row0Slot_ != kNoSlot) poses_[row0Slot_].column = 0;
  if (setup_.station == WorkStation::kStoreroom) {
    for (int32_t box = 0; box < kStoreroomBoxes; ++box) {
      const WorkPoint at = StoreroomBoxEnd(box);
      poses_[PartSlot(4 + box)].x = float(at.x);
      poses_[PartSlot(4 + box)].y = float(at.y);
    }
    box_ = kStoreroomBoxes;
  }
  if (setup_.station == WorkStation::kPc) {
    poses_[PartSlot(1)].column = poses_[PartSlot(2)].column = PcEndCell(setup_.fullStamina);
    // No figure shows an outcome in the PC scene, so the end cells below do not apply.
    return;
  }
  poses_[mainSlot_].column = end_.workerCell;
  poses_[SlotOf(end_.shower)].column = end_.showerCell;
}

bool WorkChoreography::OutcomeStep() {
  if (moodSlot_ == kNoSlot) return false;
  FigurePose& mood = poses_[moodSlot_];
  // The first call only shows the icon. With the cashier's rate of 3 the column changes on calls
  // 4, 7, 10 and so on.
  const bool toggles = outcomeSteps_ > 0 && outcomeSteps_ % WorkMainRate(setup_.station) == 0;
  ++outcomeSteps_;
  mood.shown = true;
  if (!toggles) return false;
  mood.column ^= 1;
  ++toggles_;
  return true;
}
