/*
 * Draws and runs the modal list of saves, 15 rows to a page, and also saves or loads one slot
 * without it. SaveLoadScreen owns the layers, the art sheets and the page's summaries, while a
 * ListRun lives for one visit, turns input into an Outcome and tells the screen what to redraw.
 * ScanSaveSlots has to fill rows before DrawList and DrawMenu, which read them through page and
 * selected. Each step returns Stay to keep the loop going; a failed PumpFrame travels up as End or
 * 0 and leaves the layers as they are.
 */
#include "game/scenario/save_load_screen.h"

#include "game/scenario/effect_rules.h"
#include "game/scenario/game_phases.h"
#include "game/scenario/scenario_trace.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"

namespace {

constexpr uint32_t kTextColour = 0x6B2D04;
constexpr uint32_t kPlainText = 1;
constexpr int32_t kBarWidth = 285, kBarHeight = 42;
constexpr int32_t kDigitWidth = 12, kDigitHeight = 16;
constexpr int32_t kIconSize = 30, kHeroineSize = 96;
constexpr int32_t kTabWidth = 48, kTabHeight = 30;
constexpr int32_t kButtonWidth = 236, kButtonHeight = 30;
constexpr int32_t kFaceWidth = 64, kFaceHeight = 80;
constexpr int32_t kParamBarWidth = 120, kParamBarHeight = 12;
constexpr float kMenuX = 295, kMenuY = 94;
constexpr float kListX = 1, kListY = 12;
constexpr float kStatusX = 553, kStatusY = 12;
// The thousands mark of the menu art and the blank that hides it.
constexpr int32_t kMarkX = 179, kBlankX = 191, kMarkY = 149, kMarkSize = 5;
constexpr int32_t kTempOrder = 500001;
constexpr int32_t kTempAlpha = 64;
constexpr uint32_t kPressMs = 150;
constexpr int32_t kEffectsChannel = 2, kVoiceChannel = 4, kLoopChannel = 5;
constexpr char kSaveSound[] = "SYS_SE19.wav";
constexpr char kUpdateNotice[] = "ゲームがアップデートされた為\n一日の始めから開始します。";

const char* const kDateNames[kSlotsPerPage] = {
    "FRM_SVFILEDAY01", "FRM_SVFILEDAY02", "FRM_SVFILEDAY03", "FRM_SVFILEDAY04", "FRM_SVFILEDAY05",
    "FRM_SVFILEDAY06", "FRM_SVFILEDAY07", "FRM_SVFILEDAY08", "FRM_SVFILEDAY09", "FRM_SVFILEDAY10",
    "FRM_SVFILEDAY11", "FRM_SVFILEDAY12", "FRM_SVFILEDAY13", "FRM_SVFILEDAY14", "FRM_SVFILEDAY15"};
const char* const kTimeNames[kSlotsPerPage] = {
    "FRM_SVDAYTIME01", "FRM_SVDAYTIME02", "FRM_SVDAYTIME03", "FRM_SVDAYTIME04", "FRM_SVDAYTIME05",
    "FRM_SVDAYTIME06", "FRM_SVDAYTIME07", "FRM_SVDAYTIME08", "FRM_SVDAYTIME09", "FRM_SVDAYTIME10",
    "FRM_SVDAYTIME11", "FRM_SVDAYTIME12", "FRM_SVDAYTIME13", "FRM_SVDAYTIME14", "FRM_SVDAYTIME15"};

void SetText(_TEXTLAYER& layer, const char* text) {
  layer.GetSurface().DrawText(text, kPlainText, kTextColour, nullptr);
}

// Sleep draws nothing, so callers pump a frame first to get the pressed look on screen for these
// 150 ms.
void Pause() { Framework().timer->Sleep(kPressMs); }

// PollClose reports a close request with 0, and F12 counts as the same request.
bool QuitRequested(_INPUTSTATE& input) {
  return Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12);
}

// A dialog answered 0 because the player quit or the program is ending.
bool Ending() {
  // Needed because a dialog's 0 can also be a plain no. IsEnding, like PollClose, answers 0 when
  // the end has come.
  _ISignal* signal = Framework().signal;
  return Records().state->mainState == kMainStateLeave || (signal && signal->IsEnding() == 0);
}

