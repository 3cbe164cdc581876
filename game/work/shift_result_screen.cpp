/*
 * Runs the weekly results as one blocking call that owns its layers and its frame loop. Run hides
 * the game's windows, loads the gains, draws the static panels and slides them in; then Frame
 * repeats until OK, a confirmed quit or a failed frame. Each frame passes one clock value first to
 * Grow, which draws what ResultGrowth reports, and then to AnimateHearts, which waits until the
 * growth has ended. Both work from the gains that ReadGains stored, so that step has to come
 * before any drawing.
 */
#include "game/work/shift_result_screen.h"

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/audio_channels.h"
#include "game/system/click_map.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"
#include "game/work/shift_result_steps.h"
#include "game/work/timer_work_random.h"

namespace {

constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr int32_t kPanelWidth = 246, kPanelHeight = 96;
constexpr int32_t kHeartSize = 64;
constexpr int32_t kHeartX = -40, kHeartY = -32;
constexpr int32_t kFaceX = 8, kFaceY = 8, kFaceWidth = 64, kFaceHeight = 80;
constexpr int32_t kBarX = 118, kBarY = 20, kBarWidth = 120, kBarHeight = 12, kParamRowHeight = 28;
constexpr int32_t kArrowWidth = 18, kArrowHeight = 16;
// Four arrow frames of 18 pixels side by side.
constexpr int32_t kArrowSheetWidth = 72, kArrowSheetRow = 12;
// Where the bar segment is cut from the arrow sheet, not where it is drawn: columns 57-68 lie
// inside the fourth arrow frame, which covers 54-71.
constexpr int32_t kSegmentX = 57, kSegmentY = 2, kSegmentSize = 12;
constexpr int32_t kOkFaceX = 19, kOkFaceY = 14, kOkFaceWidth = 90, kOkFaceHeight = 24;
// Source columns in the button image, 90 pixels a face.
constexpr int32_t kFaceNormal = 0, kFaceHover = 90, kFacePressed = 270;
constexpr uint32_t kClickMapX = 355, kClickMapY = 466;
constexpr int kOkRegion = 1;
constexpr int32_t kVeilAlpha = 64;
constexpr uint32_t kVeilColour = 0x000000;
constexpr uint32_t kPressedWaitMs = 300;
constexpr int32_t kVoiceChannel = 4;

const char* const kBaseNames[kResultPanels] = {"FRM_RESULTBASE1", "FRM_RESULTBASE2", "FRM_RESULTBASE3",
                                               "FRM_RESULTBASE4", "FRM_RESULTBASE5", "FRM_RESULTBASE6"};
const char* const kArrowNames[kResultPanels] = {"FRM_RESANIME01", "FRM_RESANIME02", "FRM_RESANIME03",
                                                "FRM_RESANIME04", "FRM_RESANIME05", "FRM_RESANIME06"};
const char* const kHeartNames[kResultPanels] = {"FRM_SHIFTHEART1", "FRM_SHIFTHEART2", "FRM_SHIFTHEART3",
                                                "FRM_SHIFTHEART4", "FRM_SHIFTHEART5", "FRM_SHIFTHEART6"};

// One staff panel. The arrows have a layer of their own so that they can be wiped after each step
// without touching the face and bars on the base.
struct Panel {
  explicit Panel(int32_t i)
      : base(kPanelWidth, kPanelHeight, 430011 + i, kBaseNames[i]),
        arrows(kPanelWidth, kPanelHeight, 430021 + i, kArrowNames[i]),
        heart(kHeartSize, kHeartSize, 1005001 + i, kHeartNames[i]) {}
  _FILELAYER base;
  _FILELAYER arrows;
  _FILELAYER heart;
};

class ShiftResultScreen {
 public:
  ShiftResultScreen(ScriptContext& context, Scene& scene);
  int Run();

 private:
  enum class Outcome { Going, Closed, Quit, Failed };

  void HideWindows();
  void ReadGains();
  void DrawPanels();
  void QuietChannels();
  void Place(const ResultLayout& layout);
  bool Opening();
  Outcome Frame();
  void Grow(uint32_t now);
  void AnimateHearts(uint32_t now);
  void DrawHeart(int32_t panel);
  void SetOkFace(int32_t face);
  bool Closing();

  ScriptContext& context_;
  Scene& scene_;
  ContextWorkVariables vars_;
  ResultPanelStaff staff_{};
  WeekGains gains_[kResultPanels] = {};
  // Set for each panel by ReadGains, before DrawPanels draws the first heart from it.
  int32_t heartFrame_[kResultPanels] = {};

