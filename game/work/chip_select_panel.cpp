/*
 * Runs the pick from filling the panel to the closing animation. The usual order is Clear, AddChip
 * for each chip, Layout, PlayFlipIn, HoverAt as the mouse moves, then PlayReveal, which takes the
 * hovered item as the pick. Both animations block in their own frame loops, stepping the numbers
 * of chip_turns and copying them to the layers. A chip's cell is redrawn only when its face
 * changes, while angle and alpha are set on the layer.
 */
#include "game/work/chip_select_panel.h"

#include <cstdio>

#include "game/screens/game_records.h"
#include "game/system/framework_host.h"
#include "game/system/input_state.h"
#include "game/work/chip_turns.h"
#include "game/work/timer_work_random.h"

namespace {

constexpr int32_t kPanelOrder = 101001;
constexpr int32_t kFirstChipOrder = 101101;
constexpr int32_t kChipSize = 96;
constexpr float kChipCentre = 48.0f;

// Sheet columns by face; rows are chip id - 1, the back face has its own cell.
constexpr int32_t kNormalColumn = 0;
constexpr int32_t kHoveredColumn = 96;
constexpr int32_t kPickedColumn = 288;
constexpr int32_t kBackX = 0;
// 1824 is 19 * 96, so the back cell lies right below the row of chip 19. An id of 20 would show it
// as its normal face.
constexpr int32_t kBackY = 1824;

constexpr uint32_t kPickedPauseMs = 200;
constexpr uint32_t kCutShortPauseMs = 150;

// Update returns 0 on success. Both animations give up with 0 when this is false.
bool Pump() { return Framework().videoLayer->Update(0) == 0; }

// The close box or F12; either leaves the question to the loop that resumes.
bool CloseRequested(const _INPUTSTATE& input) {
  return Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12);
}

bool CutShort(const _INPUTSTATE& input) {
  return input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc);
}

void TurnAboutCentreLine(_FILELAYER& chip, float angle) {
  chip.SetRotation(kChipCentre, kChipCentre, 0, 0, angle, 0);
}

}  // namespace

ChipSelectPanel::ChipSelectPanel() : panel_(800, 600, kPanelOrder, "FRM_CHIPSELBASE"), sheet_("fr_da001") {
  panel_.Show(0);
}

ChipSelectPanel::~ChipSelectPanel() { DeleteChips(); }

void ChipSelectPanel::DeleteChips() {
  // Slots past the count or never used stay null.
  for (std::unique_ptr<_FILELAYER>& chip : chips_) {
    if (!chip) continue;
    // The unique_ptr owns the layer and the panel was given only its raw pointer, so the layer is
    // taken off the panel before it is destroyed.
    panel_.RemoveChild(chip.get());
    chip.reset();
  }
}

int ChipSelectPanel::Clear() {
  items_.Clear();
  DeleteChips();
  panel_.Show(0);
  // HoverAt redraws the previously hovered item, and a stale number here would make it dereference
  // a deleted layer.
  hovered_ = 0;
  return 1;
}

// The item must be in 1..count with its layer made, as neither is checked. Chip 5 has its row at y
// = 384, and the face selects the column, except that the back ignores the row.
void ChipSelectPanel::Draw(int32_t item, Face face) {
  const int32_t row = kChipSize * (items_.ChipId(item) - 1);
  int32_t x = kNormalColumn, y = row;
  switch (face) {
    case Face::kNormal: break;
    case Face::kHovered: x = kHoveredColumn; break;
    case Face::kPicked: x = kPickedColumn; break;
    case Face::kBack:
      x = kBackX;
      y = kBackY;
      break;
  }
  Chip(item).GetSurface().Blit(0, 0, kChipSize, kChipSize, &sheet_, x, y);
}

int ChipSelectPanel::AddChip(int32_t chipId) {
  const int32_t item = items_.Add(chipId);
  // Item 0 has to be caught here because the slot index below is item - 1.
  if (item == 0) return 0;
  std::unique_ptr<_FILELAYER>& chip = chips_[item - 1];
  if (!chip) {
    char name[kLayerNameSize];
    std::snprintf(name, sizeof name, "FRM_CHIPSEL%02d", int(item));
    // Item 1 gets order 101101 and item 15 gets 101115, all above the panel's own 101001.
    chip = std::make_unique<_FILELAYER>(kChipSize, kChipSize, kFirstChipOrder + item - 1, name);
  }
  panel_.AddChild(chip.get());
  Draw(item, Face::kNormal);
  chip->Show(1);
  return 1;
}

int ChipSelectPanel::Layout() {
  panel_.Show(1);
  const ChipPosition* positions = ChipLayoutPositions(items_.Count());
  // Without items there is nothing to place, but the panel has already been shown.
  if (!positions) return 1;
  for (int32_t item = 1; item <= items_.Count(); ++item) {
    Chip(item).SetPosition(float(positions[item - 1].x), float(positions[item - 1].y));
  }
  return 1;
}

