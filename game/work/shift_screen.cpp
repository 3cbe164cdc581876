/*
 * Runs the shift-planning screen as a modal loop until the player confirms a plan or leaves.
 * ShiftScreen first loads the record and the snapshot, since the week, the lock and the part-time
 * staff read from them decide what is drawn and what can be selected. Edits go to the record and
 * to the grid surface together, so the surface need not be rebuilt on each frame. A refused plan
 * switches the loop into a hint state, where the next click just dismisses the hint. An accepted
 * one is written to the script variables before the closing animation.
 */
#include "game/work/shift_screen.h"

#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/audio_channels.h"
#include "game/system/click_map.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"
#include "game/system/script_context.h"
#include "game/work/shift_grid_drawing.h"
#include "game/work/shift_result_steps.h"
#include "game/work/shift_screen_steps.h"
#include "game/work/timer_work_random.h"
#include "game/work/week_plans.h"

namespace {

constexpr int32_t kScreenWidth = 800, kScreenHeight = 600, kHalfHeight = 300;
constexpr int32_t kPanels = 6;
constexpr int32_t kPanelWidth = 246, kPanelHeight = 96;
// Two rows of three panels that touch: 31 + 246 = 277 and 277 + 246 = 523 across, 8 + 96 = 104
// down.
constexpr ShiftPoint kPanelPlaces[kPanels] = {{31, 8}, {277, 8}, {523, 8}, {31, 104}, {277, 104}, {523, 104}};
constexpr int32_t kFaceX = 8, kFaceY = 8, kFaceWidth = 64, kFaceHeight = 80;
constexpr int32_t kBarX = 118, kBarY = 20, kBarWidth = 120, kBarHeight = 12, kParamRowHeight = 28;
constexpr int32_t kCursorWidth = 64, kCursorHeight = 33, kSetCursorSheetX = 64;
constexpr int32_t kCellWidth = 40, kCellHeight = 20;
constexpr int32_t kBase1X = 56, kBase1Y = 208, kBase2X = 56, kBase2Y = 439;
constexpr int32_t kGridWidth = 544, kGridHeight = 219;
// Room for a copy of the grid plus the highlight pieces: 544 + 64 wide for the column at the
// right, 219 + 33 high for the strip at the bottom.
constexpr int32_t kScratchWidth = 608, kScratchHeight = 252;
constexpr int32_t kBase2CellX = 80, kBase2CellY = 6, kBase2Rows = 3, kDayStride = 68, kRowStride = 31;
constexpr int32_t kEndMarkX = 216, kEndMarkSheetY = 140;
// The screen box around the cells. The lowest cursor starts at 239 + 5 * 31 = 394 and is 33 high,
// which gives the bottom edge of 427.
constexpr int32_t kHoverLeft = 56, kHoverRight = 600, kHoverTop = 240, kHoverBottom = 427;
constexpr int32_t kVeilAlpha = 64, kVeilBelowOrder = 40003, kVeilTopOrder = 1200003;
constexpr int32_t kHalfShrinkStep = 30;
constexpr int32_t kCloseStepX = 20, kCloseStepY = 15;
constexpr uint32_t kGreyed = 0xC0C0C0, kWhite = 0xFFFFFF;
constexpr uint32_t kAutoWaitMs = 300, kConfirmWaitMs = 150;
constexpr int32_t kShortWeek2 = 827;
constexpr int32_t kVoiceChannel = 4;
constexpr int32_t kMessageButtons = 4;
constexpr const char* kConfirmText = "シフト選択を終了します。\nよろしいですか？";
constexpr const char* kSetSound = "SYS_SE20.wav";

const char* const kPanelNames[kPanels] = {"FRM_PARAMBASE1", "FRM_PARAMBASE2", "FRM_PARAMBASE3",
                                          "FRM_PARAMBASE4", "FRM_PARAMBASE5", "FRM_PARAMBASE6"};

// A failed read or a null string becomes "", so callers can test the first character without a
// null check.
const char* StringSlot(const ScriptContext& context, uint32_t index) {
  const char* text = nullptr;
  return context.GetString(kScriptString, index, &text) == 1 && text ? text : "";
}

// Steps the script without carrying out what it yields until it yields
// game command `id`; false when a step fails or the script ends first.
bool StepToGameCommand(ScriptContext& context, int32_t id) {
  // A command whose argument 1 cannot be read counts as no match and is stepped over like the
  // others.
  for (;;) {
    int32_t command = 0;
    if (context.StepToCommand(&command) != 1) return false;
    int32_t yielded = -1;
    if (context.GetArgInt(1, &yielded) == 1 && yielded == id) return true;
  }
}

class ShiftScreen {
 public:
  ShiftScreen(ScriptContext& context, Scene& scene);
  int Run();

