/*
 * Runs the modal choice of two support stations, one for the morning and one for the afternoon.
 * Run reads the staff, builds the layers, slides them in and repeats Frame until the player
 * confirms or leaves. Frame turns the mouse position into a hovered row, a hovered station and a
 * click, and Choose is the one place that changes the choices. morning_ and afternoon_ drive the
 * counts, the hearts and the OK button, so these are redrawn together after a choice. Registers
 * are written only after the confirmation.
 */
#include "game/work/support_select_screen.h"

#include <algorithm>
#include <string>

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/audio_channels.h"
#include "game/system/click_map.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"
#include "game/work/shift_result_steps.h"
#include "game/work/shift_screen_steps.h"
#include "game/work/staff_names.h"
#include "game/work/support_select_steps.h"

namespace {

constexpr int32_t kPanelWidth = 220, kPanelHeight = 168;
constexpr int32_t kPanelX = 70, kPanelTopY = 40, kPanelBottomY = 208;
constexpr int32_t kHeartSize = 64, kHeartX = -31, kHeartY = -13, kHeartFrames = 4;
constexpr int32_t kChipX = -8, kChipY = -14, kChipWidth = 143, kChipHeight = 165, kChipFrames = 12;
constexpr int32_t kPlateX = 37, kPlateY = 137, kPlateWidth = 54, kPlateHeight = 22;
constexpr int32_t kJobX = 136, kJobY = 30, kCellWidth = 40, kCellHeight = 20;
constexpr int32_t kDigitX = 197, kHundredX = 185, kDigitWidth = 12, kDigitHeight = 16;
constexpr int32_t kParamY[kStaffParams] = {84, 112, 140};
constexpr int32_t kNoPlateFromDate = 829;
constexpr uint32_t kOffTint = 0x808080, kDimmed = 0xC0C0C0, kWhite = 0xFFFFFF;
constexpr int32_t kRowX = 106, kMorningRowY = 420, kAfternoonRowY = 452;
constexpr int32_t kRowLeft = 106, kRowRight = 650, kMorningTop = 420, kMorningBottom = 452, kAfternoonBottom = 484;
// The pivot is the middle of a 544 x 32 row: 650 - 106 = 544 wide, 452 - 420 = 32 high.
constexpr float kRowPivotX = 272, kRowPivotY = 16;
constexpr int32_t kIconX = 136, kIconY = 12, kStationStride = 68;
// These are x offsets into the icon sheet, one 40-pixel cell per state; the rows below give the y
// offset of each station.
constexpr int32_t kIconNormal = 80, kIconHover = 0, kIconChosen = 40;
// Indexed by choice - 1. The sheet row at y 60 is passed over between choices 3 and 4, just as
// StationCode passes over code 4.
constexpr int32_t kIconRows[kSupportStations] = {0, 20, 40, 80, 100};
// Must agree with RegionStation, which refuses the same station on the same date; otherwise the
// icon and the click would contradict each other.
constexpr int32_t kLockedIconX = 120, kLockedIconY = 100, kLockedDate = 801, kLockedChoice = 5;
constexpr int32_t kCountX = 176, kCountY = 12, kCountWidth = 368, kCountHeight = 20;
constexpr int32_t kCountDigitWidth = 32, kCountDigitHeight = 16;
constexpr int32_t kOkX = 666, kOkY = 422, kOkFaceX = 13, kOkFaceY = 20, kOkWidth = 54, kOkHeight = 22;
constexpr int32_t kOkDisabled = 108, kOkNormal = 0, kOkHover = 54, kOkPressed = 162;
constexpr int32_t kHelpX = 76, kHelpY = 508, kHelpWidth = 648, kHelpHeight = 84;
constexpr int32_t kHelpTextWidth = 610, kHelpTextHeight = 70, kHelpFontSize = 22;
constexpr uint32_t kTextShadow = 0x404040, kPlainText = 1;
// Alpha steps of 11 reach 255 at frame 24 (264, clamped) and veil steps of 3 reach 64 at frame 22
// (66, clamped), so both finish within the 25 frames.
constexpr int32_t kOpeningFrames = 25, kSlide = 24, kFadeStep = 11, kVeilStep = 3, kVeilMax = 64;
constexpr int32_t kVeilOrderIndex = 1;  // the temp layer's order 200001
constexpr int32_t kScaleFrames = 10, kSmallScale = 90, kFullScale = 100;
constexpr uint32_t kFigureTickMs = 100, kHeartTickMs = 150, kConfirmWaitMs = 150;
constexpr const char* kConfirmText = "サポートする職種を決定します。\nよろしいですか？";
constexpr const char* kPromptText = "サポートする職種を選択して下さい";
constexpr const char* kRowTexts[2] = {"午前に入るサポートの職種を選択します", "午後に入るサポートの職種を選択します"};

const char* const kPanelNames[kSupportPanels] = {"FRM_SHIFTSTA1", "FRM_SHIFTSTA2", "FRM_SHIFTSTA3",
                                                 "FRM_SHIFTSTA4", "FRM_SHIFTSTA5", "FRM_SHIFTSTA6"};
const char* const kOverlayNames[kSupportPanels] = {"FRM_SHIFTSTACO1", "FRM_SHIFTSTACO2", "FRM_SHIFTSTACO3",
                                                   "FRM_SHIFTSTACO4", "FRM_SHIFTSTACO5", "FRM_SHIFTSTACO6"};
const char* const kHeartNames[kSupportPanels] = {"FRM_SHIFTHEART1", "FRM_SHIFTHEART2", "FRM_SHIFTHEART3",
                                                 "FRM_SHIFTHEART4", "FRM_SHIFTHEART5", "FRM_SHIFTHEART6"};

// One staff panel. The overlay, the heart and the chip figure become children of base; the first
// two are owned here, while the chip layer is a part of the scene's chipPanel. The chips surface
// holds the loaded sheet from which single frames are copied.
struct Panel {
  explicit Panel(int32_t i)
      : base(kPanelWidth, kPanelHeight, 410001 + i, kPanelNames[i]),
        overlay(kPanelWidth, kPanelHeight, 420001 + i, kOverlayNames[i]),
        heart(kHeartSize, kHeartSize, 1005001 + i, kHeartNames[i]) {}
  _FILELAYER base;
  _FILELAYER overlay;
  _FILELAYER heart;
  _FILESURFACE chips;
  // A 1-based staff id, 0 for an empty panel; the tables and registers take the row, id - 1.
  int32_t id = 0;
  int32_t job = 0;
  bool figure = false;  // its chip figure is shown
  bool heartOn = false;
  // Set while the hovered station is where this staff member works; a heart also keeps the figure
  // moving.
  bool animate = false;
  int32_t chipFrame = 0;
  int32_t heartFrame = 0;
  int32_t scale = kFullScale;
};

class SupportSelectScreen {
 public:
  SupportSelectScreen(ScriptContext& context, Scene& scene);
  int Run();