  _FILELAYER veil_{kScreenWidth, kScreenHeight, 430001, "FRM_RESULTCOLOR"};
  _FILELAYER name_{"fr_re001", 430002, "FRM_RESULTNAME"};
  Panel panels_[kResultPanels] = {Panel(0), Panel(1), Panel(2), Panel(3), Panel(4), Panel(5)};
  _FILELAYER ok_{"fr_re002", 430031, "FRM_RESULTOK"};
  _FILESURFACE arrowSheet_{kArrowSheetWidth, kArrowHeight};
  _FILESURFACE heartSheet_{"fr_sp016"};
  _CLICKMAP clickMap_{"resl_clm", kClickMapX, kClickMapY};

  ResultGrowth growth_;
  // Time of the last growth tick; Run sets it once the opening is over.
  uint32_t growthLast_ = 0;
  // Time of the last heart tick, meaningful only after Grow has seen the growth end.
  uint32_t heartLast_ = 0;
  bool heartsShown_ = false;
  // No face is -1, so the first SetOkFace call always draws.
  int32_t okFace_ = -1;
};

ShiftResultScreen::ShiftResultScreen(ScriptContext& context, Scene& scene)
    : context_(context), scene_(scene), vars_(context) {}

// Closing shows the windows again in its last frame; the name and the text stay cleared.
void ShiftResultScreen::HideWindows() {
  Records().buttons->windowShown = 0;
  scene_.messageWindow.Show(0);
  scene_.infoWindow.Show(0);
  scene_.messageWindow.DrawName("");
  scene_.messageWindow.DrawText(24, "", 0);
}

// Reduces the registers to staff_ and gains_; the record and the snapshot are dropped on return.
// InitShiftRecord zeroes the record, so it has to precede ReadStaffParams, and the date it loads
// helps to choose the two part-time panels.
void ShiftResultScreen::ReadGains() {
  ShiftRecord record;
  InitShiftRecord(vars_, &record);
  ReadStaffParams(vars_, &record);
  StatusSnapshot snapshot;
  ReadStatusSnapshot(vars_, &snapshot);
  staff_ = ResultPanelIds(record.date, snapshot);
  TimerWorkRandom random(*Framework().timer);
  for (int32_t i = 0; i < kResultPanels; ++i) {
    // An empty panel reads nothing and earns no heart.
    gains_[i] = ReadWeekGains(vars_, &record, staff_.id[i]);
    // The mask gives 0-3, one of the four heart frames, so the hearts need not beat in step.
    heartFrame_[i] = int32_t(random.Next() & 3);
  }
}

void ShiftResultScreen::DrawPanels() {
  _FILESURFACE& plate = panels_[0].base.GetSurface();
  plate.LoadInto("fr_bs014");
  for (int32_t i = 0; i < kResultPanels; ++i) {
    Panel& panel = panels_[i];
    // New surfaces start opaque black; the empty ones must show nothing.
    if (i > 0) panel.base.GetSurface().SetAlphaAll(0);
    panel.arrows.GetSurface().SetAlphaAll(0);
    // Place moves and fades only the bases, so the arrows and the heart depend on being attached
    // here. That is done for empty panels too, before they are skipped.
    panel.base.AddChild(&panel.arrows);
    panel.base.AddChild(&panel.heart);
    panel.heart.SetPosition(float(kHeartX), float(kHeartY));
    panel.heart.Show(0);
    if (!gains_[i].staffed) continue;
    _FILESURFACE& surface = panel.base.GetSurface();
    if (i > 0) surface.Blit(0, 0, kPanelWidth, kPanelHeight, &plate, 0, 0);
    // The faces are stacked 80 pixels apart in order of staff id, so id 2 starts at row 80.
    surface.LoadImageRect(kFaceX, kFaceY, kFaceWidth, kFaceHeight, "fr_da002", 0,
                          kFaceHeight * (staff_.id[i] - 1));
    for (int32_t k = 0; k < kStaffParams; ++k) {
      // This is the bar at the week's start; Grow adds the later segments one by one. A start of
      // 37 takes row 24 of the sheet, the bar of three segments.
      const int32_t row = ResultBarRow(gains_[i].start[k]);
      if (row >= 0) {
        surface.LoadImageRect(kBarX, kBarY + kParamRowHeight * k, kBarWidth, kBarHeight, "fr_bs015", 0, row);
      }
    }
    // Drawn now but still hidden, so the heart has its picture when AnimateHearts shows it.
    if (gains_[i].heart) DrawHeart(i);
  }
  arrowSheet_.LoadImageRect(0, 0, kArrowSheetWidth, kArrowHeight, "fr_ad020", 0, kArrowSheetRow);
}

// Readies the system channel for the growth and heart sounds. Its volume is set even when nothing
// was playing, since both sounds go through this channel later.
void ShiftResultScreen::QuietChannels() {
  const ConfigRecord& config = *Records().config;
  _AUDIOCHANNEL& system = scene_.sound.System();
  if (system.GetState() == kAudioPlaying) system.Command(kAudioStop);
  system.SetVolume(config.effectsVolume);
  // Stop ends a fade on the voice and leaves it at its configured volume.
  if (scene_.sound.GetState(kVoiceChannel) == kAudioPlaying) scene_.sound.Stop(kVoiceChannel);
}

void ShiftResultScreen::Place(const ResultLayout& layout) {
  name_.SetPosition(float(layout.name.x), float(layout.name.y));
  name_.SetAlpha(layout.alpha);
  ok_.SetPosition(float(layout.ok.x), float(layout.ok.y));
  ok_.SetAlpha(layout.alpha);
  for (int32_t i = 0; i < kResultPanels; ++i) {
    panels_[i].base.SetPosition(float(layout.panel[i].x), float(layout.panel[i].y));
    panels_[i].base.SetAlpha(layout.alpha);
  }
}

// Two stages, one pumped frame per step: the veil widens from the centre, then the panels slide in
// over it. A failed frame stops it at once, and Run then returns 0.
bool ShiftResultScreen::Opening() {
  veil_.GetSurface().Fill(kVeilColour);
  veil_.GetSurface().SetAlphaAll(1);
  veil_.SetAlpha(kVeilAlpha);
  SetOkFace(kFaceNormal);
  // Out of place and unseen while the veil opens.
  ResultLayout hidden = ResultOpeningLayout(1);
  // Opening layout 1 already has alpha 17, which would show faintly behind the veil's ten frames.
  hidden.alpha = 0;
  Place(hidden);
  for (int32_t n = 1; n <= kResultVeilFrames; ++n) {
    const ResultBand band = ResultVeilBand(n);
    const SurfaceRect rect{band.left, 0, band.right, kScreenHeight};
    // The crop and the position have to move together to keep the band centred: in frame 3 columns
    // 280-520 of the veil are drawn at x 280.
    veil_.SetSourceRect(&rect);
    veil_.SetPosition(float(band.left), 0);
    if (!PumpFrame(0)) return false;
  }
  for (int32_t n = 1; n <= kResultOpeningFrames; ++n) {
    Place(ResultOpeningLayout(n));
    if (!PumpFrame(0)) return false;
  }
  return true;
}

void ShiftResultScreen::SetOkFace(int32_t face) {
  // Frame asks for a face every time round; the image is loaded only when the face changes.
  if (face == okFace_) return;
  okFace_ = face;
  ok_.GetSurface().LoadImageRect(kOkFaceX, kOkFaceY, kOkFaceWidth, kOkFaceHeight, "fr_re003", face, 0);
}

void ShiftResultScreen::DrawHeart(int32_t panel) {
  panels_[panel].heart.GetSurface().Blit(0, 0, kHeartSize, kHeartSize, &heartSheet_,
                                         kHeartSize * heartFrame_[panel], 0);
}

void ShiftResultScreen::Grow(uint32_t now) {
  // The ended test comes first, so growthLast_ is left alone once growth is over.
  if (growth_.Ended() || !ResultTickDue(now, &growthLast_, kResultGrowthTickMs)) return;
  const ResultGrowthTick tick = growth_.Tick(gains_);
  // The ending tick draws nothing. It starts the heart clock, so the hearts appear 150 ms later at
  // the earliest.
  if (tick.ended) {
    heartLast_ = now;
    return;
  }
  for (int32_t i = 0; i < tick.arrows; ++i) {
    const ResultGrowthMark& a = tick.arrow[i];
    panels_[a.panel].arrows.GetSurface().Blit(a.x, a.y, kArrowWidth, kArrowHeight, &arrowSheet_,
                                              kArrowWidth * tick.arrowFrame, 0);
  }
  if (tick.sound) PlayAfresh(scene_.sound.System(), "SYS_SE19.wav");
  // Segments go on the base layer, so they stay when the arrows are wiped. They come with the
  // fourth arrow frame, one segment per growing parameter about every 400 ms.
  for (int32_t i = 0; i < tick.segments; ++i) {
    const ResultGrowthMark& s = tick.segment[i];
    panels_[s.panel].base.GetSurface().Blit(s.x, s.y, kSegmentSize, kSegmentSize, &arrowSheet_, kSegmentX,
                                            kSegmentY);
  }
  if (tick.clearArrows) {
    for (Panel& panel : panels_) panel.arrows.GetSurface().SetAlphaAll(0);
  }
}

void ShiftResultScreen::AnimateHearts(uint32_t now) {
  if (!growth_.Ended()) return;
  // Has to be taken before ResultTickDue, which moves heartLast_ to now; afterwards the difference
  // would be 0.
  const uint32_t elapsed = now - heartLast_;
  if (!ResultTickDue(now, &heartLast_, kResultHeartTickMs)) return;
  // The first due tick only reveals the hearts, in the frame already drawn, and plays one sound
  // however many there are. Frames advance from the next tick on.
  if (!heartsShown_) {
    heartsShown_ = true;
    bool any = false;
    for (int32_t i = 0; i < kResultPanels; ++i) {
      if (!gains_[i].heart) continue;
      panels_[i].heart.Show(1);
      any = true;
    }
    if (any) PlayAfresh(scene_.sound.System(), "SYS_SE13.wav");
    return;
  }
  for (int32_t i = 0; i < kResultPanels; ++i) {
    if (!gains_[i].heart) continue;
    heartFrame_[i] = AdvanceHeartFrame(heartFrame_[i], elapsed);
    DrawHeart(i);
  }
}

// Handles one frame: input, then animation, then the OK button. The input is polled once at the
// top, so all the tests below see the same state.
ShiftResultScreen::Outcome ShiftResultScreen::Frame() {
  _INPUTSTATE& input = scene_.inputRecord;
  input.Poll();
  if (Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12)) {
    // A declined quit falls through and the frame goes on as usual.
    if (ConfirmQuit(scene_, context_)) return Outcome::Quit;
  }
  // Read once, after any quit dialog, so that Grow and AnimateHearts compare against the same
  // moment.
  const uint32_t now = GameClockNow();
  Grow(now);
  AnimateHearts(now);
  int x = 0, y = 0;
  input.GetPosition(&x, &y);
  const bool onOk = clickMap_.RegionAt(uint32_t(x), uint32_t(y)) == kOkRegion;
  SetOkFace(onOk ? kFaceHover : kFaceNormal);
  // Enter counts only while the pointer is over the button. OK is accepted during the growth too,
  // and the remaining segments are then never drawn.
  if (onOk && (input.WasReleased(kInputLeftButton) || input.WasReleased(kInputEnter))) {
    SetOkFace(kFacePressed);
    // The pressed face needs a pumped frame before the sleep, because nothing is drawn during
    // those 300 ms.
    if (!PumpFrame(0)) return Outcome::Failed;
    Framework().timer->Sleep(kPressedWaitMs);
    return Outcome::Closed;
  }
  return PumpFrame(0) ? Outcome::Going : Outcome::Failed;
}