int ChipSelectPanel::HoverAt(int32_t x, int32_t y) {
  int32_t hit = 0;
  // Where cells overlap, the lower item number wins because the search ends at the first hit.
  for (int32_t item = 1; item <= items_.Count() && !hit; ++item) {
    if (Chip(item).HitTest(uint32_t(x), uint32_t(y))) hit = item;
  }
  // No drawing happens while the mouse stays on one chip. Moving from item 3 to 5 redraws just
  // those two, and leaving 3 for empty space only restores 3.
  if (hit == hovered_) return hit;
  if (hovered_) Draw(hovered_, Face::kNormal);
  if (hit) Draw(hit, Face::kHovered);
  hovered_ = hit;
  return hit;
}

int ChipSelectPanel::PlayFlipIn(_INPUTSTATE& input) {
  const int32_t count = items_.Count();
  FlipInTurn turns[kMaxChipItems];
  bool back[kMaxChipItems] = {};  // AddChip drew every normal face
  TimerWorkRandom random(*Framework().timer);
  for (int32_t i = 0; i < count; ++i) turns[i] = FlipInStart(random.Next());
  for (;;) {
    input.Poll();
    const bool closing = CloseRequested(input);
    // A close request is only recorded; the opening still ends normally with 1.
    if (closing) Records().state->closePending = 1;
    if (closing || CutShort(input)) {
      // Done before the stepping below, so each item steps past 720, is clamped and finishes in
      // this same pass. The chips end face-up at full alpha without another frame.
      for (int32_t i = 0; i < count; ++i) CompleteFlipIn(turns[i]);
    }
    bool allFinished = true;
    for (int32_t i = 0; i < count; ++i) {
      FlipInTurn& turn = turns[i];
      StepFlipIn(turn);
      allFinished = allFinished && turn.finished;
      _FILELAYER& chip = Chip(i + 1);
      TurnAboutCentreLine(chip, turn.angle);
      chip.SetAlpha(turn.alpha);
      const bool showsBack = FlipInShowsBack(turn.angle);
      // `back` remembers the face last drawn, so a cell is blitted only when the turn crosses an
      // edge.
      if (showsBack != back[i]) {
        Draw(i + 1, showsBack ? Face::kBack : Face::kNormal);
        back[i] = showsBack;
      }
    }
    if (allFinished) return 1;
    if (!Pump()) return 0;
  }
}

int ChipSelectPanel::PlayReveal(_INPUTSTATE& input) {
  const int32_t count = items_.Count();
  // With nothing hovered this is 0, which matches no item, and all chips turn away.
  const int32_t picked = hovered_;
  if (picked) Draw(picked, Face::kPicked);
  // Brings the picked cell to the screen before the sleep; otherwise the pause would show the old
  // face.
  if (!Pump()) return 0;
  Framework().timer->Sleep(kPickedPauseMs);
  TimerWorkRandom random(*Framework().timer);
  RevealTurn turns[kMaxChipItems];
  bool back[kMaxChipItems] = {};
  for (int32_t i = 0; i < count; ++i) {
    const bool isPicked = i + 1 == picked;
    // The picked item draws no random value, as its delay is fixed.
    turns[i] = RevealStart(isPicked, isPicked ? 0 : random.Next());
    _FILELAYER& chip = Chip(i + 1);
    chip.SetAlpha(turns[i].alpha);
    TurnAboutCentreLine(chip, turns[i].angle);
  }
  for (;;) {
    input.Poll();
    if (CloseRequested(input)) {
      Records().state->closePending = 1;
      // A close leaves the chips as they are, whereas a cut-short reveal hides them first.
      return 1;
    }
    if (CutShort(input)) {
      for (int32_t item = 1; item <= count; ++item) Chip(item).Show(0);
      if (!Pump()) return 0;
      Framework().timer->Sleep(kCutShortPauseMs);
      input.Reset();
      return 1;
    }
    bool allFinished = true;
    for (int32_t i = 0; i < count; ++i) {
      RevealTurn& turn = turns[i];
      // False means either still waiting or already faded out. The finished flag is therefore read
      // before the item is skipped, or a waiting chip could not hold the loop open.
      const bool moved = StepReveal(turn);
      allFinished = allFinished && turn.finished;
      if (!moved) continue;
      _FILELAYER& chip = Chip(i + 1);
      chip.SetAlpha(turn.alpha);
      if (turn.picked) {
        chip.SetScale(kChipCentre, kChipCentre, turn.scale, turn.scale);
        // The picked chip never turns, so it needs no angle or face change.
        continue;
      }
      TurnAboutCentreLine(chip, turn.angle);
      const bool showsBack = RevealShowsBack(turn.angle);
      if (showsBack != back[i]) {
        Draw(i + 1, showsBack ? Face::kBack : Face::kNormal);
        back[i] = showsBack;
      }
    }
    if (allFinished) return 1;
    if (!Pump()) return 0;
  }
}

int32_t ChipSelectPanel::GetHoveredChip() const { return items_.PickedChipId(hovered_); }

void ChipSelectPanel::SetVisible(int32_t flag) { panel_.Show(flag ? 1 : 0); }