 private:
  // Quit and Failed both end Run with 0; only Chosen stores anything.
  enum class Outcome { Going, Chosen, Quit, Failed };

  void ReadStaff();
  void DrawPanel(int32_t i);
  void DrawIcon(int32_t half, int32_t choice, int32_t sheetX);
  void DrawCounts();
  void DrawOk(int32_t face);
  void SetHelp(const std::string& text);
  void UpdateHelp(int32_t x, int32_t y);
  void Place(int32_t offset, int32_t alpha);
  bool Opening();
  bool Closing();
  void HoverRow(int32_t row);
  void StepScales();
  void HoverStation(int32_t region);
  void Choose(const StationRegion& station);
  void UpdateHearts();
  Outcome Frame();
  bool AnimateSupportStations();
  int32_t Choice(int32_t half) const { return half == 0 ? morning_ : afternoon_; }
  bool BothChosen() const { return morning_ != 0 && afternoon_ != 0; }

  ScriptContext& context_;
  Scene& scene_;
  ContextWorkVariables vars_;
  // Filled by ReadStaff, used by DrawPanel for the parameters and by Run to store the chosen
  // codes.
  ShiftRecord record_{};
  int32_t date_ = 0;
  int32_t morning_ = 0, afternoon_ = 0;
  int32_t hoveredRow_ = -1;
  // Holds station regions only: 0 stands for no station, and also for the OK button and a refused
  // region.
  int32_t hoveredRegion_ = 0;
  int32_t rowScale_[2] = {kFullScale, kFullScale};
  int32_t scaleFramesLeft_ = 0;
  uint32_t lastFigure_ = 0, lastHeart_ = 0;
  // The sheet offset last drawn. -1 matches no face, so it forces the next DrawOk to draw.
  int32_t okFace_ = -1;
  // The text last drawn, kept so that an unchanged text is not rendered again each frame.
  std::string help_;