void StopIfPlaying(Scene& scene, int32_t n) {
  if (scene.sound.GetState(n) == kAudioPlaying) scene.sound.Stop(n);
}

void StopSystemVoice(Scene& scene) {
  _AUDIOCHANNEL& voice = scene.sound.System();
  if (voice.GetState() == kAudioPlaying) voice.Command(kAudioStop);
}

// One system channel carries these voices, so a voice still playing is stopped before the next
// file is loaded.
void PlaySystemVoice(Scene& scene, const char* file) {
  _AUDIOCHANNEL& voice = scene.sound.System();
  StopSystemVoice(scene);
  voice.Load(file);
  voice.Command(kAudioPlay);
  Framework().audioLayer->Update(0);
}

// Fades the cover from `from` by `step` a frame to 255; a close request
// completes it at once and is kept for later. 0 when the pump failed.
int FadeCoverIn(_FILELAYER& cover, int32_t from, int32_t step, _INPUTSTATE& input) {
  _FILESURFACE& surface = cover.GetSurface();
  surface.SetAlphaAll(1);
  surface.Fill(0);
  cover.SetAlpha(from);
  cover.Show(1);
  // From 0 in steps of 5 this takes 51 frames. The last step is clamped, so 253 + 5 gives 255 and
  // the loop's test ends it.
  for (int32_t alpha = from; alpha < 255;) {
    input.Poll();
    if (QuitRequested(input)) {
      // Asking here would interrupt the fade; LeaveAfterLoad reads the flag and asks once the
      // cover is opaque.
      Records().state->closePending = 1;
      alpha = 255;
    } else {
      alpha = alpha + step > 255 ? 255 : alpha + step;
    }
    cover.SetAlpha(alpha);
    if (!PumpFrame(0)) return 0;
  }
  return 1;
}

}  // namespace

// The member order in the class is the order of construction, and the children are attached in the
// body once both parents exist. Everything is placed here once; later calls move just the markers
// and, on closing, the panels.
SaveLoadScreen::SaveLoadScreen()
    : menu(256, 412, 500002, "FRM_SAVEMENU"),
      menuTime(300, 25, 500301, "FRM_SAVEMNTIME"),
      list(292, 570, 500003, "FRM_SAVELIST"),
      cursor("fr_sv008", 501001, "FRM_SAVECURSOR"),
      selection("fr_sv006", 501002, "FRM_SAVESET"),
      status("fr_sv003", 500004, "FRM_SAVESTATUS"),
      cover(800, 600, 1200101, "EF_SAVESCREEN"),
      clickMap("save_clm", 0, 0),
      digitSheet_("fr_bs003"),
      weekdaySheet_("fr_sv010"),
      staminaSheet_("fr_ad020"),
      heroineSheet_("fr_sv011"),
      iconSheet_("fr_sv012"),
      faceSheet_("fr_da002"),
      barSheet_("fr_bs015"),
      tabSheet_("fr_sv009"),
      buttonSheet_("fr_sv004") {
  menu.AddChild(&menuTime);
  menu.SetPosition(kMenuX, kMenuY);
  menuTime.SetPosition(26, 96);
  menuTime.GetSurface().SetFontSize(22);
  list.SetPosition(kListX, kListY);
  cursor.GetSurface().LoadAlphaMask(0, 0, kBarWidth, kBarHeight, "fr_sv007.ACD", 0, 0);
  selection.GetSurface().LoadAlphaMask(0, 0, kBarWidth, kBarHeight, "fr_sv005.ACD", 0, 0);
  list.AddChild(&cursor);
  list.AddChild(&selection);
  // RowOffset counts rows from 1, hence i + 1. DrawList places its digits and icons with the same
  // offset, which keeps text and art level on each row. The layer orders run on with the row:
  // 500101 to 500115 for dates and 500201 to 500215 for times.
  for (int32_t i = 0; i < kSlotsPerPage; ++i) {
    dates[i] = std::make_unique<_TEXTLAYER>(50, 25, 500101 + i, kDateNames[i]);
    times[i] = std::make_unique<_TEXTLAYER>(200, 20, 500201 + i, kTimeNames[i]);
    list.AddChild(dates[i].get());
    list.AddChild(times[i].get());
    dates[i]->SetPosition(80, float(11 + RowOffset(i + 1)));
    times[i]->SetPosition(136, float(16 + RowOffset(i + 1)));
    dates[i]->GetSurface().SetFontSize(24);
    times[i]->GetSurface().SetFontSize(18);
  }
  status.SetPosition(kStatusX, kStatusY);
  cover.SetPosition(0, 0);
  // Nothing shows until Open has drawn the panels; the two markers wait for a valid row and the
  // cover for a page change or a load.
  for (_FILELAYER* layer : {&menu, &list, &status, &cover, &cursor, &selection}) layer->Show(0);
}