 private:
  // Going keeps the loop in Run alive. Confirmed plays the closing animation and returns 1, while
  // Quit and Failed both return 0 without it.
  enum class Outcome { Going, Confirmed, Quit, Failed };

  void ReadRecords();
  void DrawHeader();
  void DrawPlates();
  void DrawGrid();
  void DrawSupportRows();
  void DrawCell(ShiftCell cell, ShiftSheetCell look);
  void DrawBase2();
  void DrawPanels();
  void DrawButton(int32_t region, int32_t face);
  void HideWindows();
  bool Opening();
  void PlaceCursors();
  Outcome Frame();
  void Hover(int32_t x, int32_t y);
  Outcome Click(int32_t region);
  void SetJob(int32_t code);
  bool AutoFill();
  Outcome Confirm();
  void ShowHint(int32_t code);
  void EndHint();
  void RestoreGrid();
  bool Closing();
  int32_t SupportRow(int32_t block) const;

  // Cells, plates, buttons and highlights are all painted onto this one surface and stay there, so
  // a highlight has to be undone by copying the old pixels back.
  _FILESURFACE& Grid() { return base1_.GetSurface(); }

  ScriptContext& context_;
  Scene& scene_;
  ContextWorkVariables vars_;
  ShiftRecord record_{};
  StatusSnapshot snapshot_{};
  ShiftHiredStaff hired_{};
  // The first two of hired_, in the order of blocks 4 and 5. An id of 0 leaves that block without
  // a record row.
  SupportIds support_{};
  int32_t marks_[kShiftMarks] = {};
  int32_t week_ = 0;
  bool locked_ = false;
  // The cell region, 1-42, that the next job button fills. It is separate from hovered_, which
  // follows the mouse and may be a button.
  int32_t selected_ = 1;
  int32_t hovered_ = 0;
  // True while a refusal is on screen. Frame then stops hover handling and takes a click as the
  // dismissal.
  bool hint_ = false;