  // Every element needs its own index, from which its layers take their orders and names.
  Panel panels_[kSupportPanels] = {Panel(0), Panel(1), Panel(2), Panel(3), Panel(4), Panel(5)};
  _SURFACELAYER helpBase_{kHelpWidth, kHelpHeight, 450011, "FRM_SPHELPBASE"};
  _FILELAYER helpColour_{"fr_sp006", 450012, "FRM_SPHELPCOLOR"};
  _FILELAYER helpFrame_{"fr_sp005", 450013, "FRM_SPHELPFRAME"};
  _TEXTLAYER helpText_{kHelpTextWidth, kHelpTextHeight, 450014, "FRM_SPHELPTEXT"};
  _FILELAYER rows_[2] = {{"fr_sp001", 450002, "FRM_SPRTBEFORE"}, {"fr_sp002", 450003, "FRM_SPRTAFTER"}};
  _FILELAYER counts_[2] = {{kCountWidth, kCountHeight, 450005, "FRM_SPBEFORENUM"},
                           {kCountWidth, kCountHeight, 450006, "FRM_SPAFTERNUM"}};
  _FILELAYER ok_{"fr_sp004", 450004, "FRM_SUPPORTOK"};
  _FILESURFACE iconSheet_{"fr_bs006"};
  _FILESURFACE digitSheet_{"fr_bs003"};
  _FILESURFACE plateSheet_{"fr_bs005"};
  _FILESURFACE countSheet_{"fr_sp020"};
  _FILESURFACE buttonSheet_{"fr_bs012"};
  _FILESURFACE heartSheet_{"fr_sp016"};
  _FILESURFACE overlaySheet_{"fr_sp022"};
  // Positioned at the morning row's corner, because Frame asks for regions with the same
  // coordinates it uses for the rows.
  _CLICKMAP clickMap_{"sppt_clm", uint32_t(kRowX), uint32_t(kMorningRowY)};
};

// Three columns by two lines. Panel 4 is in column 1 of the lower line: x = 70 + 220 = 290, y =
// 208.
ShiftPoint PanelPlace(int32_t i) {
  return {kPanelX + kPanelWidth * (i % 3), i < 3 ? kPanelTopY : kPanelBottomY};
}

SupportSelectScreen::SupportSelectScreen(ScriptContext& context, Scene& scene)
    : context_(context), scene_(scene), vars_(context) {}

// The date has to be in record_ before the panels are assigned, since it decides which part-time
// staff fill the last two.
void SupportSelectScreen::ReadStaff() {
  InitShiftRecord(vars_, &record_);
  ReadStaffParams(vars_, &record_);
  StatusSnapshot snapshot;
  ReadStatusSnapshot(vars_, &snapshot);
  date_ = record_.date;
  const SupportPanelStaff staff = SupportPanelIds(date_, snapshot);
  for (int32_t i = 0; i < kSupportPanels; ++i) {
    Panel& panel = panels_[i];
    panel.id = staff.id[i];
    // Preset because the register of an empty panel is not read; job 0 then keeps it out of the
    // counts and hearts.
    panel.job = 0;
    // An empty part-time panel reads nothing.
    if (panel.id != 0) vars_.GetRegister(ShiftRegisters::TodayJob(panel.id - 1), &panel.job);
  }
}

void SupportSelectScreen::DrawPanel(int32_t i) {
  Panel& panel = panels_[i];
  _FILESURFACE& plate = panels_[0].base.GetSurface();
  _FILESURFACE& surface = panel.base.GetSurface();
  if (i > 0) surface.Blit(0, 0, kPanelWidth, kPanelHeight, &plate, 0, 0);
  panel.base.AddChild(&panel.overlay);
  panel.base.AddChild(&panel.heart);
  panel.overlay.Show(0);
  panel.heart.SetPosition(float(kHeartX), float(kHeartY));
  panel.heart.Show(0);
  // Parts are numbered from 1. A part may be null, in which case the panel simply gets no figure.
  _FILELAYER* chip = scene_.chipPanel.Part(i + 1);
  if (chip) {
    panel.base.AddChild(chip);
    chip->SetPosition(float(kChipX), float(kChipY));
    chip->Show(0);
  }
  if (panel.id == 0) return;
  const int32_t row = panel.id - 1;
  // Row 1 is id 2, which SupportPanelIds puts on the first panel. The same condition decides about
  // the figure further down.
  const bool plateShown = !(row == 1 && date_ >= kNoPlateFromDate);
  if (plateShown) surface.Blit(kPlateX, kPlateY, kPlateWidth, kPlateHeight, &plateSheet_, 0, kPlateHeight * row);
  const ShiftSheetCell job = ShiftJobCell(panel.job);
  surface.Blit(kJobX, kJobY, kCellWidth, kCellHeight, &iconSheet_, job.x, job.y);
  for (int32_t k = 0; k < kStaffParams; ++k) {
    const ParamDigits digits = SupportParamDigits(record_.Param(row, k));
    // The sheet holds one 12-pixel cell per digit: a value of 70 gives tens 7 and reads from x 84.
    surface.Blit(kDigitX, kParamY[k], kDigitWidth, kDigitHeight, &digitSheet_, kDigitWidth * digits.tens, 0);
    if (digits.hundred) surface.Blit(kHundredX, kParamY[k], kDigitWidth, kDigitHeight, &digitSheet_, kDigitWidth, 0);
  }
  // HoverRow leaves the colour of day-off panels alone, so this tint stays for the whole screen.
  if (panel.job == kJobDayOff) panel.base.SetColour(kOffTint);
  // Row 1 has left the store from date 829: no figure.
  panel.figure = chip && plateShown;
  if (panel.figure) {
    // ChipSheetName fills exactly these 8 bytes, terminator included.
    char name[8] = {};
    ChipSheetName(row, date_, name);
    panel.chips.Load(name);
    chip->GetSurface().Blit(0, 0, kChipWidth, kChipHeight, &panel.chips, 0, 0);
    chip->Show(1);
  }
}

// Draws one station icon into its row; sheetX selects the state. Choice 4 lands at x = 136 + 68 *
// 3 = 340 and reads sheet y 80. The afternoon's choice 5 on date 801 ignores sheetX and gets the
// locked icon whatever state is asked for.
void SupportSelectScreen::DrawIcon(int32_t half, int32_t choice, int32_t sheetX) {
  _FILESURFACE& row = rows_[half].GetSurface();
  const int32_t x = kIconX + kStationStride * (choice - 1);
  if (half == 1 && choice == kLockedChoice && date_ == kLockedDate) {
    row.Blit(x, kIconY, kCellWidth, kCellHeight, &iconSheet_, kLockedIconX, kLockedIconY);
    return;
  }
  row.Blit(x, kIconY, kCellWidth, kCellHeight, &iconSheet_, sheetX, kIconRows[choice - 1]);
}

// Rebuilds both count strips from the panels and the current choices, so it must run after a
// choice is stored. The player is included in the numbers through CountStations.
void SupportSelectScreen::DrawCounts() {
  int32_t jobs[kSupportPanels] = {};
  SupportPanelStaff staff{};
  for (int32_t i = 0; i < kSupportPanels; ++i) {
    jobs[i] = panels_[i].job;
    staff.id[i] = panels_[i].id;
  }
  const StationCounts counts = CountStations(staff, jobs, morning_, afternoon_);
  for (int32_t half = 0; half < 2; ++half) {
    _FILESURFACE& surface = counts_[half].GetSurface();
    // The strip is made transparent first so that the new digits do not mix with the previous
    // ones.
    surface.SetAlphaAll(0);
    for (int32_t s = 1; s <= kSupportStations; ++s) {
      // Each station has room for one digit cell, hence the limit of 9. The chosen station takes
      // its digit from the second line of the sheet.
      const int32_t n = std::clamp(counts.count[half][s - 1], 0, 9);
      surface.Blit(kStationStride * (s - 1), 0, kCountDigitWidth, kCountDigitHeight, &countSheet_,
                   kCountDigitWidth * n, Choice(half) == s ? kCountDigitHeight : 0);
    }
  }
}

// Callers ask for the face they want, but until both halves are chosen the disabled one replaces
// it, so hovering cannot light the button early. Drawing is skipped when the face is unchanged.
void SupportSelectScreen::DrawOk(int32_t face) {
  if (!BothChosen()) face = kOkDisabled;
  if (face == okFace_) return;
  okFace_ = face;
  ok_.GetSurface().Blit(kOkFaceX, kOkFaceY, kOkWidth, kOkHeight, &buttonSheet_, face, 0);
}

void SupportSelectScreen::SetHelp(const std::string& text) {
  if (text == help_) return;
  help_ = text;
  helpText_.GetSurface().DrawText(text.c_str(), kPlainText, kWhite, nullptr);
}

// Picks the help text by priority: a staffed panel under the mouse, then the hovered row, then the
// prompt while nothing is chosen, then the choices so far. An empty panel is passed over and falls
// through to the later cases.
void SupportSelectScreen::UpdateHelp(int32_t x, int32_t y) {
  for (int32_t i = 0; i < kSupportPanels; ++i) {
    const Panel& panel = panels_[i];
    const ShiftPoint at = PanelPlace(i);
    // The right and bottom edges are excluded so that touching panels never share a pixel: x 290
    // belongs to column 1, not column 0.
    if (panel.id == 0 || x < at.x || x >= at.x + kPanelWidth || y < at.y || y >= at.y + kPanelHeight) continue;
    const int32_t row = panel.id - 1;
    SetHelp(std::string(StaffFullName(row)) + "\n" + DayPartText(StaffDayPart(row)) + TodayJobText(panel.job));
    return;
  }
  if (hoveredRow_ >= 0) {
    SetHelp(kRowTexts[hoveredRow_]);
  } else if (morning_ == 0 && afternoon_ == 0) {
    SetHelp(kPromptText);
  } else {
    // StationName gives a bare line break for choice 0, so the afternoon part starts on its own
    // line even when only that half is chosen.
    SetHelp(std::string("午前：") + StationName(morning_) + "午後：" + StationName(afternoon_));
  }
}

// Positions everything for one slide frame. Side columns move outward and the middle one only up
// or down: at offset 24 panel 0 sits at (46, 16) and panel 1 at (290, 16). The OK button and the
// help window fade without moving.
void SupportSelectScreen::Place(int32_t offset, int32_t alpha) {
  for (int32_t i = 0; i < kSupportPanels; ++i) {
    const ShiftPoint at = PanelPlace(i);
    const int32_t column = i % 3;
    const int32_t dx = column == 1 ? 0 : column == 0 ? -offset : offset;
    const int32_t dy = i < 3 ? -offset : offset;
    panels_[i].base.SetPosition(float(at.x + dx), float(at.y + dy));
    panels_[i].base.SetAlpha(alpha);
  }
  rows_[0].SetPosition(float(kRowX), float(kMorningRowY - offset));
  rows_[1].SetPosition(float(kRowX), float(kAfternoonRowY + offset));
  for (_FILELAYER& row : rows_) row.SetAlpha(alpha);
  ok_.SetAlpha(alpha);
  helpBase_.SetAlpha(alpha);
}

// Slides in from offset 24 to 0: frame 1 has alpha 11, frame 25 alpha 255, with the veil rising to
// 64 meanwhile. False means a frame failed.
bool SupportSelectScreen::Opening() {
  scene_.tempLayer.SetOrder(kVeilOrderIndex);
  scene_.tempLayer.Load(0, nullptr);
  for (int32_t n = 1; n <= kOpeningFrames; ++n) {
    Place(kOpeningFrames - n, std::min(kFadeStep * n, 255));
    scene_.tempLayer.Show(std::min(kVeilStep * n, kVeilMax));
    if (!PumpFrame(0)) return false;
  }
  return true;
}

// Plays the slide backwards, from offset 0 with alpha 244 to offset 24 with alpha 0, then hands
// the shared layers back to the scene.
bool SupportSelectScreen::Closing() {
  for (int32_t n = 1; n <= kOpeningFrames; ++n) {
    Place(n - 1, std::max(255 - kFadeStep * n, 0));
    scene_.tempLayer.Show(std::max(kVeilMax - kVeilStep * n, 0));
    if (!PumpFrame(0)) return false;
  }
  scene_.tempLayer.Reset();
  for (int32_t i = 0; i < kSupportPanels; ++i) {
    _FILELAYER* chip = scene_.chipPanel.Part(i + 1);
    if (!chip) continue;
    // The chip layers are parts of the scene's chipPanel, so they are detached, moved to the
    // origin and hidden before this screen's panels go away.
    panels_[i].base.RemoveChild(chip);
    chip->SetPosition(0, 0);
    chip->Show(0);
  }
  // Undoes the hiding done at the start of Run.
  Records().buttons->windowShown = 1;
  scene_.messageWindow.Show(1);
  scene_.infoWindow.Show(1);
  return true;
}

// Works only when the row changes; -1 means no row and restores the normal colours. Rows and
// panels that do not belong to the hovered half are dimmed, and the scaling starts anew.
void SupportSelectScreen::HoverRow(int32_t row) {
  if (row == hoveredRow_) return;
  hoveredRow_ = row;
  scaleFramesLeft_ = kScaleFrames;
  for (int32_t half = 0; half < 2; ++half) rows_[half].SetColour(row < 0 || row == half ? kWhite : kDimmed);
  for (Panel& panel : panels_) {
    const bool works = row >= 0 && PanelWorksIn(panel.id, panel.job, SupportHalf(row));
    if (works) {
      // The overlay sheet has one panel-wide column per half, so the afternoon picture starts at x
      // 220.
      panel.overlay.GetSurface().Blit(0, 0, kPanelWidth, kPanelHeight, &overlaySheet_, kPanelWidth * row, 0);
    }
    panel.overlay.Show(works);
    // Whole-day staff belong to both rows and are never dimmed or shrunk; StepScales makes the
    // same exception.
    if (panel.id == 0 || StaffDayPart(panel.id - 1) == DayPart::kWhole) continue;
    const bool inHalf = row < 0 || WorksIn(StaffDayPart(panel.id - 1), SupportHalf(row));
    if (panel.job != kJobDayOff) panel.base.SetColour(inHalf ? kWhite : kDimmed);
  }
}

// One step of the hover's 10-frame scaling toward 100 % for the hovered row
// and its staff and 90 % for the others (100 % for all with no row).
void SupportSelectScreen::StepScales() {
  if (scaleFramesLeft_ == 0) return;
  --scaleFramesLeft_;
  // Scales stay between 90 and 100, so ten steps of one point reach the target even if the hover
  // changes midway: from 96 back to 100 takes four steps, and the rest do nothing.
  auto toward = [](int32_t now, int32_t target) { return now < target ? now + 1 : now > target ? now - 1 : now; };
  for (int32_t half = 0; half < 2; ++half) {
    const int32_t target = hoveredRow_ < 0 || hoveredRow_ == half ? kFullScale : kSmallScale;
    rowScale_[half] = toward(rowScale_[half], target);
    const float s = float(rowScale_[half]);
    rows_[half].SetScale(kRowPivotX, kRowPivotY, s, s);
  }
  for (Panel& panel : panels_) {
    if (panel.id == 0 || StaffDayPart(panel.id - 1) == DayPart::kWhole) continue;
    const bool inHalf = hoveredRow_ < 0 || WorksIn(StaffDayPart(panel.id - 1), SupportHalf(hoveredRow_));
    panel.scale = toward(panel.scale, inHalf ? kFullScale : kSmallScale);
    const float s = float(panel.scale);
    panel.base.SetScale(kPanelWidth / 2.0f, kPanelHeight / 2.0f, s, s);
  }
}

// Moves the icon highlight and picks the figures to animate. Regions that are no station, the OK
// button included, count as 0, so leaving a station always restores its icon.
void SupportSelectScreen::HoverStation(int32_t region) {
  StationRegion station{};
  if (!RegionStation(region, date_, &station)) region = 0;
  if (region == hoveredRegion_) return;
  StationRegion old{};
  // A chosen icon keeps its chosen look when the mouse enters or leaves it.
  if (RegionStation(hoveredRegion_, date_, &old) && Choice(int32_t(old.half)) != old.choice) {
    DrawIcon(int32_t(old.half), old.choice, kIconNormal);
  }
  hoveredRegion_ = region;
  for (Panel& panel : panels_) panel.animate = false;
  if (region == 0) return;
  const int32_t half = int32_t(station.half);
  if (Choice(half) != station.choice) DrawIcon(half, station.choice, kIconHover);
  for (Panel& panel : panels_) {
    // Choices 4 and 5 animate nobody, because PanelWorksIn accepts only jobs 1-3.
    panel.animate = PanelWorksIn(panel.id, panel.job, station.half) && panel.job == station.choice;
  }
}

// Copies the current frame before showing a heart, so that a newly lit one has its picture without
// waiting for the next tick.
void SupportSelectScreen::UpdateHearts() {
  for (Panel& panel : panels_) {
    panel.heartOn = PanelHeart(panel.id, panel.job, morning_, afternoon_);
    if (panel.heartOn) {
      panel.heart.GetSurface().Blit(0, 0, kHeartSize, kHeartSize, &heartSheet_, kHeartSize * panel.heartFrame, 0);
    }
    panel.heart.Show(panel.heartOn);
  }
}

// Stores a clicked station and refreshes all that depends on it. Clicking the current choice again
// does nothing, not even a sound, and a choice can be replaced but not cleared.
void SupportSelectScreen::Choose(const StationRegion& station) {
  const int32_t half = int32_t(station.half);
  int32_t& choice = half == 0 ? morning_ : afternoon_;
  if (choice == station.choice) return;
  if (choice != 0) DrawIcon(half, choice, kIconNormal);
  // Written through the reference before the redraws below, which read morning_ and afternoon_.
  choice = station.choice;
  DrawIcon(half, choice, kIconChosen);
  DrawCounts();
  UpdateHearts();
  okFace_ = -1;
  DrawOk(kOkNormal);
  // Forgetting the text makes UpdateHelp, later in the same frame, draw it again.
  help_.clear();
  PlayAfresh(scene_.sound.System(), "SYS_SE20.wav");
}

// Advances the figures and hearts on two separate timers, then pumps the frame; false means the
// pump returned 0.
bool SupportSelectScreen::AnimateSupportStations() {
  const uint32_t now = GameClockNow();
  // Taken before ResultTickDue receives lastHeart_ by address and can change it.
  const uint32_t heartElapsed = now - lastHeart_;
  if (ResultTickDue(now, &lastFigure_, kFigureTickMs)) {
    for (int32_t i = 0; i < kSupportPanels; ++i) {
      Panel& panel = panels_[i];
      // figure is set only where DrawPanel found a chip part, which is why the part is used below
      // without a null check. A figure that stops keeps its frame and resumes from there.
      if (!panel.figure || !(panel.animate || panel.heartOn)) continue;
      panel.chipFrame = (panel.chipFrame + 1) % kChipFrames;
      scene_.chipPanel.Part(i + 1)->GetSurface().Blit(0, 0, kChipWidth, kChipHeight, &panel.chips,
                                                      kChipWidth * panel.chipFrame, 0);
    }
  }
  if (ResultTickDue(now, &lastHeart_, kHeartTickMs)) {
    for (Panel& panel : panels_) {
      if (!panel.heartOn) continue;
      panel.heartFrame = int32_t((uint32_t(panel.heartFrame) + heartElapsed / kFigureTickMs) % kHeartFrames);
      panel.heart.GetSurface().Blit(0, 0, kHeartSize, kHeartSize, &heartSheet_, kHeartSize * panel.heartFrame, 0);
    }
  }
  return PumpFrame(0) != 0;
}

// One pass: quit check, hover, click, help text, animation. A declined quit lets the pass go on as
// usual.
SupportSelectScreen::Outcome SupportSelectScreen::Frame() {
  _INPUTSTATE& input = scene_.inputRecord;
  input.Poll();
  if (Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12)) {
    if (ConfirmQuit(scene_, context_)) return Outcome::Quit;
  }
  int x = 0, y = 0;
  input.GetPosition(&x, &y);
  int32_t row = -1;
  // Both ends are inclusive and the shared edge goes to the morning: y 452 is row 0, y 453 row 1.
  if (x >= kRowLeft && x <= kRowRight && y >= kMorningTop && y <= kAfternoonBottom) row = y <= kMorningBottom ? 0 : 1;
  HoverRow(row);
  StepScales();
  const int32_t region = clickMap_.RegionAt(uint32_t(x), uint32_t(y));
  HoverStation(region);
  const bool onOk = region == kSupportOkRegion;
  DrawOk(onOk ? kOkHover : kOkNormal);
  // Enter acts like a click at the current mouse position.
  const bool click = input.WasReleased(kInputLeftButton) || input.WasReleased(kInputEnter);
  StationRegion station{};
  if (click && RegionStation(region, date_, &station)) {
    Choose(station);
  } else if (click && onOk && BothChosen()) {
    DrawOk(kOkPressed);
    // Shows the pressed face before the sleep, during which no frame is pumped.
    if (!PumpFrame(0)) return Outcome::Failed;
    Framework().timer->Sleep(kConfirmWaitMs);
    if (ConfirmDialog(scene_, kConfirmText, context_, 0)) return Outcome::Chosen;
    // An unconfirmed dialog may also mean that the game is being left; otherwise the selection
    // continues.
    if (Records().state->mainState == kMainStateLeave) return Outcome::Quit;
    DrawOk(kOkHover);
  }
  UpdateHelp(x, y);
  return AnimateSupportStations() ? Outcome::Going : Outcome::Failed;
}