void SaveLoadScreen::DrawDigits(_FILESURFACE& target, const PlacedDigit* digits, int32_t count, int32_t y) {
  for (int32_t i = 0; i < count; ++i) {
    // The sheet holds the digits side by side, so 7 is cut from x = 7 * 12 = 84.
    target.Blit(digits[i].x, y, kDigitWidth, kDigitHeight, &digitSheet_, digits[i].digit * kDigitWidth, 0);
  }
}

void SaveLoadScreen::DrawList() {
  _FILESURFACE& art = list.GetSurface();
  // Reloading the art wipes the previous numbers, icons and tabs, which is why a change to one tab
  // redraws the whole list.
  art.LoadInto(save_ ? "fr_sv001" : "fr_lo001");
  for (int32_t row = 1; row <= kSlotsPerPage; ++row) {
    const SaveSlotSummary& s = rows[row - 1];
    const int32_t y = 15 + RowOffset(row);
    PlacedDigit digits[2];
    // SlotNumberDigits fills the array and returns the count while the arguments are evaluated, so
    // digits is ready when DrawDigits starts.
    DrawDigits(art, digits, SlotNumberDigits(SlotOfRow(page, row), 13, 25, digits), y);
    const int32_t icon = HeroineCellY(s.topHeroine, kIconSize);
    if (IsUsedSlot(s) && icon >= 0) art.Blit(42, y - 7, kIconSize, kIconSize, &iconSheet_, 0, icon);
    // Unused rows are written too; skipping them would leave the text of the page shown before.
    SetText(*dates[row - 1], s.dateText);
    SetText(*times[row - 1], s.shortTime);
  }
  for (int32_t p = 1; p <= kSavePages; ++p) {
    // The current page's tab looks pressed whatever the pointer does. Tab 3 lands at x = 14 + 54 *
    // 2 = 122.
    const ControlLook look = p == page ? ControlLook::Pressed : tabLook[p - 1];
    art.Blit(14 + 54 * (p - 1), 531, kTabWidth, kTabHeight, &tabSheet_, TabCellX(look), TabCellY(p, !save_));
  }
}

void SaveLoadScreen::DrawMenu() {
  _FILESURFACE& art = menu.GetSurface();
  art.LoadInto(save_ ? "fr_sv002" : "fr_lo002");
  // The art comes with the thousands mark in place, so a blank 5 by 5 patch of the same surface
  // covers it until a sum needs it.
  art.Blit(kMarkX, kMarkY, kMarkSize, kMarkSize, &art, kBlankX, kMarkY);
  art.Blit(10, 333, kButtonWidth, kButtonHeight, &buttonSheet_, ButtonCellX(executeLook), ButtonCellY(true, !save_));
  art.Blit(10, 373, kButtonWidth, kButtonHeight, &buttonSheet_, ButtonCellX(backLook), ButtonCellY(false, !save_));
  status.GetSurface().LoadInto("fr_sv003");
  // selected counts from 1, and 0 gives null, which empties the time text and leaves the status
  // fields blank.
  const SaveSlotSummary* s = selected ? &rows[selected - 1] : nullptr;
  SetText(menuTime, s ? s->longTime : "");
  if (s && IsUsedSlot(*s)) DrawSlotStatus(SlotOfRow(page, selected), *this, selected);
}

