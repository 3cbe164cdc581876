/*
 * Answers questions about a station and its cast from fixed tables and ranges, without any state.
 * PartnerFigure and DishFigure decode the figure index, HasPartner builds on them, and the outcome
 * rule, the speaker and the end cells follow from that answer. The storeroom functions give the
 * boxes' start, moves and end, which have to agree with each other.
 */
#include "game/work/work_scene_rules.h"

#include <cstdio>

namespace {

// One station's frame times, main rate and voice number. RowOf fills it by position, so a change
// in the order of the fields shifts every row.
struct StationRow {
  int32_t fast, speed2, speed1, speed0, off;
  int32_t mainRate;
  int32_t voiceStation;
};

StationRow RowOf(WorkStation station) {
  switch (station) {
    case WorkStation::kWaiter: return {16, 50, 100, 125, 50, 2, 1};
    case WorkStation::kCashier: return {16, 33, 50, 100, 33, 3, 2};
    case WorkStation::kDish: return {16, 50, 100, 125, 50, 2, 3};
    case WorkStation::kPc: return {33, 100, 125, 200, 100, 1, 0};
    case WorkStation::kStoreroom: return {33, 100, 125, 200, 100, 1, 4};
    case WorkStation::kCleaning: return {16, 33, 50, 100, 33, 2, 5};
  }
  return {16, 50, 100, 125, 50, 2, 0};
}

constexpr int32_t kFastSpeed = 3;

constexpr int32_t kSceneLeft = 100, kSceneRight = 700;

}  // namespace

int32_t WorkFrameTime(WorkStation station, bool fast, int32_t animationSpeed, int32_t animationOn) {
  const StationRow row = RowOf(station);
  // Speed 3 and above wins even over animation switched off: the cashier then gets 16, not the 33
  // of the off column.
  if (fast || animationSpeed >= kFastSpeed) return row.fast;
  if (animationOn == 0) return row.off;
  switch (animationSpeed) {
    case 2: return row.speed2;
    case 1: return row.speed1;
    default: return row.speed0;
  }
}

bool WorkStepsFast(bool held, int32_t animationSpeed, int32_t skipState) {
  return held || animationSpeed == kFastSpeed || skipState != 0;
}

// Matches the exact frame times of the station table. A new time there falls to 200 unless it gets
// a case here.
int32_t Row0WalkTime(int32_t frameTime) {
  switch (frameTime) {
    case 16: return 16;
    case 33: return 50;
    case 50: return 100;
    default: return 200;
  }
}

int32_t WorkMainRate(WorkStation station) { return RowOf(station).mainRate; }

int32_t WorkVoiceStation(WorkStation station) { return RowOf(station).voiceStation; }

// Reverses CounterChipIndex of the day rules: 14 is row 2 with suffix b, 18 the same row with c.
// An index outside the ranges gives the default figure, which HasPartner must be able to tell by a
// row below 0.
StaffFigure PartnerFigure(int32_t chipIndex) {
  if (chipIndex >= 0 && chipIndex <= 12) return {chipIndex + 1, 'a'};
  if (chipIndex >= 13 && chipIndex <= 16) return {chipIndex - 12, 'b'};
  if (chipIndex >= 17 && chipIndex <= 20) return {chipIndex - 16, 'c'};
  return {};
}

StaffFigure DishFigure(int32_t dishIndex) {
  if (dishIndex >= 0 && dishIndex <= 13) return {dishIndex, 'a'};
  if (dishIndex >= 14 && dishIndex <= 18) return {dishIndex - 14, 'b'};
  if (dishIndex >= 19 && dishIndex <= 23) return {dishIndex - 19, 'c'};
  return {};
}

// Row 2 with suffix b at station "dish" gives "ch_dish_cb". The buffer of 16 holds station names
// of up to 9 characters. A row outside 0-13 leaves an empty string.
bool StaffSheetName(char out[16], const char* station, StaffFigure figure) {
  out[0] = 0;
  if (figure.row < 0 || figure.row > 13) return false;
  std::snprintf(out, 16, "ch_%s_%c%c", station, char('a' + figure.row), figure.suffix);
  return true;
}

bool HasPartner(WorkStation station, const WorkCast& cast) {
  switch (station) {
    case WorkStation::kWaiter:
    case WorkStation::kCashier: return PartnerFigure(cast.chipIndex).row >= 0;
    case WorkStation::kDish: return DishFigure(cast.chipIndex).row >= 0;
    case WorkStation::kStoreroom: return cast.storeroomPartner;
    default: return false;
  }
}

OutcomeRule WorkOutcomeRule(WorkStation station, const WorkCast& cast) {
  switch (station) {
    case WorkStation::kWaiter:
    case WorkStation::kCashier: return HasPartner(station, cast) ? OutcomeRule::kPartner : OutcomeRule::kStore;
    // Row 0 works the kitchen as the player's own staff: no partner's score.
    case WorkStation::kDish: return DishFigure(cast.chipIndex).row > 0 ? OutcomeRule::kPartner : OutcomeRule::kStore;
    default: return OutcomeRule::kStore;
  }
}