// Returns 1 after a confirmed choice whose closing slide completes, otherwise 0. ReadStaff comes
// first because the drawing depends on the staff and the date.
int SupportSelectScreen::Run() {
  ReadStaff();
  Records().buttons->windowShown = 0;
  scene_.messageWindow.Show(0);
  scene_.infoWindow.Show(0);
  scene_.messageWindow.DrawName("");
  scene_.messageWindow.DrawText(0, "", 0);
  scene_.sound.System().SetVolume(Records().config->effectsVolume);
  panels_[0].base.GetSurface().LoadInto("fr_sp014");
  for (int32_t i = 0; i < kSupportPanels; ++i) DrawPanel(i);
  helpBase_.AddChild(&helpColour_);
  helpBase_.AddChild(&helpFrame_);
  helpBase_.AddChild(&helpText_);
  helpBase_.SetPosition(float(kHelpX), float(kHelpY));
  helpColour_.SetPosition(3, 6);
  helpColour_.SetAlpha(Records().config->windowDensity);
  helpText_.SetPosition(22, 8);
  helpText_.GetSurface().SetFontSize(kHelpFontSize);
  helpText_.GetSurface().SetShadow(kTextShadow);
  for (int32_t half = 0; half < 2; ++half) {
    // As children of the rows, the counts follow their slide and hover scaling.
    rows_[half].AddChild(&counts_[half]);
    counts_[half].SetPosition(float(kCountX), float(kCountY));
    for (int32_t s = 1; s <= kSupportStations; ++s) DrawIcon(half, s, kIconNormal);
  }
  DrawCounts();
  ok_.SetPosition(float(kOkX), float(kOkY));
  // Draws the disabled face at this point, since nothing is chosen yet.
  DrawOk(kOkNormal);
  SetHelp(kPromptText);
  if (!Opening()) return 0;
  // Started after the opening slide so that its duration does not count toward the first ticks.
  lastFigure_ = lastHeart_ = GameClockNow();
  for (;;) {
    switch (Frame()) {
      case Outcome::Going:
        continue;
      case Outcome::Chosen: {
        // The registers take job codes, not choices: choice 4 is stored as 5. This happens before
        // the closing slide, so a failed frame there returns 0 with the codes already written.
        record_.morningSupport = StationCode(morning_);
        record_.afternoonSupport = StationCode(afternoon_);
        record_.wholeDaySupport = kSupportNone;
        WriteSupportJobs(vars_, &record_);
        return Closing() ? 1 : 0;
      }
      case Outcome::Quit:
      case Outcome::Failed:
        return 0;
    }
  }
}

}  // namespace

int RunSupportSelect(ScriptContext& context, Scene& scene) {
  SupportSelectScreen screen(context, scene);
  return screen.Run();
}