void SaveLoadScreen::DrawStatusFields(const SaveSlotSummary& s, int32_t slot) {
  _FILESURFACE& art = menu.GetSurface();
  PlacedDigit number[2];
  DrawDigits(art, number, SlotNumberDigits(slot, 155, 167, number), 67);
  const int32_t bar = StaminaBarWidth(s.stamina);
  if (bar > 0) art.Blit(83, 171, bar, 12, &staminaSheet_, 0, 0);
  int32_t money[5];
  // MoneyDigits fills five places from the left or right of the sum and marks an empty one with a
  // negative value; such a place is skipped.
  const bool separator = MoneyDigits(s.money, money);
  for (int32_t i = 0; i < 5; ++i) {
    if (money[i] >= 0) {
      const PlacedDigit digit{kStatusMoneyX[i], money[i]};
      DrawDigits(art, &digit, 1, 137);
    }
  }
  if (separator) {
    // DrawMenu has covered the mark on the surface, so it is read from the art file again, from
    // the art of the current mode.
    art.LoadImageRect(kMarkX, kMarkY, kMarkSize, kMarkSize, save_ ? "fr_sv002" : "fr_lo002", kMarkX, kMarkY);
  }
  PlacedDigit date[3];
  DrawDigits(art, date, StatusDateDigits(s.dateCode, date), 199);
  // Weekdays count from 1: weekday 3 is cut from x = 100.
  art.Blit(146, 199, 50, 16, &weekdaySheet_, (s.weekday - 1) * 50, 0);
  const int32_t heroine = HeroineCellY(s.topHeroine, kHeroineSize);
  // A negative cell means there is no picture for this heroine, and the place stays as the art has
  // it.
  if (heroine >= 0) art.Blit(80, 228, kHeroineSize, kHeroineSize, &heroineSheet_, 0, heroine);
}

void SaveLoadScreen::DrawStaffColumn(const SaveSlotSummary& s) {
  _FILESURFACE& panel = status.GetSurface();
  const int32_t shown = StaffRowsShown(s.dateCode);
  for (int32_t i = 0; i < shown; ++i) {
    const int32_t id = s.staffIds[i];
    // An id outside 1 to 15 has no face on the sheet. Its row stays empty and the rows below keep
    // their places.
    if (id < 1 || id > 15) continue;
    // Row i = 1 starts at 20 + 96 = 116: the face goes to 104 and the three bars to 116, 144 and
    // 172.
    const int32_t y = 20 + 96 * i;
    panel.Blit(8, y - 12, kFaceWidth, kFaceHeight, &faceSheet_, 0, (id - 1) * kFaceHeight);
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t cell = ParameterBarCell(s.staffParams[i][k]);
      if (cell >= 0) {
        panel.Blit(118, y + 28 * k, kParamBarWidth, kParamBarHeight, &barSheet_, 0, cell * kParamBarHeight);
      }
    }
  }
}

void SaveLoadScreen::DrawStatus(const SaveSlotSummary& s, int32_t slot) {
  DrawStatusFields(s, slot);
  if (StaffRowsShown(s.dateCode) > 0) DrawStaffColumn(s);
}

void SaveLoadScreen::PlaceCursor(int32_t row) {
  // Moved for a valid row alone; any other value just hides the cursor where it stands.
  if (row >= 1 && row <= kSlotsPerPage) cursor.SetPosition(3, float(2 + RowOffset(row)));
  cursor.Show(row >= 1 && row <= kSlotsPerPage ? 1 : 0);
}

void SaveLoadScreen::Select(int32_t row) {
  // A row outside 1 to 15 becomes 0, so rows[selected - 1] stays in range wherever selected is
  // tested first.
  selected = row >= 1 && row <= kSlotsPerPage ? row : 0;
  if (selected) selection.SetPosition(3, float(2 + RowOffset(selected)));
  selection.Show(selected ? 1 : 0);
  // The menu shows the selected row's status and has to follow each change of selection.
  DrawMenu();
}

void ScanSaveSlots(SaveLoadScreen& screen, int32_t page) {
  // A page out of range falls back to page 1. The call below is the overload that takes the page
  // and the array, not this function again.
  screen.page = page >= 1 && page <= kSavePages ? page : 1;
  ScanSaveSlots(screen.page, screen.rows);
}

void DrawSlotStatus(int32_t slot, SaveLoadScreen& screen, int32_t row) {
  // Guards both the array index and the drawing: an unused row has no status to show.
  if (row < 1 || row > kSlotsPerPage) return;
  const SaveSlotSummary& s = screen.rows[row - 1];
  if (!IsUsedSlot(s)) return;
  screen.DrawStatus(s, slot);
}

