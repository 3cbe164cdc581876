/*
 * Lets a developer edit one week's jobs and store them in script registers. Run draws the header,
 * plates, grid and panel once, then repeats Frame until it reports something other than going on.
 * Frame polls the input, turns the pointer into a click-map region and passes it to Hover, Click
 * or Keys, which change the selected cell, the held job or codes_. The edits stay in rows_ and
 * codes_ until Confirm turns them into register writes, so leaving the loop in another way stores
 * none of them.
 */
#include "game/screens/debug_week_editor.h"

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/debug_file_jump.h"
#include "game/screens/debug_lists.h"
#include "game/screens/debug_menu_rules.h"
#include "game/system/click_map.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"
#include "game/system/script_context.h"
#include "game/work/shift_grid_drawing.h"
#include "game/work/shift_screen_steps.h"

namespace {

constexpr int32_t kBaseX = 56, kBaseY = 208;
// The panel holds two rows of three plates: 3 * 246 = 738 wide and 2 * 96 = 192 high. A new plate
// size has to be carried into the panel size.
constexpr int32_t kPanelX = 31, kPanelY = 8, kPanelWidth = 738, kPanelHeight = 192;
constexpr int32_t kPlateWidth = 246, kPlateHeight = 96, kPanelColumns = 3;
constexpr int32_t kFaceWidth = 64, kFaceHeight = 80;
constexpr int32_t kBarWidth = 120, kBarHeight = 12;
constexpr int32_t kCellWidth = 40, kCellHeight = 20;
constexpr int32_t kCursorWidth = 64, kCursorHeight = 33;
// Half of a 40 by 20 cell, so the held picture is centred on the pointer: at (100, 50) its corner
// goes to (80, 40).
constexpr int32_t kHeldOffsetX = 20, kHeldOffsetY = 10;
constexpr uint32_t kConfirmWaitMs = 300;
constexpr int32_t kShortWeek = 829;
constexpr uint32_t kShortWeekFlag = 1123;

enum class Outcome { kGoing, kConfirmed, kQuit, kFailed };

class WeekEditor {
 public:
  WeekEditor(ScriptContext& context, Scene& scene, const DebugJump& jump)
      : context_(context), scene_(scene), input_(scene.inputRecord), jump_(jump),
        week_(DebugWeekOf(jump.date, jump.weekday)) {}
  // Releases the cursor clip on whichever way Run is left, since Hold may have set it.
  ~WeekEditor() { input_.ClipCursor(0); }

  int Run() {
    base_.SetPosition(float(kBaseX), float(kBaseY));
    held_.Show(0);
    panel_.SetPosition(float(kPanelX), float(kPanelY));
    cursor_.GetSurface().LoadImageRect(0, 0, kCursorWidth, kCursorHeight, "fr_bs018", 0, 0);
    DrawShiftHeader(Grid(), digitSheet_, week_.shiftWeek, week_.today);
    for (int32_t line = 0; line < 4; ++line) {
      rows_[line] = line + 1;
      DrawShiftPlate(Grid(), plateSheet_, line, line + 2);
    }
    int32_t hired[2] = {};
    if (!AskDebugHires(context_, scene_, jump_.date, hired)) return 0;
    for (int32_t n = 0; n < 2; ++n) {
      // An answer is already a plate number, so 7 gives row 6 and plate 7. An answer of 0 leaves
      // the row at -1 and the line without a name plate, and DrawPanel skips that line.
      rows_[4 + n] = hired[n] ? hired[n] - 1 : -1;
      if (hired[n]) DrawShiftPlate(Grid(), plateSheet_, 4 + n, hired[n]);
    }
    FillGrid();
    DrawPanel();
    // The auto button is drawn as unavailable, and Hover leaves it out so that it keeps this look.
    for (int32_t region = kShiftFirstJobRegion; region <= kShiftOkRegion; ++region) {
      DrawShiftButton(Grid(), jobSheet_, buttonSheet_, region,
                      region == kShiftAutoRegion ? kShiftButtonUnavailable : kShiftButtonNormal);
    }
    Select(DebugFirstSelection(week_));
    input_.Reset();
    Outcome outcome = Outcome::kGoing;
    while (outcome == Outcome::kGoing) outcome = Frame();
    input_.ClipCursor(0);
    if (outcome != Outcome::kConfirmed) return 0;
    int32_t late[2] = {};
    // A date of 0 means no later hire question. The answers in late are not read here; only the
    // return value counts.
    const int32_t lateDate = DebugLateHireDate(jump_.date);
    if (lateDate && !AskDebugHires(context_, scene_, lateDate, late)) return 0;
    return 1;
  }