  _FILELAYER base1_{"fr_bs001", 400100, "FRM_SHIFTBASE1"};
  _FILELAYER base2_{"fr_bs002", 400200, "FRM_SHIFTBASE2"};
  _FILELAYER panels_[kPanels] = {
      {kPanelWidth, kPanelHeight, 400001, kPanelNames[0]}, {kPanelWidth, kPanelHeight, 400002, kPanelNames[1]},
      {kPanelWidth, kPanelHeight, 400003, kPanelNames[2]}, {kPanelWidth, kPanelHeight, 400004, kPanelNames[3]},
      {kPanelWidth, kPanelHeight, 400005, kPanelNames[4]}, {kPanelWidth, kPanelHeight, 400006, kPanelNames[5]}};
  _FILELAYER hoverCursor_{kCursorWidth, kCursorHeight, 400400, "FRM_SELECTCUR"};
  _FILELAYER setCursor_{kCursorWidth, kCursorHeight, 400300, "FRM_SETCURSOR"};
  _FILELAYER upper_{kScreenWidth, kHalfHeight, 1200001, "EF_SCREENBASE3"};
  _FILELAYER lower_{kScreenWidth, kHalfHeight, 1200002, "EF_SCREENBASE4"};
  // Used twice: as the dark veil of the opening, then as the shrinking picture of the old screen
  // in Closing.
  _FILELAYER veil_{kScreenWidth, kScreenHeight, kVeilTopOrder, "EF_SCREENBASE5"};
  _FILESURFACE jobSheet_{"fr_bs006"};
  _FILESURFACE buttonSheet_{"fr_bs012"};
  _FILESURFACE digitSheet_{"fr_bs003"};
  _FILESURFACE plateSheet_{"fr_bs005"};
  _FILESURFACE capture_{kScreenWidth, kScreenHeight};
  _FILESURFACE scratch_{kScratchWidth, kScratchHeight};
  _CLICKMAP clickMap_{"shft_clm", 0, 0};
};

ShiftScreen::ShiftScreen(ScriptContext& context, Scene& scene) : context_(context), scene_(scene), vars_(context) {}

// The snapshot must be read before the lock and the hired staff are worked out, and the record's
// date before anything that depends on the week.
void ShiftScreen::ReadRecords() {
  InitShiftRecord(vars_, &record_);
  ShiftWeekPresets(&record_);
  ReadStaffParams(vars_, &record_);
  ReadStatusSnapshot(vars_, &snapshot_);
  week_ = record_.date;
  locked_ = ShiftRowLocked(week_, snapshot_);
  // Written over whatever the presets gave, because these two cells cannot be selected later and
  // the record must agree with their locked look.
  if (locked_) {
    record_.Job(kLockedRow, 0) = kJobDayOff;
    record_.Job(kLockedRow, 1) = kJobDayOff;
  }
  hired_ = ShiftHired(week_, snapshot_);
  support_ = ShiftSupportIds(hired_);
  selected_ = ShiftFirstSelection(week_);
}

// Turns a planned id into a record row, one less than the id: id 6 gives row 5. Accepts just
// blocks 4 and 5, as the index into the ids is not checked, and callers must test for -1 before
// using the row.
int32_t ShiftScreen::SupportRow(int32_t block) const {
  const int32_t id = support_.id[block - kShiftSupportBlock];
  return id >= 1 && id <= kStaffRows ? id - 1 : -1;
}

void ShiftScreen::DrawHeader() { DrawShiftHeader(Grid(), digitSheet_, week_, 0); }

void ShiftScreen::DrawPlates() {
  // Record row 0 has no line in the grid, so plates 0-3 belong to rows 1-4, whose staff ids are
  // 2-5.
  for (int32_t row = 1; row <= 4; ++row) DrawShiftPlate(Grid(), plateSheet_, row - 1, row + 1);
  for (int32_t n = 0; n < hired_.count; ++n) DrawShiftPlate(Grid(), plateSheet_, 4 + n, hired_.id[n]);
}

void ShiftScreen::DrawCell(ShiftCell cell, ShiftSheetCell look) {
  const ShiftPoint at = ShiftCellAt(cell);
  Grid().Blit(at.x, at.y, kCellWidth, kCellHeight, &jobSheet_, look.x, look.y);
}

void ShiftScreen::DrawGrid() {
  for (int32_t block = 0; block < kShiftSupportBlock; ++block) {
    for (int32_t d = 0; d < kWeekDays; ++d) {
      // The same shift by one: block 0 shows record row 1 and block 3 shows row 4.
      DrawCell({block, d}, ShiftOpeningCell({block, d}, week_, locked_, record_.Job(block + 1, d)));
    }
  }
  DrawSupportRows();
}

void ShiftScreen::DrawSupportRows() {
  for (int32_t block = kShiftSupportBlock; block < kShiftBlocks; ++block) {
    const int32_t row = SupportRow(block);
    for (int32_t d = 0; d < kWeekDays; ++d) {
      // With no one planned there is no row to read, so the unassigned code stands in and the
      // exempt-day looks still apply.
      const int32_t code = row >= 0 ? record_.Job(row, d) : kJobUnassigned;
      DrawCell({block, d}, ShiftOpeningCell({block, d}, week_, locked_, code));
    }
  }
}

void ShiftScreen::DrawBase2() {
  _FILESURFACE& base = base2_.GetSurface();
  for (int32_t i = 0; i < kBase2Rows; ++i) {
    for (int32_t d = 0; d < kWeekDays; ++d) {
      if (!ShiftExemptDay(week_, d)) continue;
      // Block 4 with no lock and no job can match none of the row-specific looks, which leaves the
      // plain look of an exempt day in this week.
      const ShiftSheetCell look = ShiftOpeningCell({kShiftSupportBlock, d}, week_, false, kJobUnassigned);
      base.Blit(kBase2CellX + kDayStride * d, kBase2CellY + kRowStride * i, kCellWidth, kCellHeight, &jobSheet_,
                look.x, look.y);
    }
  }
  // x 216 is 80 + 2 * 68, the day 2 cell of the first row. In week 827 that is the last day before
  // the exempt days 3-6.
  if (week_ == kShortWeek2) {
    base.Blit(kEndMarkX, kBase2CellY, kCellWidth, kCellHeight, &jobSheet_, 0, kEndMarkSheetY);
  }
}

void ShiftScreen::DrawPanels() {
  _FILESURFACE& plate = panels_[0].GetSurface();
  plate.LoadInto("fr_bs014");
  for (int32_t i = 0; i < kPanels; ++i) {
    _FILELAYER& panel = panels_[i];
    panel.SetPosition(float(kPanelPlaces[i].x), float(kPanelPlaces[i].y));
    // Panels 0-3 show rows 1-4; panels 4 and 5 follow support blocks 4 and 5 and may have no row.
    const int32_t row = i < 4 ? i + 1 : SupportRow(kShiftSupportBlock + i - 4);
    _FILESURFACE& surface = panel.GetSurface();
    // A support panel with no one planned shows nothing.
    if (row < 0) {
      surface.SetAlphaAll(0);
      continue;
    }
    if (i > 0) surface.Blit(0, 0, kPanelWidth, kPanelHeight, &plate, 0, 0);
    // Faces are stacked in one image, 80 pixels apart by record row, so row 5 starts at y 400.
    surface.LoadImageRect(kFaceX, kFaceY, kFaceWidth, kFaceHeight, "fr_da002", 0, kFaceHeight * row);
    for (int32_t k = 0; k < kStaffParams; ++k) {
      const int32_t bar = ResultBarRow(record_.Param(row, k));
      // A negative bar row means there is no bar to draw for this parameter.
      if (bar >= 0) {
        surface.LoadImageRect(kBarX, kBarY + kParamRowHeight * k, kBarWidth, kBarHeight, "fr_bs015", 0, bar);
      }
    }
  }
  // Row 1 takes no part in week 827, where its cells cannot be selected either, so its panel is
  // dimmed.
  panels_[0].SetColour(week_ == kShortWeek2 ? kGreyed : kWhite);
}

void ShiftScreen::DrawButton(int32_t region, int32_t face) {
  DrawShiftButton(Grid(), jobSheet_, buttonSheet_, region, face);
}

void ShiftScreen::HideWindows() {
  MenuButtonState& buttons = *Records().buttons;
  scene_.messageWindow.Show(0);
  buttons.windowShown = 0;
  scene_.messageWindow.DrawName("");
  scene_.messageWindow.DrawText(0, "", 0);
  for (int32_t b = 1; b <= kMessageButtons; ++b) scene_.messageWindow.SetButton(0, b);
  scene_.infoWindow.Show(0);
}

// Covers the new screen with a picture of the last frame, cut into two halves, and darkens it band
// by band. The halves are then cropped away from the middle, which uncovers the layers below.
// Returns false as soon as a frame fails, and Run then gives up.
bool ShiftScreen::Opening() {
  capture_.CaptureScreen(kCaptureLastFrame);
  upper_.GetSurface().Blit(0, 0, kScreenWidth, kHalfHeight, &capture_, 0, 0);
  lower_.GetSurface().Blit(0, 0, kScreenWidth, kHalfHeight, &capture_, 0, kHalfHeight);
  lower_.SetPosition(0, float(kHalfHeight));
  _FILESURFACE& veil = veil_.GetSurface();
  veil.Fill(0);
  veil.SetAlphaAll(1);
  veil_.SetAlpha(kVeilAlpha);
  for (int32_t n = 1; n <= kResultVeilFrames; ++n) {
    const ResultBand band = ResultVeilBand(n);
    const SurfaceRect rect{band.left, 0, band.right, kScreenHeight};
    veil_.SetSourceRect(&rect);
    veil_.SetPosition(float(band.left), 0);
    if (!SceneFrame(scene_, 0)) return false;
  }
  // The veil moves below the screen's own layers, and the halves take the grey tint in its place.
  // Alpha 64 of 255 and the tint 0xC0 both leave about three quarters of the brightness, so the
  // change hardly shows.
  veil_.SwapOrder(kVeilBelowOrder);
  upper_.SetColour(kGreyed);
  lower_.SetColour(kGreyed);
  // Ten steps of 30. The lower half's source and position move by the same amount, so its picture
  // stands still while its top edge drops; at 300 nothing is left of either half.
  for (int32_t cut = kHalfShrinkStep; cut <= kHalfHeight; cut += kHalfShrinkStep) {
    const SurfaceRect top{0, 0, kScreenWidth, kHalfHeight - cut};
    const SurfaceRect bottom{0, cut, kScreenWidth, kHalfHeight};
    upper_.SetSourceRect(&top);
    lower_.SetSourceRect(&bottom);
    lower_.SetPosition(0, float(kHalfHeight + cut));
    if (!SceneFrame(scene_, 0)) return false;
  }
  upper_.Destroy();
  lower_.Destroy();
  return true;
}

void ShiftScreen::PlaceCursors() {
  const ShiftPoint at = ShiftCursorAt(selected_);
  hoverCursor_.SetPosition(float(at.x), float(at.y));
  setCursor_.SetPosition(float(at.x), float(at.y));
}

void ShiftScreen::Hover(int32_t x, int32_t y) {
  const int32_t region = clickMap_.RegionAt(uint32_t(x), uint32_t(y));
  // Buttons are redrawn only when the region changes, with the old one reset before the new one is
  // lit.
  if (region != hovered_) {
    DrawButton(hovered_, kShiftButtonNormal);
    DrawButton(region, kShiftButtonHover);
    hovered_ = region;
  }
  if (ShiftCellSelectable(region, week_, locked_)) {
    const ShiftPoint at = ShiftCursorAt(region);
    hoverCursor_.SetPosition(float(at.x), float(at.y));
    // The set cursor already marks the selected cell, so the hover cursor is hidden there.
    hoverCursor_.Show(region != selected_);
  }
  // Over a cell that cannot be selected the hover cursor stays at its last place; leaving the box
  // is what hides it.
  if (x < kHoverLeft || x > kHoverRight || y < kHoverTop || y > kHoverBottom) hoverCursor_.Show(0);
}

// Puts a job code 1-4 into the selected cell, in the record and on the grid, then moves the
// selection on so that a row can be filled by repeated clicks.
void ShiftScreen::SetJob(int32_t code) {
  const ShiftCell cell = ShiftRegionCell(selected_);
  const int32_t row = cell.block < kShiftSupportBlock ? cell.block + 1 : SupportRow(cell.block);
  // A support row with no one planned takes no job.
  if (row >= 0) {
    record_.Job(row, cell.day) = code;
    DrawCell(cell, ShiftJobCell(code));
  }
  // The selection moves on even when the support row was empty, so it cannot get stuck there.
  selected_ = ShiftNextSelection(selected_, week_, locked_);
  const ShiftPoint at = ShiftCursorAt(selected_);
  setCursor_.SetPosition(float(at.x), float(at.y));
  PlayAfresh(scene_.sound.System(), kSetSound);
}

// Replaces the whole job table, hand-set cells included, so the full grid is repainted. The
// selection stays where it was.
bool ShiftScreen::AutoFill() {
  TimerWorkRandom random(*Framework().timer);
  AutoAssignShift(&record_, snapshot_, support_, random);
  DrawGrid();
  DrawButton(kShiftAutoRegion, kShiftButtonPressed);
  // The pressed button needs a frame of its own before the sleep, which blocks the loop and would
  // otherwise hold the old picture.
  if (!SceneFrame(scene_, 0)) return false;
  Framework().timer->Sleep(kAutoWaitMs);
  DrawButton(kShiftAutoRegion, hovered_ == kShiftAutoRegion ? kShiftButtonHover : kShiftButtonNormal);
  return true;
}

ShiftScreen::Outcome ShiftScreen::Confirm() {
  DrawButton(kShiftOkRegion, kShiftButtonPressed);
  // ValidateShift sets marks but does not clear them, so those of an earlier refusal must go
  // first.
  for (int32_t& mark : marks_) mark = 0;
  const ShiftCheckCode code = ValidateShift(vars_, &record_, support_, marks_);
  if (code != kCheckValid) {
    // The OK button stays pressed until EndHint resets it.
    ShowHint(code);
    return Outcome::Going;
  }
  if (!ConfirmDialog(scene_, kConfirmText, context_, 0)) {
    // The dialog also reports false when the game is being left, and the main state tells that
    // apart from a plain "no".
    if (Records().state->mainState == kMainStateLeave) return Outcome::Quit;
    DrawButton(kShiftOkRegion, kShiftButtonNormal);
    return Outcome::Going;
  }
  // Values are lowered and the plan is stored only after the player agrees, so a cancelled dialog
  // leaves both as they were.
  CutUnrestedStaff(vars_, &record_, support_);
  WriteNextWeekPlan(vars_, &record_);
  if (!SceneFrame(scene_, 0)) return Outcome::Failed;
  Framework().timer->Sleep(kConfirmWaitMs);
  return Outcome::Confirmed;
}

void ShiftScreen::ShowHint(int32_t code) {
  // Saves the grid before blending over it. The pieces fit inside the saved area: the last column
  // ends at 476 + 64 = 540 and the last strip at 186 + 33 = 219.
  scratch_.Blit(0, 0, kGridWidth, kGridHeight, &Grid(), 0, 0);
  setCursor_.Show(0);
  ShiftHighlight pieces[kShiftMaxHighlights] = {};
  const int32_t n = ShiftHighlights(code, marks_, pieces);
  for (int32_t i = 0; i < n; ++i) {
    const ShiftHighlight& h = pieces[i];
    Grid().BlitBlend(h.x, h.y, h.width, h.height, &scratch_, h.sourceX, h.sourceY);
  }
  // The scenario keeps a command 5 with the hint's strings for every refusal;
  // without one the refusal shows no hint.
  if (!StepToGameCommand(context_, 5)) {
    EndHint();
    return;
  }
  // The strings are read after the script has been stepped to its command, so they belong to this
  // refusal.
  scene_.messageWindow.DrawName(StringSlot(context_, kSpeakerSlot));
  scene_.messageWindow.DrawText(0, StringSlot(context_, kMessageTextSlot), 0);
  const char* voice = StringSlot(context_, kVoiceFileSlot);
  if (Records().config->voiceOn && voice[0]) scene_.sound.PlayVoice(0, scene_, voice);
  // Cleared after use; a later hint that sets no voice of its own would otherwise play this one
  // again.
  context_.SetString(kScriptString, kVoiceFileSlot, "");
  hint_ = true;
}

// Undoes what ShowHint changed. It also serves when no hint command was found, so it must work
// before hint_ is set.
void ShiftScreen::EndHint() {
  DrawButton(kShiftOkRegion, hovered_ == kShiftOkRegion ? kShiftButtonHover : kShiftButtonNormal);
  RestoreGrid();
  setCursor_.Show(1);
  for (int32_t& mark : marks_) mark = 0;
  hint_ = false;
}

// Relies on the copy ShowHint made; the rest of the scratch surface holds the highlight pieces and
// is not touched.
void ShiftScreen::RestoreGrid() { Grid().Blit(0, 0, kGridWidth, kGridHeight, &scratch_, 0, 0); }

ShiftScreen::Outcome ShiftScreen::Click(int32_t region) {
  // A locked or exempt cell fails this test and matches no later branch, so a click on it does
  // nothing.
  if (ShiftCellSelectable(region, week_, locked_)) {
    selected_ = region;
    const ShiftPoint at = ShiftCursorAt(region);
    setCursor_.SetPosition(float(at.x), float(at.y));
    hoverCursor_.Show(0);
  } else if (region >= kShiftFirstJobRegion && region <= kShiftLastJobRegion) {
    // Regions 43-46 become job codes 1-4, where 4 is the day off.
    SetJob(region - kShiftFirstJobRegion + 1);
  } else if (region == kShiftAutoRegion) {
    if (!AutoFill()) return Outcome::Failed;
  } else if (region == kShiftOkRegion) {
    return Confirm();
  }
  return Outcome::Going;
}

// One turn of the loop: input, quit request, hover, click, then window visibility and a drawn
// frame. An outcome other than Going returns before that frame is drawn.
ShiftScreen::Outcome ShiftScreen::Frame() {
  _INPUTSTATE& input = scene_.inputRecord;
  input.Poll();
  if (Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12)) {
    if (ConfirmQuit(scene_, context_)) return Outcome::Quit;
  }
  int x = 0, y = 0;
  input.GetPosition(&x, &y);
  // Enter counts as a click at the current mouse position.
  const bool click = input.WasReleased(kInputLeftButton) || input.WasReleased(kInputEnter);
  if (!hint_) Hover(x, y);
  // The dismissing click is used up here and does not also act on the region under the mouse.
  if (click && hint_) {
    scene_.sound.Stop(kVoiceChannel);
    EndHint();
  } else if (click) {
    const Outcome outcome = Click(clickMap_.RegionAt(uint32_t(x), uint32_t(y)));
    if (outcome != Outcome::Going) return outcome;
  }
  // The message window and the lower base take turns: one shows during a hint, the other the rest
  // of the time. The menu's windowShown flag is kept in step.
  scene_.messageWindow.Show(hint_);
  Records().buttons->windowShown = hint_;
  base2_.Show(!hint_);
  return SceneFrame(scene_, 0) ? Outcome::Going : Outcome::Failed;
}