namespace {

// Loaded and Leave choose between the two closing paths in Run, while End returns 0 without
// closing the panels.
enum class Outcome { Stay, Loaded, Leave, End };

// State of one visit. It keeps references alone, so the screen, context and scene must outlive it;
// tempOrder_ is valid from Open until Run puts the order back.
class ListRun {
 public:
  ListRun(SaveLoadScreen& screen, ScriptContext& context, Scene& scene, bool save)
      : screen_(screen), context_(context), scene_(scene), records_(Records()), input_(scene.Input()), save_(save) {}

  int Run();

 private:
  void Enter();
  int Open();
  Outcome Step();
  Outcome ChangePage(int32_t page);
  Outcome Press(ControlLook& look);
  Outcome Confirm();
  Outcome SaveRow(int32_t row);
  int LeaveAfterLoad();
  int LeaveOtherwise();
  void Panels(int32_t alpha, float menuScale, float statusScale, float listScale);
  void Hover(int32_t region);

  SaveLoadScreen& screen_;
  ScriptContext& context_;
  Scene& scene_;
  GameRecords& records_;
  _INPUTSTATE& input_;
  bool save_;
  int32_t tempOrder_ = 0;
};

// Hides the scene's windows under the list. Run brings them back during the scenario only, since
// other states have no use for them here.
void ListRun::Enter() {
  const ConfigRecord& config = *records_.config;
  scene_.messageWindow.Show(0);
  scene_.infoWindow.Show(0);
  scene_.choiceWindow.Show(0);
  scene_.chipSelect.Show(0);
  scene_.sound.System().SetVolume(config.voiceVolume);
}

void ListRun::Panels(int32_t alpha, float menuScale, float statusScale, float listScale) {
  screen_.menu.SetAlpha(alpha);
  screen_.status.SetAlpha(alpha);
  screen_.list.SetAlpha(alpha);
  // The scale is a percentage about a fixed point; for the menu that is the middle of its 256 by
  // 412, and for the list the middle of 292 by 570.
  screen_.menu.SetScale(128, 206, menuScale, menuScale);
  screen_.status.SetScale(123, 288, statusScale, statusScale);
  screen_.list.SetScale(146, 285, listScale, listScale);
}

int ListRun::Open() {
  // The list opens on the page of the latest save, and that row is selected when the animation is
  // over.
  const int32_t latest = FindLatestSave(*records_.state);
  const SlotPlace place = PlaceOfSlot(latest);
  ScanSaveSlots(screen_, place.page);
  screen_.SetMode(save_);
  screen_.selected = 0;
  screen_.DrawList();
  screen_.DrawMenu();

  _FILELAYER& temp = scene_.tempLayer.Layer();
  // Noted before SwapOrder changes it, because Run needs the old order to hand the shared layer
  // back.
  tempOrder_ = TempLayerOrder(scene_.tempLayer.Index());
  temp.SwapOrder(kTempOrder);
  temp.GetSurface().SetAlphaAll(1);
  temp.GetSurface().Fill(0);
  scene_.tempLayer.Show(kTempAlpha);
  // Set while the panels are still hidden, so they do not flash at full size and opacity before
  // the first step.
  Panels(0, 110, 115, 120);
  screen_.menu.Show(1);
  screen_.status.Show(1);
  screen_.list.Show(1);
  for (int32_t frame = 1; frame <= kOpeningFrames; ++frame) {
    const OpeningStep step = OpeningAt(frame);
    // The source band and the layer's position share bandTop, so the uncovered strip stays at its
    // own height on the screen while it changes.
    const SurfaceRect band{0, step.bandTop, 800, step.bandBottom};
    temp.SetSourceRect(&band);
    temp.SetPosition(0, float(step.bandTop));
    screen_.menu.SetAlpha(step.menuAlpha);
    screen_.status.SetAlpha(step.statusAlpha);
    screen_.list.SetAlpha(step.listAlpha);
    screen_.menu.SetScale(128, 206, step.menuScale, step.menuScale);
    screen_.status.SetScale(123, 288, step.statusScale, step.statusScale);
    screen_.list.SetScale(146, 285, step.listScale, step.listScale);
    if (!PumpFrame(0)) return 0;
  }
  if (place.row) screen_.Select(place.row);
  TraceStep(save_ ? "save list" : "load list");
  return 1;
}

void ListRun::Hover(int32_t region) {
  // Row regions carry the row's own number; any other region passes 0 and hides the cursor.
  screen_.PlaceCursor(IsRowRegion(region) ? region : 0);
  bool redrawList = false, redrawMenu = false;
  for (int32_t p = 1; p <= kSavePages; ++p) {
    const ControlLook look = region == kFirstTabRegion + p - 1 ? ControlLook::Hovered : ControlLook::Normal;
    // Looks are compared before drawing, because a redraw reloads the whole art and this runs on
    // each Step that gets past the close request.
    if (screen_.tabLook[p - 1] != look) {
      screen_.tabLook[p - 1] = look;
      redrawList = true;
    }
  }
  const ControlLook execute = region == kExecuteRegion ? ControlLook::Hovered : ControlLook::Normal;
  const ControlLook back = region == kBackRegion ? ControlLook::Hovered : ControlLook::Normal;
  if (execute != screen_.executeLook || back != screen_.backLook) {
    screen_.executeLook = execute;
    screen_.backLook = back;
    redrawMenu = true;
  }
  if (redrawList) screen_.DrawList();
  if (redrawMenu) screen_.DrawMenu();
}

Outcome ListRun::Press(ControlLook& look) {
  look = ControlLook::Pressed;
  screen_.DrawMenu();
  if (!PumpFrame(0)) return Outcome::End;
  Pause();
  // Reset in memory without drawing: the pressed art remains on the menu until the next DrawMenu.
  look = ControlLook::Normal;
  return Outcome::Stay;
}

// The old page fades out over the new one. The page must be from 1 to kSavePages, as it indexes
// tabLook directly.
Outcome ListRun::ChangePage(int32_t page) {
  screen_.tabLook[page - 1] = ControlLook::Pressed;
  screen_.DrawList();
  if (!PumpFrame(0)) return Outcome::End;
  Pause();
  _FILELAYER& cover = screen_.cover;
  // Captured before anything is redrawn, so the cover holds the old page while the new one is
  // built beneath it.
  cover.GetSurface().CaptureScreen(kCaptureLastFrame);
  for (ControlLook& look : screen_.tabLook) look = ControlLook::Normal;
  // The selection is a row number of the old page and would point at an unrelated slot on the new
  // one.
  screen_.selected = 0;
  screen_.selection.Show(0);
  ScanSaveSlots(screen_, page);
  screen_.DrawList();
  screen_.DrawMenu();
  for (int32_t frame = 1;; ++frame) {
    const int32_t alpha = PageCoverAlpha(frame);
    // A negative alpha is the end mark of the fade, not a value to show.
    if (alpha < 0) break;
    cover.SetAlpha(alpha);
    cover.Show(1);
    if (!PumpFrame(0)) return Outcome::End;
  }
  cover.Show(0);
  return Outcome::Stay;
}

Outcome ListRun::SaveRow(int32_t row) {
  const int32_t slot = SlotOfRow(screen_.page, row);
  // The row's summary is handed over for SaveGame to update, and the redraw then uses it without
  // scanning the page again. A failed save just stays silent.
  if (SaveGame(context_, records_, scene_.backlog, slot, &screen_.rows[row - 1]) == 1) {
    scene_.sound.Play(kEffectsChannel, scene_, kSaveSound, 1);
  }
  screen_.DrawList();
  screen_.DrawMenu();
  return Outcome::Stay;
}

// Needs a selected row, since it indexes rows with selected - 1. Step selects the row first or
// tests selected before it calls.
Outcome ListRun::Confirm() {
  const int32_t row = screen_.selected;
  const SaveSlotSummary& summary = screen_.rows[row - 1];
  const int32_t mainState = records_.state->mainState;
  char question[128];
  SlotQuestion(SlotOfRow(screen_.page, row), save_, question, sizeof question);
  // An unused slot is saved to without a question, as there is nothing to overwrite; in load mode
  // it does nothing.
  if (save_ && !IsUsedSlot(summary)) return SaveRow(row);
  if (!save_ && !IsUsedSlot(summary)) return Outcome::Stay;
  const char* voice;
  if (save_) {
    voice = PickSaveVoice(FindTopHeroine(context_, mainState), context_, GameRandom());
  } else {
    // On the title the heroine comes from the chosen save; elsewhere she comes from the variables
    // of the game in progress.
    const int32_t heroine = mainState == kMainStateTitle ? summary.topHeroine : FindTopHeroine(context_, mainState);
    voice = PickLoadVoice(heroine, context_, mainState, *records_.persistent, GameRandom());
  }
  PlaySystemVoice(scene_, voice);
  const int yes = ConfirmDialog(scene_, question, context_, 0);
  // Tested before the voice is stopped, to tell a refusal, which returns to the list, from the end
  // of the program.
  if (!yes && Ending()) return Outcome::End;
  StopSystemVoice(scene_);
  if (!yes) return Outcome::Stay;
  if (save_) return SaveRow(row);
  const int loaded = LoadGame(context_, records_, summary.fileName,
                              [&] { return NoticeDialog(scene_, kUpdateNotice, context_); });
  if (loaded) return Outcome::Loaded;
  // A failed load returns to the list unless the program is ending.
  return Ending() ? Outcome::End : Outcome::Stay;
}

Outcome ListRun::Step() {
  input_.Poll();
  // A close request comes before all other input, and declining it drops the rest of this step.
  if (QuitRequested(input_)) {
    StopIfPlaying(scene_, kEffectsChannel);
    return ConfirmQuit(scene_, context_) ? Outcome::End : Outcome::Stay;
  }
  int x = 0, y = 0;
  input_.GetPosition(&x, &y);
  bool used[kSlotsPerPage];
  // EffectiveRegion gets the used flags and the mode along with the raw region, so hovering and
  // clicking below work from one filtered answer.
  for (int32_t i = 0; i < kSlotsPerPage; ++i) used[i] = IsUsedSlot(screen_.rows[i]);
  const int region = EffectiveRegion(screen_.clickMap.RegionAt(uint32_t(x), uint32_t(y)), screen_.page, !save_, used);
  Hover(region);
  Outcome outcome = Outcome::Stay;
  // A double click selects and confirms in one go, without the execute button.
  if (IsRowRegion(region) && input_.WasDoubleClicked(kInputLeftButton)) {
    screen_.Select(region);
    // Brings the new selection on screen before the dialog opens.
    if (!PumpFrame(0)) return Outcome::End;
    Pause();
    // Clears the double click, so the dialog does not take it as its answer.
    input_.Reset();
    return Confirm();
  }
  // Enter acts on whatever lies under the pointer, just like the left button.
  if (input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter)) {
    if (IsRowRegion(region)) {
      screen_.Select(region);
    } else if (IsTabRegion(region)) {
      outcome = ChangePage(region - kFirstTabRegion + 1);
    } else if (region == kExecuteRegion && screen_.selected) {
      outcome = Press(screen_.executeLook);
      // Stay from Press means the frame was pumped and the action may go on; End skips it.
      if (outcome == Outcome::Stay) outcome = Confirm();
    } else if (region == kBackRegion) {
      outcome = Press(screen_.backLook);
      if (outcome == Outcome::Stay) outcome = Outcome::Leave;
    }
  } else if (input_.WasReleased(kInputRightButton) || input_.WasReleased(kInputEsc)) {
    // No frame is pumped here: LeaveOtherwise starts with a pump and a pause, which show the
    // pressed button.
    screen_.backLook = ControlLook::Pressed;
    screen_.DrawMenu();
    return Outcome::Leave;
  }
  // One frame per step while the list stays open. The other outcomes leave the pumping to the
  // closing path.
  if (outcome == Outcome::Stay && !PumpFrame(0)) return Outcome::End;
  return outcome;
}