 private:
  _FILESURFACE& Grid() { return base_.GetSurface(); }

  bool Fixed(int32_t region) const { return DebugCellFixed(week_, region); }

  void DrawCell(ShiftCell cell, ShiftSheetCell look) {
    const ShiftPoint at = ShiftCellAt(cell);
    Grid().Blit(at.x, at.y, kCellWidth, kCellHeight, &jobSheet_, look.x, look.y);
  }

  // Days before today are left alone and keep code 0. From today on, a fixed cell gets only its
  // opening picture and also keeps code 0, while the others get a random job in codes_ and on the
  // grid.
  void FillGrid() {
    for (int32_t block = 0; block < kDebugGridBlocks; ++block) {
      for (int32_t d = week_.today; d < kWeekDays; ++d) {
        const ShiftCell cell{block, d};
        if (Fixed(ShiftCellRegion(cell))) {
          DrawCell(cell, ShiftOpeningCell(cell, week_.shiftWeek, false, kJobUnassigned));
          continue;
        }
        uint32_t random = 0;
        Framework().timer->GetRandom(&random);
        codes_[block][d] = DebugRandomJob(random);
        DrawCell(cell, ShiftJobCell(codes_[block][d]));
      }
    }
  }

  void DrawPanel() {
    _FILESURFACE& panel = panel_.GetSurface();
    for (int32_t line = 0; line < kDebugGridBlocks; ++line) {
      panel.LoadImageRect(kPlateWidth * (line % kPanelColumns), kPlateHeight * (line / kPanelColumns), kPlateWidth,
                          kPlateHeight, "fr_bs014", 0, 0);
    }
    for (int32_t line = 0; line < kDebugGridBlocks; ++line) {
      const int32_t row = rows_[line];
      if (row < 0) continue;
      const DebugPoint face = DebugPanelFace(line);
      // The faces are stacked in the sheet by row, 80 pixels each, so row 2 starts at y 160.
      panel.LoadImageRect(face.x, face.y, kFaceWidth, kFaceHeight, "fr_da002", 0, kFaceHeight * row);
      for (int32_t k = 0; k < kStaffParams; ++k) {
        int32_t value = 0;
        context_.GetInt(kScriptRegister, ShiftRegisters::StaffParam(row, k), &value);
        const int32_t bar = DebugBarRow(value);
        // A negative bar row means this value has no bar to draw.
        if (bar < 0) continue;
        const DebugPoint at = DebugPanelBar(line, k);
        panel.LoadImageRect(at.x, at.y, kBarWidth, kBarHeight, "fr_bs015", 0, bar);
      }
    }
  }

  // Does not test the region itself. Click and Frame rule out fixed cells first, the other callers
  // take the region from the debug rules, and SetCell tests once more before it writes.
  void Select(int32_t region) {
    selected_ = region;
    const ShiftPoint at = ShiftCursorAt(region);
    cursor_.SetPosition(float(at.x), float(at.y));
  }

  // Cell `region` takes `code` when it is not fixed.
  void SetCell(int32_t region, int32_t code) {
    if (Fixed(region)) return;
    const ShiftCell cell = ShiftRegionCell(region);
    // Confirm reads codes_ and not the surface, so the code and the picture have to change
    // together.
    codes_[cell.block][cell.day] = code;
    DrawCell(cell, ShiftJobCell(code));
  }

