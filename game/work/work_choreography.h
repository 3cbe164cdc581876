#pragma once
// The course of a work scene over plain numbers: where every figure stands
// and which cell it shows, step by step from the set-up to the end pose,
// and the mood icon's blinking in the outcome phase. The scene's layers
// copy these poses.
#include <cstdint>

#include "game/work/work_outcome.h"
#include "game/work/work_random.h"
#include "game/work/work_scene_rules.h"

// Chip panel parts 1-8 are slots 0-7; then the scene's own figure layers.
enum WorkSlot : int32_t {
  kSlotPart1 = 0,
  kSlotSweat1 = 8,  // the cashier's partner's sweat drops
  kSlotSweat2 = 9,
  kSlotMood = 10,   // the mood icon layer of the cashier and dish scenes
  kWorkSlots = 11,
};
inline constexpr int32_t kNoSlot = -1;

constexpr int32_t PartSlot(int32_t part) { return part - 1; }

struct FigurePose {
  bool shown = false;
  int32_t column = 0, row = 0;  // the cell in the figure's sheet
  float x = 0, y = 0;           // relative to the parent when it has one
  bool operator==(const FigurePose&) const = default;
};

struct WorkSceneSetup {
  WorkStation station = WorkStation::kCashier;
  WorkCast cast;
  bool fullStamina = false;  // the PC scene's end cell
};

// A run of `count` cells from `first`, played `repeats` times.
struct CellRun {
  int32_t first, count, repeats;
};

// A figure's cells through its runs, the whole `passes` times (0: without
// end).
class CellProgram {
 public:
  CellProgram() = default;
  CellProgram(const CellRun* runs, int32_t runCount, int32_t passes);
  // The next cell; false (the last cell kept) once the program is over.
  bool Advance();
  int32_t Cell() const { return cell_; }
  bool Over() const { return over_; }
  int32_t Run() const { return run_; }
  int32_t Repeat() const { return repeat_; }
  int32_t Index() const { return index_; }

 private:
  const CellRun* runs_ = nullptr;
  int32_t runCount_ = 0, passes_ = 0;
  int32_t pass_ = 0, run_ = 0, repeat_ = 0, index_ = 0;
  int32_t cell_ = 0;
  bool over_ = true;
};

// A three-stage blink of two effect slots: the first alone, both, the second
// alone, each for 6-9 steps; then both hidden.
class EffectBlink {
 public:
  void Start(WorkRandom& random);
  // One step; the slots' visibility.
  void Step(bool* first, bool* second);
  bool Running() const { return stage_ < kStages; }

 private:
  static constexpr int32_t kStages = 3;
  int32_t stage_ = kStages;
  int32_t left_ = 0;
  int32_t lengths_[kStages] = {};
};

class WorkChoreography {
 public:
  // Draws the guests' kinds (and the cashier's first guest) from `random`,
  // which also times the effect blinks.
  WorkChoreography(const WorkSceneSetup& setup, WorkRandom& random);

  // The outcome the end cells and the mood icon's row show; fair until set.
  void SetOutcome(WorkOutcome outcome);

  // One step of the work; false once it is over and the outcome phase can
  // begin (later steps change nothing).
  bool Step();
  // Every figure at its end cell, boxes and plates in their end places.
  void Finish();
  // One step of the outcome phase: the mood icon shown, its column toggled
  // at the scene's main rate. True when it toggled.
  bool OutcomeStep();
  int32_t Toggles() const { return toggles_; }

  // A walking step of the row-0 figure while it comes in; false once it
  // stands.
  bool WalkStep();
  bool Walks() const { return walker_ != kNoSlot; }

  const FigurePose& Pose(int32_t slot) const { return poses_[slot]; }
  // The slot of the mood icon and of the figure it sits on; kNoSlot in the
  // PC scene.
  int32_t MoodSlot() const { return moodSlot_; }
  int32_t MoodParent() const { return moodParent_; }
  // The box slot taken up in the last step (its layer order then changes
  // places with the worker's), else kNoSlot.
  int32_t TakenBox() const { return takenBox_; }
  // The guests' kinds in the order of their slots: 0-2, all different.
  int32_t GuestKind(int32_t guest) const { return guestKinds_[guest]; }
  int32_t Steps() const { return steps_; }

 private:
  void SetUp(WorkRandom& random);
  void Place(int32_t slot, bool shown, float x, float y, int32_t column = 0, int32_t row = 0);
  bool MainMoves(int32_t rate) const { return steps_ % rate == 0; }
  bool StepCashier();
  bool StepWaiter();
  bool StepDish();
  bool StepStoreroom();
  bool StepCleaning();
  bool StepPc();
  void StepLoops(int32_t rate);
  int32_t SlotOf(EndFigure figure) const;

  WorkSceneSetup setup_;
  WorkOutcome outcome_ = kOutcomeFair;
  WorkRandom& random_;
  WorkEndPose end_;
  FigurePose poses_[kWorkSlots];
  CellProgram programs_[kWorkSlots];  // looping figures beside the main one
  CellProgram main_;
  int32_t mainSlot_ = kNoSlot, partnerSlot_ = kNoSlot, row0Slot_ = kNoSlot;
  int32_t walker_ = kNoSlot;
  int32_t walkCell_ = 0;
  float walkTargetX_ = 0;
  int32_t moodSlot_ = kNoSlot, moodParent_ = kNoSlot;
  int32_t guestKinds_[3] = {0, 1, 2};
  EffectBlink registerBlink_, sweatBlink_;
  int32_t partnerCycles_ = 0;
  int32_t box_ = 0, boxCounter_ = 0, takenBox_ = kNoSlot;
  int32_t toolStep_ = 0;
  int32_t steps_ = 0;
  int32_t outcomeSteps_ = 0, toggles_ = 0;
  bool working_ = true;
};