int ListRun::LeaveAfterLoad() {
  // The cover stays up, opaque black, so the caller can rebuild the scene behind it.
  if (!FadeCoverIn(screen_.cover, 0, 5, input_)) return 0;
  StopSystemVoice(scene_);
  StopIfPlaying(scene_, kEffectsChannel);
  GameStateRecord& state = *records_.state;
  if (state.closePending) {
    // Cleared before asking, so a declined request is not raised a second time.
    state.closePending = 0;
    if (ConfirmQuit(scene_, context_)) return 0;
  }
  return 1;
}

int ListRun::LeaveOtherwise() {
  if (!PumpFrame(0)) return 0;
  Pause();
  const ConfigRecord& config = *records_.config;
  StopIfPlaying(scene_, kEffectsChannel);
  // Run stopped this loop when the list opened; the record still says it was playing, so it starts
  // again if effects are on.
  if (config.effectsOn && records_.loopSounds->channel[kLoopChannel - 1].playing) scene_.sound.Replay(kLoopChannel);
  scene_.sound.SetVolume(scene_, kEffectsChannel, 1);
  _FILELAYER& temp = scene_.tempLayer.Layer();
  for (int32_t frame = 1; frame <= kClosingFrames; ++frame) {
    const ClosingStep step = ClosingAt(frame);
    temp.SetAlpha(step.tempAlpha);
    Panels(step.alpha, step.scale, step.scale, step.scale);
    // The list moves left and the status panel right by the same distance, while the menu fades
    // and scales in place.
    screen_.list.SetPosition(kListX - float(step.slide), kListY);
    screen_.status.SetPosition(kStatusX + float(step.slide), kStatusY);
    if (!PumpFrame(0)) return 0;
  }
  return 1;
}