  void DrawHeld() {
    const ShiftSheetCell look = ShiftJobCell(heldCode_);
    held_.GetSurface().Blit(0, 0, kCellWidth, kCellHeight, &jobSheet_, look.x, look.y);
  }

  // A held job has three parts: the code, the visible layer and the cursor clip. Drop undoes all
  // three.
  void Hold(int32_t code) {
    heldCode_ = code;
    DrawHeld();
    held_.Show(1);
    input_.ClipCursor(1);
  }

  void Drop() {
    heldCode_ = 0;
    held_.Show(0);
    input_.ClipCursor(0);
  }

  void Hover(int32_t region) {
    if (region == hovered_) return;
    if (hovered_ != kShiftAutoRegion) DrawShiftButton(Grid(), jobSheet_, buttonSheet_, hovered_, kShiftButtonNormal);
    if (region != kShiftAutoRegion) DrawShiftButton(Grid(), jobSheet_, buttonSheet_, region, kShiftButtonHover);
    hovered_ = region;
  }

  static bool JobButton(int32_t region) { return region >= kShiftFirstJobRegion && region <= kShiftLastJobRegion; }
  static bool Cell(int32_t region) { return region >= 1 && region <= kShiftCellRegions; }

  // A job button fills the selected cell and moves the selection on, so repeated clicks fill one
  // cell after another. A held job is painted onto a free cell and stays held for the next one. OK
  // does nothing while a job is held.
  Outcome Click(int32_t region) {
    if (JobButton(region)) {
      // The first job button gives code 1, which leaves 0 free to mean that nothing is held.
      SetCell(selected_, region - kShiftFirstJobRegion + 1);
      Select(DebugNextSelection(week_, selected_));
    } else if (Cell(region) && !Fixed(region)) {
      if (heldCode_) SetCell(region, heldCode_);
      Select(region);
    } else if (region == kShiftOkRegion && !heldCode_) {
      return Confirm();
    }
    return Outcome::kGoing;
  }

  void MoveMouse(DebugPoint at) { input_.SetPosition(at.x, at.y); }

  // Tab and the arrows over the buttons move the mouse pointer, and the next Frame reads its place
  // as the new region. Elsewhere the arrows move the selection and leave the pointer where it is.
  void Keys(int32_t region) {
    const bool onButtons = region >= kShiftFirstJobRegion && region <= kShiftOkRegion;
    if (input_.WasReleased(kInputTab)) {
      MoveMouse(onButtons ? DebugCellMousePoint(selected_) : DebugButtonMousePoint(kShiftFirstJobRegion));
      return;
    }
    int32_t dayStep = 0, blockStep = 0;
    if (input_.WasReleased(kInputLeft)) dayStep = -1;
    if (input_.WasReleased(kInputRight)) dayStep = 1;
    if (input_.WasReleased(kInputUp)) blockStep = -1;
    if (input_.WasReleased(kInputDown)) blockStep = 1;
    if (!dayStep && !blockStep) return;
    if (onButtons) {
      // The buttons form a single sequence, so both axes are added: Right or Down gives 1, Left or
      // Up gives -1, and Left with Down gives 0.
      MoveMouse(DebugButtonMousePoint(DebugButtonStep(region, dayStep + blockStep)));
    } else {
      Select(DebugArrowSelection(week_, selected_, dayStep, blockStep));
    }
  }

  Outcome Confirm() {
    DrawShiftButton(Grid(), jobSheet_, buttonSheet_, kShiftOkRegion, kShiftButtonPressed);
    // The pressed look needs a pumped frame to be seen during the wait. A failed pump leaves
    // before the first register write.
    if (!PumpFrame(0)) return Outcome::kFailed;
    Framework().timer->Sleep(kConfirmWaitMs);
    DebugRegisterWrite writes[kDebugMaxPlanWrites] = {};
    const int32_t n = DebugPlanWrites(jump_.weekday, rows_, codes_, writes);
    for (int32_t i = 0; i < n; ++i) context_.SetInt(kScriptRegister, writes[i].index, writes[i].value);
    if (week_.firstDay == kShortWeek) context_.SetInt(kScriptFlag, kShortWeekFlag, 1);
    return Outcome::kConfirmed;
  }