// A partner at the counter speaks before the row-0 figure, the same precedence as in WorkEndCells.
int32_t WorkSpeaker(WorkStation station, const WorkCast& cast) {
  switch (station) {
    case WorkStation::kWaiter:
    case WorkStation::kCashier:
      if (HasPartner(station, cast)) return PartnerFigure(cast.chipIndex).row;
      return cast.row0Variant ? 0 : kNoSpeaker;
    case WorkStation::kDish: return HasPartner(station, cast) ? DishFigure(cast.chipIndex).row : kNoSpeaker;
    case WorkStation::kStoreroom: return cast.storeroomPartner ? 0 : kNoSpeaker;
    case WorkStation::kCleaning: return cast.row0Variant ? 0 : kNoSpeaker;
    case WorkStation::kPc: return kNoSpeaker;
  }
  return kNoSpeaker;
}

// Each figure has three end cells in a row with the good one lowest: the cashier alone ends on 8
// for bad, 7 for fair and 6 for good. If the worker shows the outcome, both cells are equal, so
// the two writes in Finish agree.
WorkEndPose WorkEndCells(WorkStation station, const WorkCast& cast, WorkOutcome outcome) {
  const int32_t o = int32_t(outcome);
  const bool partner = HasPartner(station, cast);
  const bool row0 = cast.row0Variant != 0;
  switch (station) {
    case WorkStation::kCashier:
      if (partner) return {EndFigure::kPartner, 10 - o, 7};
      if (row0) return {EndFigure::kRow0, 14 - o, 7};
      return {EndFigure::kWorker, 8 - o, 8 - o};
    case WorkStation::kWaiter:
      if (partner) {
        // The parity flips at 13 because the first look starts at index 0 and the others at 13 and
        // 17. Row 3 is 2, 15 or 19 and counts as first table in every look.
        const bool firstTable = cast.chipIndex < 13 ? cast.chipIndex % 2 == 0 : cast.chipIndex % 2 == 1;
        return {EndFigure::kPartner, (firstTable ? 35 : 31) - o, 0};
      }
      if (row0) return {EndFigure::kRow0, 14 - o, 0};
      return {EndFigure::kWorker, 29 - o, 29 - o};
    case WorkStation::kDish:
      if (partner) return {EndFigure::kPartner, 19 - o, 24};
      return {EndFigure::kWorker, 25 - o, 25 - o};
    case WorkStation::kStoreroom:
      if (partner) return {EndFigure::kPartner, 8 - o, 21};
      return {EndFigure::kWorker, 22 - o, 22 - o};
    case WorkStation::kCleaning:
      if (row0) return {EndFigure::kRow0, 12 - o, 0};
      return {EndFigure::kWorker, 16 - o, 16 - o};
    case WorkStation::kPc: break;
  }
  return {};
}

int32_t WaiterTrayColumn(int32_t chipIndex) {
  if ((chipIndex >= 4 && chipIndex <= 6) || (chipIndex >= 13 && chipIndex <= 16)) return 1;
  if ((chipIndex >= 7 && chipIndex <= 9) || (chipIndex >= 17 && chipIndex <= 20)) return 2;
  return 0;
}

int32_t PcEndCell(bool fullStamina) { return fullStamina ? 7 : 8; }

WorkPoint StoreroomBoxStart(int32_t box) {
  constexpr WorkPoint kStarts[kStoreroomBoxes] = {{291, 270}, {237, 270}, {184, 270}};
  return box >= 0 && box < kStoreroomBoxes ? kStarts[box] : WorkPoint{};
}

// The moves of a box add up to the way from StoreroomBoxStart to StoreroomBoxEnd. Box 0 goes 196 +
// 2 + 3 + 3 = 204 to the right, from 291 to 495, and 76 up, from 270 to 194. If one of the three
// changes alone, the box jumps when Finish places it.
WorkPoint StoreroomBoxMove(int32_t box, int32_t counter) {
  constexpr int32_t kShelfLeap[kStoreroomBoxes] = {196, 145, 116};
  switch (counter) {
    case 9: return {0, -3};
    case 10:
    case 11: return {0, -12};
    case 12: return {0, -4};
    case 13: return {0, 3};
    case 15: return {box >= 0 && box < kStoreroomBoxes ? kShelfLeap[box] : 0, -17};
    case 17: return {2, -4};
    case 18: return {3, -3};
    case 19: return {3, -11};
    case 20: return {0, -8};
    case 21: return {0, -4};
    case 22: return {0, -1};
    default: return {};
  }
}

WorkPoint StoreroomBoxEnd(int32_t box) {
  constexpr WorkPoint kEnds[kStoreroomBoxes] = {{495, 194}, {390, 194}, {308, 194}};
  return box >= 0 && box < kStoreroomBoxes ? kEnds[box] : WorkPoint{};
}

// The span is in the figure's own coordinates: at x 80 with width 60 it is 20 to 60, at x 680 it
// is 0 to 20.
WorkSpan VisibleSpan(int32_t x, int32_t width) {
  WorkSpan span{0, width};
  if (x < kSceneLeft) span.left = kSceneLeft - x;
  if (x + width > kSceneRight) span.right = kSceneRight - x;
  // A figure wholly outside gets an empty span: at x 0 with width 60 both ends are 60, at x 720
  // both are 0.
  if (span.left > width) span.left = width;
  if (span.right < 0) span.right = 0;
  return span;
}