bool ShiftResultScreen::Closing() {
  for (int32_t n = 1; n <= kResultClosingFrames; ++n) {
    Place(ResultClosingLayout(n));
    veil_.SetAlpha(ResultClosingVeilAlpha(n));
    // The windows are switched on before the last pump, so they return while the panels are at
    // alpha 17 and the veil at 8, with no bare frame between.
    if (n == kResultClosingFrames) {
      Records().buttons->windowShown = 1;
      scene_.messageWindow.Show(1);
      scene_.infoWindow.Show(1);
    }
    if (!PumpFrame(0)) return false;
  }
  return true;
}

int ShiftResultScreen::Run() {
  HideWindows();
  ReadGains();
  DrawPanels();
  QuietChannels();
  if (!Opening()) return 0;
  // Started after the opening so that its duration does not count and the first arrows wait a full
  // 100 ms.
  growthLast_ = GameClockNow();
  for (;;) {
    switch (Frame()) {
      case Outcome::Going:
        continue;
      case Outcome::Closed:
        return Closing() ? 1 : 0;
      case Outcome::Quit:
      case Outcome::Failed:
        return 0;
    }
  }
}

}  // namespace

int CmdShiftResult(ScriptContext& context, Scene& scene) {
  ShiftResultScreen screen(context, scene);
  return screen.Run();
}