// Brings the normal windows back and hides the screen's layers behind an opaque picture of the
// last frame, then crops that picture towards the centre.
bool ShiftScreen::Closing() {
  veil_.GetSurface().CaptureScreen(kCaptureLastFrame);
  MenuButtonState& buttons = *Records().buttons;
  scene_.messageWindow.Show(1);
  buttons.windowShown = 1;
  scene_.infoWindow.Show(1);
  scene_.messageWindow.DrawName("");
  scene_.messageWindow.DrawText(0, "", 0);
  scene_.messageWindow.SetButton(0, 1);
  for (int32_t b = 2; b <= kMessageButtons; ++b) scene_.messageWindow.SetButton(1, b);
  for (_FILELAYER& panel : panels_) panel.Show(0);
  base1_.Show(0);
  base2_.Show(0);
  hoverCursor_.Show(0);
  setCursor_.Show(0);
  veil_.SetAlpha(255);
  veil_.SwapOrder(kVeilTopOrder);
  // Steps of 20 by 15 keep the 4:3 shape. At n = 20 the right edge is 800 - 400 = 400, so the loop
  // ends after twenty frames.
  for (int32_t n = 1;; ++n) {
    const SurfaceRect rect{kCloseStepX * n, kCloseStepY * n, kScreenWidth - kCloseStepX * n,
                           kScreenHeight - kCloseStepY * n};
    veil_.SetSourceRect(&rect);
    veil_.SetPosition(float(rect.left), float(rect.top));
    if (!SceneFrame(scene_, 0)) return false;
    if (rect.right <= kScreenWidth / 2 || rect.bottom < kHalfHeight) return true;
  }
}