  Outcome Frame() {
    input_.Poll();
    if (DebugQuitConfirmed(scene_, context_, input_)) return Outcome::kQuit;
    int x = 0, y = 0;
    input_.GetPosition(&x, &y);
    const int32_t region = clickMap_.RegionAt(uint32_t(x), uint32_t(y));
    Hover(JobButton(region) || region == kShiftOkRegion ? region : 0);
    const bool down = input_.IsDown(kInputLeftButton) != 0;
    // Only the moment of pressing picks up a job; sliding onto a button with the mouse already
    // down does not.
    if (down && !wasDown_ && !heldCode_ && JobButton(region)) Hold(region - kShiftFirstJobRegion + 1);
    wasDown_ = down;
    if (heldCode_) {
      held_.SetPosition(float(x - kHeldOffsetX), float(y - kHeldOffsetY));
      const int32_t step = input_.IsWheel(kInputWheelUp) ? 1 : input_.IsWheel(kInputWheelDown) ? -1 : 0;
      if (step) {
        heldCode_ = DebugWheelJob(heldCode_, step);
        DrawHeld();
      }
      if (Cell(region) && !Fixed(region)) Select(region);
    }
    const bool released = input_.WasReleased(kInputLeftButton) != 0;
    // A plain click on a job button passes through both states: the press holds its job, the
    // release inside the button area drops it, and Click then gives that button's job to the
    // selected cell. A release outside the area skips the drop, so a cell there is painted and the
    // job stays held.
    if (heldCode_ && ((released && DebugInButtonArea(x, y)) || input_.WasReleased(kInputEsc) ||
                       input_.WasReleased(kInputRightButton))) {
      Drop();
    }
    // Enter acts like a click at the pointer. Keys is left out in such a frame and while a job is
    // held.
    if (released || input_.WasReleased(kInputEnter)) {
      const Outcome outcome = Click(region);
      if (outcome != Outcome::kGoing) return outcome;
    } else if (!heldCode_) {
      Keys(region);
    }
    return PumpFrame(0) ? Outcome::kGoing : Outcome::kFailed;
  }

  ScriptContext& context_;
  Scene& scene_;
  _INPUTSTATE& input_;
  const DebugJump& jump_;
  const DebugWeek week_;
  // The staff row of each grid line, or -1 for a line with nobody in it.
  int32_t rows_[kDebugGridBlocks] = {};
  int32_t codes_[kDebugGridBlocks][kWeekDays] = {};
  int32_t selected_ = 1;
  int32_t hovered_ = 0;
  int32_t heldCode_ = 0;
  bool wasDown_ = false;

  _FILELAYER base_{"fr_bs001", 400100, "FRM_SHIFTBASE1"};
  _FILELAYER held_{kCellWidth, kCellHeight, 450020, "FRM_MOUSEPARTS"};
  _FILELAYER panel_{kPanelWidth, kPanelHeight, 16700050, "DEBUG_PARAMBASE"};
  _FILELAYER cursor_{kCursorWidth, kCursorHeight, 400400, "FRM_SELECTCUR"};
  _FILESURFACE jobSheet_{"fr_bs006"};
  _FILESURFACE buttonSheet_{"fr_bs012"};
  _FILESURFACE digitSheet_{"fr_bs003"};
  _FILESURFACE plateSheet_{"fr_bs005"};
  _CLICKMAP clickMap_{"shft_clm", 0, 0};
};

}  // namespace

int RunDebugWeekEditor(ScriptContext& context, Scene& scene, const DebugJump& jump) {
  return WeekEditor(context, scene, jump).Run();
}