int ListRun::Run() {
  Enter();
  if (!PumpFrame(0)) return 0;
  // A running volume fade is completed before the channels are stopped and their volumes set.
  scene_.sound.FinishFade(scene_);
  StopIfPlaying(scene_, kEffectsChannel);
  StopIfPlaying(scene_, kLoopChannel);
  StopIfPlaying(scene_, kVoiceChannel);
  scene_.bustups.StopLipSync();
  scene_.sound.Channel(kEffectsChannel).SetVolume(records_.config->effectsVolume);
  scene_.sound.Channel(kLoopChannel).SetVolume(records_.config->effectsVolume);
  if (!Open()) return 0;
  Outcome outcome = Outcome::Stay;
  while (outcome == Outcome::Stay) outcome = Step();
  // Returns before any layer is hidden or handed back, as the program is about to end.
  if (outcome == Outcome::End) return 0;
  if (!(outcome == Outcome::Loaded ? LeaveAfterLoad() : LeaveOtherwise())) return 0;
  screen_.menu.Show(0);
  screen_.list.Show(0);
  screen_.status.Show(0);
  if (records_.state->mainState == kMainStateScenario) {
    scene_.messageWindow.Show(1);
    scene_.infoWindow.Show(1);
    scene_.choiceWindow.Show(1);
    // The chips appear again only if the message is waiting for them, which waitKind 3 marks.
    if (records_.message->waitKind == 3) scene_.chipSelect.Show(1);
  }
  _FILELAYER& temp = scene_.tempLayer.Layer();
  scene_.tempLayer.Reset();
  // The shared layer gets back the order noted in Open, so later scene effects find it where it
  // was.
  temp.SwapOrder(tempOrder_);
  // Takes in the input that closed the list, so the scene does not see it as new.
  input_.Poll();
  TraceStep("list end");
  return 1;
}

}  // namespace

int RunSaveLoadList(SaveLoadScreen& screen, ScriptContext& context, Scene& scene, int32_t save) {
  return ListRun(screen, context, scene, save != 0).Run();
}

int SaveOrLoadSlot(int32_t slot, SaveLoadScreen& screen, int32_t save, ScriptContext& context, Scene& scene) {
  // Slots count from 0 here and from 1 in SaveGame. Slot 31 is on page 31 / 15 + 1 = 3, in row 31
  // % 15 + 1 = 2, and is saved as 32.
  if (slot < 0 || slot >= kSaveSlots) return 0;
  GameRecords& records = Records();
  ScanSaveSlots(screen, slot / kSlotsPerPage + 1);
  const int32_t row = slot % kSlotsPerPage + 1;
  if (save) return SaveGame(context, records, scene.backlog, slot + 1, &screen.rows[row - 1]);
  // Without a callback no update notice can be shown on this path.
  if (!LoadGame(context, records, screen.rows[row - 1].fileName, nullptr)) return 0;
  records.state->loadChosen = 0;
  // Starting at 5, the cover is opaque after 50 frames. A close request on the way is left in
  // closePending for the caller.
  return FadeCoverIn(screen.cover, 5, 5, scene.Input());
}