int ShiftScreen::Run() {
  ReadRecords();
  base1_.SetPosition(float(kBase1X), float(kBase1Y));
  base2_.SetPosition(float(kBase2X), float(kBase2Y));
  DrawHeader();
  DrawPlates();
  DrawGrid();
  DrawBase2();
  DrawPanels();
  for (int32_t region : {kShiftFirstJobRegion, kShiftFirstJobRegion + 1, kShiftFirstJobRegion + 2,
                         kShiftLastJobRegion, kShiftAutoRegion, kShiftOkRegion}) {
    DrawButton(region, kShiftButtonNormal);
  }
  // The highlight pieces are loaded once, right of and below the grid copy, where saving the grid
  // does not overwrite them.
  scratch_.LoadImageRect(kGridWidth, 0, kCursorWidth, kGridHeight, "fr_bs020", 0, 0);
  scratch_.LoadImageRect(0, kGridHeight, kGridWidth, kCursorHeight, "fr_bs021", 0, 0);
  hoverCursor_.GetSurface().LoadImageRect(0, 0, kCursorWidth, kCursorHeight, "fr_bs018", 0, 0);
  setCursor_.GetSurface().LoadImageRect(0, 0, kCursorWidth, kCursorHeight, "fr_bs018", kSetCursorSheetX, 0);
  HideWindows();
  PlaceCursors();
  // Both cursors stay hidden until the opening has finished.
  setCursor_.Show(0);
  hoverCursor_.Show(0);
  if (!Opening()) return 0;
  // Drops input left from the opening, so a click made during it does not act on the grid.
  scene_.inputRecord.Reset();
  setCursor_.Show(1);
  hoverCursor_.Show(0);
  scene_.sound.System().SetVolume(Records().config->effectsVolume);
  for (;;) {
    switch (Frame()) {
      case Outcome::Going:
        // Continues the outer loop, not the switch.
        continue;
      case Outcome::Confirmed:
        return Closing() ? 1 : 0;
      case Outcome::Quit:
      case Outcome::Failed:
        return 0;
    }
  }
}

}  // namespace

int RunShiftScreen(ScriptContext& context, Scene& scene) {
  ShiftScreen screen(context, scene);
  return screen.Run();
}
