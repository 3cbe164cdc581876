/*
 * Runs the message log as a modal loop that pumps its own frames until the player closes it or the
 * program is to end. Run silences the sounds, hides the game's windows, zooms the panel in, calls
 * Frame repeatedly, then undoes the zoom and brings the windows back. The whole view follows from
 * first_, the number of entries scrolled back from the newest: input changes it, and Fill redraws
 * the rows and moves the thumb to match. The paging arithmetic comes from history_paging, so this
 * code supplies the layers, the input and the timing.
 */
#include "game/screens/history_screen.h"

#include <algorithm>
#include <cstring>

#include "game/scenario/game_phases.h"
#include "game/scenario/message_rules.h"
#include "game/scenario/scene.h"
#include "game/scenario/sound_rules.h"
#include "game/screens/game_records.h"
#include "game/screens/history_paging.h"
#include "game/system/click_map.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"

namespace {

constexpr int32_t kPanelX = 117, kPanelWidth = 566, kScreenHeight = 600;
// The centre of the 566 by 600 panel, so it zooms about its own middle.
constexpr float kPivotX = 283, kPivotY = 300;
constexpr int32_t kVeilMax = 64;
constexpr int32_t kFrames = 20;
// Per frame, over kFrames frames: scale gains 5 percent and reaches 100 on frame 20. Alpha gains
// 13, which would make 260 and is capped at 255. The veil gains 4 and meets kVeilMax on frame 16.
constexpr int32_t kScaleStep = 5, kAlphaStep = 13, kVeilOpenStep = 4, kVeilCloseStep = 3;
constexpr uint32_t kPressMs = 150, kEntryMs = 200;
constexpr int32_t kHeldFrames = 10;
constexpr uint32_t kWhite = 0xFFFFFF, kShadow = 0x404040;

// The panel: rows, arrows and thumb.
constexpr int32_t kRowBottomY = 504, kRowPitch = 84;
constexpr int32_t kButtonSize = 40;
constexpr int32_t kBarX = 530, kUpArrowY = 8, kDownArrowY = 568, kArrowSize = 24;
constexpr int32_t kThumbWidth = 24, kCapHeight = 20, kPieceHeight = 16;
constexpr int32_t kArrowNormal = 96, kArrowHover = 120, kArrowPressed = 168;
constexpr int32_t kThumbNormal = 0, kThumbHover = 24, kThumbDragged = 72;
constexpr int32_t kLookNormal = 0, kLookHover = 1, kLookPressed = 2;

// Regions of "hist_clm": voice buttons from the top row, arrows, track.
constexpr int kUpRegion = 8, kDownRegion = 9, kTrackRegion = 10;

const char* const kTextNames[kHistoryRows] = {"FRM_HISTTEXT01", "FRM_HISTTEXT02", "FRM_HISTTEXT03", "FRM_HISTTEXT04",
                                              "FRM_HISTTEXT05", "FRM_HISTTEXT06", "FRM_HISTTEXT07"};
const char* const kCharNames[kHistoryRows] = {"FRM_HISTCHAR01", "FRM_HISTCHAR02", "FRM_HISTCHAR03", "FRM_HISTCHAR04",
                                              "FRM_HISTCHAR05", "FRM_HISTCHAR06", "FRM_HISTCHAR07"};
const char* const kVoiceNames[kHistoryRows] = {"FRM_HISTVOICE01", "FRM_HISTVOICE02", "FRM_HISTVOICE03",
                                               "FRM_HISTVOICE04", "FRM_HISTVOICE05", "FRM_HISTVOICE06",
                                               "FRM_HISTVOICE07"};

// Row 0 is the bottom row at 504 and row 6 the top one at 504 - 6 * 84 = 0.
int32_t RowY(uint32_t k) { return kRowBottomY - kRowPitch * int32_t(k); }

// FindFile's answer 0 is taken as found.
bool Exists(const char* file) { return Framework().search->FindFile(file, nullptr, kSearchEverywhere) == 0; }

// One line of the view, with k counted up from the bottom. An empty voice marks a row without a
// replay button; the hover and click code tests it before touching the button.
struct Row {
  explicit Row(uint32_t k)
      : text(420, 60, 130001 + int32_t(k), kTextNames[k]),
        speaker(180, 20, 140001 + int32_t(k), kCharNames[k]),
        button("fr_hi003", 150001 + int32_t(k), kVoiceNames[k]) {}
  _TEXTLAYER text;
  _TEXTLAYER speaker;
  _FILELAYER button;
  char voice[sizeof HistoryEntryExtra::voice + 1] = {};
};

// The layers, view position and input state of one showing of the screen. It holds references to
// the scene and context, so both must outlive it.
class HistoryScreen {
 public:
  HistoryScreen(Scene& scene, ScriptContext& context, uint32_t count);
  ~HistoryScreen();
  int Run();

 private:
  enum class Step { Going, Closed, Quit };

  void QuietChannels();
  bool HideWindows();
  void Fill();
  void PlaceThumb();
  void DrawThumb(int32_t column);
  void DrawArrow(int region, int32_t column);
  void SetButtonLook(uint32_t row, int32_t look);
  void Place(int32_t scale, int32_t alpha, int32_t veil);
  bool Opening();
  bool Closing();
  void RestoreWindows();
  Step Frame();
  bool Scroll(int32_t by);
  bool PlayRowVoice(uint32_t row);

  Scene& scene_;
  ScriptContext& context_;
  MessageState& message_;
  _INPUTSTATE& input_;
  // Fixed for the life of the screen: bar_ is sized from it once, and the scroll range is worked
  // out from it.
  const uint32_t count_;
  // Noted at the start, so that RestoreWindows reopens just the window the script was waiting on.
  const bool choicesShown_, chipsShown_;

  _FILELAYER veil_{800, kScreenHeight, 110001, "FRM_HISTSCREEN"};
  _FILELAYER base_{kPanelWidth, kScreenHeight, 110002, "FRM_HISTBASE"};
  _FILELAYER colour_{"fr_hi002", 110003, "FRM_HISTCOLOR"};
  _FILELAYER frame_{"fr_hi001", 110004, "FRM_HISTFRAME"};
  _FILELAYER bar_;
  Row rows_[kHistoryRows] = {Row(0), Row(1), Row(2), Row(3), Row(4), Row(5), Row(6)};
  _FILESURFACE sheet_{"fr_hi004"};
  _CLICKMAP map_{"hist_clm", kPanelX, 0};

  // Stays within 0 and HistoryOldestFirst(count_). Code that changes it must see that Fill
  // follows, or rows and thumb keep the old view.
  uint32_t first_ = 0;
  int hovered_ = 0;
  // The sheet column last drawn. The start value -1 matches no column, so the constructor's first
  // DrawThumb does draw.
  int32_t thumbLook_ = -1;
  bool dragging_ = false;
  // Mouse y and first_ at the moment a drag began; they stay put until the next drag.
  int32_t anchorY_ = 0;
  uint32_t anchorFirst_ = 0;
  int32_t held_ = 0;  // frames an arrow or a paging key has been held
  bool leftWasDown_ = false;
  int32_t alpha_ = 0, veilAlpha_ = 0;
};

HistoryScreen::HistoryScreen(Scene& scene, ScriptContext& context, uint32_t count)
    : scene_(scene),
      context_(context),
      message_(*Records().message),
      input_(scene.inputRecord),
      count_(count),
      choicesShown_(Records().message->waitKind == 2),
      chipsShown_(Records().message->waitKind == 3),
      bar_(kThumbWidth, HistoryThumbHeight(count), 110005, "FRM_HISTBAR") {
  veil_.GetSurface().Fill(0);
  veil_.SetAlpha(0);
  base_.GetSurface().SetAlphaAll(0);
  base_.SetPosition(float(kPanelX), 0);
  base_.AddChild(&colour_);
  base_.AddChild(&frame_);
  base_.AddChild(&bar_);
  colour_.SetPosition(2, 6);
  colour_.SetAlpha(Records().config->windowDensity);
  for (uint32_t k = 0; k < kHistoryRows; ++k) {
    Row& row = rows_[k];
    base_.AddChild(&row.text);
    base_.AddChild(&row.speaker);
    base_.AddChild(&row.button);
    row.text.SetPosition(90, float(RowY(k) + 30));
    row.speaker.SetPosition(90, float(RowY(k) + 10));
    row.button.SetPosition(26, float(RowY(k) + 22));
    for (_TEXTLAYER* layer : {&row.text, &row.speaker}) {
      layer->GetSurface().SetFontSize(16);
      layer->GetSurface().SetShadow(kShadow);
    }
  }
  DrawArrow(kUpRegion, kArrowNormal);
  DrawArrow(kDownRegion, kArrowNormal);
  DrawThumb(kThumbNormal);
  Fill();
  // At alpha 0 the panel does not show in the frame that HideWindows pumps before the zoom begins.
  Place(kScaleStep, 0, 0);
}

// Frees the cursor even when a failed frame ends the screen in the middle of a drag.
HistoryScreen::~HistoryScreen() { input_.ClipCursor(0); }

// Stops effects, the effect loop and the voice, ending lip sync along with a voice that is still
// playing. The loop is the one sound RestoreWindows starts again.
void HistoryScreen::QuietChannels() {
  SoundChannels& sound = scene_.sound;
  for (int32_t n : {kEffectsChannel, kEffectLoopChannel}) {
    if (sound.GetState(n) == kAudioPlaying) sound.Stop(n);
  }
  if (sound.GetState(kVoiceChannel) == kAudioPlaying) {
    scene_.bustups.StopLipSync();
    sound.Stop(kVoiceChannel);
  }
  sound.SetVolume(scene_, kEffectsChannel, 0);
  sound.SetVolume(scene_, kVoiceChannel, 0);
}

// Hides the game's windows and pumps a frame so that they are gone from view before the pause.
// False means that frame failed; nothing is put back then, as Run ends with 0.
bool HistoryScreen::HideWindows() {
  MenuButtonState& buttons = *Records().buttons;
  buttons.windowShown = 0;
  scene_.messageWindow.Show(0);
  scene_.infoWindow.Show(0);
  scene_.choiceWindow.Show(0);
  scene_.chipSelect.Show(0);
  if (!PumpFrame(0)) return false;
  Framework().timer->Sleep(kEntryMs);
  if (message_.skipState == 0) scene_.messageWindow.SetButton(1, 1);
  scene_.messageWindow.SetButton(1, 3);
  const int32_t startMode = Records().state->startMode;
  if (startMode != 4 && startMode != 5) scene_.messageWindow.SetButton(1, 4);
  return true;
}

// Paints onto the panel's own surface. The column picks the look, and the sheet's row 0 holds the
// up arrow, row 24 the down arrow.
void HistoryScreen::DrawArrow(int region, int32_t column) {
  const int32_t y = region == kUpRegion ? kUpArrowY : kDownArrowY;
  base_.GetSurface().Blit(kBarX, y, kArrowSize, kArrowSize, &sheet_, column, region == kUpRegion ? 0 : kArrowSize);
}

// Builds the thumb from a top cap, repeated 16 pixel pieces and a bottom cap, and returns early
// when the look is unchanged, so Frame can call it freely.
void HistoryScreen::DrawThumb(int32_t column) {
  if (column == thumbLook_) return;
  thumbLook_ = column;
  _FILESURFACE& thumb = bar_.GetSurface();
  const int32_t height = HistoryThumbHeight(count_);
  thumb.Blit(0, 0, kThumbWidth, kCapHeight, &sheet_, column, 0);
  // The span need not be a multiple of 16. With 8 entries the height is 512: the last piece starts
  // at 484 and runs to 500, past the cap's start at 492. The bottom cap must therefore be drawn
  // last, to cover the overhang.
  for (int32_t y = kCapHeight; y < height - kCapHeight; y += kPieceHeight) {
    thumb.Blit(0, y, kThumbWidth, kPieceHeight, &sheet_, column, kCapHeight);
  }
  thumb.Blit(0, height - kCapHeight, kThumbWidth, kCapHeight, &sheet_, column, kCapHeight + kPieceHeight);
}

void HistoryScreen::PlaceThumb() { bar_.SetPosition(float(kBarX), float(HistoryThumbTop(count_, first_))); }

// The three looks lie side by side in the button's image; look 2 takes x from 80 to 120.
void HistoryScreen::SetButtonLook(uint32_t row, int32_t look) {
  const SurfaceRect rect{kButtonSize * look, 0, kButtonSize * (look + 1), kButtonSize};
  rows_[row].button.SetSourceRect(&rect);
}

// Redraws all seven rows from first_, row 0 taking the newest entry in view, and then moves the
// thumb. Rows beyond the log are drawn empty, which wipes what they showed before.
void HistoryScreen::Fill() {
  for (uint32_t k = 0; k < kHistoryRows; ++k) {
    Row& row = rows_[k];
    char* text = nullptr;
    void* extra = nullptr;
    uint32_t extraBytes = 0;
    // The index is checked first, so a log shorter than seven entries never asks GetEntry for one
    // past its end.
    const bool present = first_ + k < count_ && scene_.backlog.GetEntry(first_ + k, &text, &extra, &extraBytes);
    char speaker[sizeof HistoryEntryExtra::speaker + 1] = {};
    // Cleared before the record is read, or a row without one would keep the voice of the entry it
    // showed earlier.
    row.voice[0] = '\0';
    if (present && extra) {
      // The log keeps the record unaligned after the text, and a loaded log
      // may keep a shorter one: the rest reads as empty.
      HistoryEntryExtra record{};
      std::memcpy(&record, extra, std::min<size_t>(extraBytes, sizeof record));
      HistorySpeaker(record, speaker);
      HistoryVoice(record, row.voice);
    }
    row.text.GetSurface().DrawText(present && text ? text : "", kTextPlain, kWhite, nullptr);
    row.speaker.GetSurface().DrawText(speaker, kTextPlain, kWhite, nullptr);
    SetButtonLook(k, kLookNormal);
    row.button.Show(row.voice[0] ? 1 : 0);
  }
  PlaceThumb();
}

// Applies one step of the zoom. Scale is in percent; the rows, frame and bar are children of base_
// and are not set one by one.
void HistoryScreen::Place(int32_t scale, int32_t alpha, int32_t veil) {
  base_.SetScale(kPivotX, kPivotY, float(scale), float(scale));
  base_.SetAlpha(alpha);
  veil_.SetAlpha(veil);
}

// The members hold the alphas reached, and Closing counts down from them.
bool HistoryScreen::Opening() {
  for (int32_t n = 1; n <= kFrames; ++n) {
    alpha_ = std::min(255, alpha_ + kAlphaStep);
    veilAlpha_ = std::min(kVeilMax, veilAlpha_ + kVeilOpenStep);
    Place(kScaleStep * n, alpha_, veilAlpha_);
    if (!PumpFrame(0)) return false;
  }
  return true;
}

// Runs the zoom backwards: scale falls from 95 to 0, and alpha goes from 255 to 8 on frame 19 and
// is held at 0 on frame 20.
bool HistoryScreen::Closing() {
  for (int32_t n = 1; n <= kFrames; ++n) {
    alpha_ = std::max(0, alpha_ - kAlphaStep);
    veilAlpha_ = std::max(0, veilAlpha_ - kVeilCloseStep);
    Place(100 - kScaleStep * n, alpha_, veilAlpha_);
    if (!PumpFrame(0)) return false;
  }
  return true;
}

// Undoes QuietChannels for the effect loop and HideWindows for the windows. A one-shot effect or
// voice that was cut off does not resume.
void HistoryScreen::RestoreWindows() {
  GameRecords& records = Records();
  const ConfigRecord& config = *records.config;
  // Channel numbers start at 1 and the records at 0. The loop restarts only if effects are on, its
  // record still says playing and its file is found.
  const LoopSoundSlot& loop = records.loopSounds->channel[kEffectLoopChannel - 1];
  if (config.effectsOn && loop.playing && Exists(loop.name)) {
    _AUDIOCHANNEL& channel = scene_.sound.Channel(kEffectLoopChannel);
    channel.SetVolume(SteppedVolume(kEffectLoopChannel, config.effectsVolume, loop.volumeStep));
    channel.Load(loop.name);
    channel.Command(kAudioPlay | kAudioLoop);
    Framework().audioLayer->Update(0);
  }
  records.buttons->windowShown = 1;
  scene_.messageWindow.Show(1);
  // Comes after Show(1), so a window the game has disallowed ends up hidden.
  if (records.buttons->windowAllowed == 0) scene_.messageWindow.Show(0);
  ApplyInfoWindow(scene_, config.infoWindowOn);
  if (choicesShown_) scene_.choiceWindow.Show(1);
  if (chipsShown_) scene_.chipSelect.Show(1);
}

// Moves one entry, older for a positive by and newer for a negative one, and tells whether the
// view moved. Only the sign counts. Never pass 0: it would take the newer branch and wrap first_
// when that is 0.
bool HistoryScreen::Scroll(int32_t by) {
  const uint32_t oldest = HistoryOldestFirst(count_);
  if (by > 0 && first_ >= oldest) return false;
  if (by < 0 && first_ == 0) return false;
  first_ = by > 0 ? first_ + 1 : first_ - 1;
  return true;
}

// Needs a row with a voice. A voice whose file is missing plays nothing, but the button still
// shows its press. False means the frame failed.
bool HistoryScreen::PlayRowVoice(uint32_t row) {
  SetButtonLook(row, kLookPressed);
  const char* voice = rows_[row].voice;
  if (Exists(voice)) {
    SoundChannels& sound = scene_.sound;
    sound.Stop(kVoiceChannel);  // at the configured volume, any fade on it ended
    _AUDIOCHANNEL& channel = sound.Channel(kVoiceChannel);
    channel.Load(voice);
    channel.Command(kAudioPlay);
    Framework().audioLayer->Update(0);
  }
  // The pressed look has to reach the screen before the sleep, or the pause would show the old
  // one.
  if (!PumpFrame(0)) return false;
  Framework().timer->Sleep(kPressMs);
  SetButtonLook(row, kLookHover);
  return true;
}

// Handles one frame of input and pumps it. A running drag takes over the mouse, and the hover,
// click and key handling is skipped until the button is let go. Otherwise one action is chosen per
// frame, in the order of the else-if chain.
HistoryScreen::Step HistoryScreen::Frame() {
  input_.Poll();
  int x = 0, y = 0;
  input_.GetPosition(&x, &y);
  // The quit question waits until a drag is over, as the cursor is clipped during one.
  if (!dragging_ && (Framework().signal->PollClose() == 0 || input_.WasReleased(kInputF12))) {
    if (ConfirmQuit(scene_, context_)) return Step::Quit;
  }
  const bool leftDown = input_.IsDown(kInputLeftButton) != 0;
  // True only in the frame the button goes down, so sliding onto the thumb with the button already
  // held starts no drag.
  const bool pressed = leftDown && !leftWasDown_;
  leftWasDown_ = leftDown;
  uint32_t before = first_;
  const int32_t thumbTop = HistoryThumbTop(count_, first_);
  const int32_t panelX = x - kPanelX;
  const bool onThumb =
      panelX >= kBarX && panelX < kBarX + kThumbWidth && y >= thumbTop && y < thumbTop + HistoryThumbHeight(count_);

  if (dragging_) {
    // Worked out from the anchor each frame and not added up, so rounding does not build up. With
    // 20 entries the thumb can travel 72 pixels for 13 entries: moving up 30 gives 30 * 13 / 72 =
    // 5 entries.
    first_ = HistoryFirstAfterDrag(count_, anchorFirst_, y - anchorY_);
    if (!leftDown) {
      dragging_ = false;
      input_.ClipCursor(0);
      DrawThumb(onThumb ? kThumbHover : kThumbNormal);
      // Otherwise the release that ends the drag could count as a click in the next frame.
      input_.Reset();
    }
  } else {
    const int region = map_.RegionAt(uint32_t(x), uint32_t(y));
    // Hover looks: arrows, thumb, the voice button of a row with a voice.
    if (region != hovered_) {
      if (hovered_ == kUpRegion || hovered_ == kDownRegion) DrawArrow(hovered_, kArrowNormal);
      // Regions number the voice buttons from the top and rows count from the bottom: region 1 is
      // row 6 and region 7 is row 0.
      if (hovered_ >= 1 && hovered_ <= 7 && rows_[7 - hovered_].voice[0]) SetButtonLook(7 - hovered_, kLookNormal);
      if (region == kUpRegion || region == kDownRegion) DrawArrow(region, kArrowHover);
      if (region >= 1 && region <= 7 && rows_[7 - region].voice[0]) SetButtonLook(7 - region, kLookHover);
      hovered_ = region;
    }
    DrawThumb(onThumb ? kThumbHover : kThumbNormal);

    // Enter acts as a click at the mouse's place.
    const bool clicked = input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter);
    int32_t scroll = input_.IsWheel(kInputWheelUp) ? 1 : input_.IsWheel(kInputWheelDown) ? -1 : 0;
    int pressedArrow = 0;
    if (input_.WasReleased(kInputPageUp) || (clicked && region == kUpRegion)) pressedArrow = kUpRegion;
    if (input_.WasReleased(kInputPageDown) || (clicked && region == kDownRegion)) pressedArrow = kDownRegion;
    const bool holdUp =
        input_.IsDown(kInputPageUp) || ((leftDown || input_.IsDown(kInputEnter)) && region == kUpRegion);
    const bool holdDown =
        input_.IsDown(kInputPageDown) || ((leftDown || input_.IsDown(kInputEnter)) && region == kDownRegion);
    // Counts frames in a row. From the 11th on, the view moves one entry every frame; letting go
    // sets the count back to 0.
    held_ = holdUp || holdDown ? held_ + 1 : 0;
    if (held_ > kHeldFrames) scroll = holdUp ? 1 : -1;

    if (clicked && region >= 1 && region <= 7 && rows_[7 - region].voice[0]) {
      if (!PlayRowVoice(uint32_t(7 - region))) return Step::Quit;
    } else if (pressedArrow) {
      // Filled at once so that the pressed arrow and the moved view appear in the same frame.
      // Setting before to the new first_ keeps the end of Frame from filling again.
      if (Scroll(pressedArrow == kUpRegion ? 1 : -1)) Fill();
      before = first_;
      DrawArrow(pressedArrow, kArrowPressed);
      if (!PumpFrame(0)) return Step::Quit;
      Framework().timer->Sleep(kPressMs);
      DrawArrow(pressedArrow, region == pressedArrow ? kArrowHover : kArrowNormal);
    } else if (scroll) {
      Scroll(scroll);
    } else if (input_.WasReleased(kInputHome)) {
      first_ = HistoryOldestFirst(count_);
    } else if (input_.WasReleased(kInputEnd)) {
      first_ = 0;
    } else if (pressed && HistoryScrolls(count_) && (onThumb || region == kTrackRegion)) {
      // A press on the bare track first brings the thumb to the mouse. The anchor is taken after
      // that, so the drag goes on from the new view.
      if (!onThumb) first_ = HistoryFirstAtTrack(count_, y);
      dragging_ = true;
      anchorY_ = y;
      anchorFirst_ = first_;
      input_.ClipCursor(1);
      DrawThumb(kThumbDragged);
    } else if (input_.WasReleased(kInputRightButton) || input_.WasReleased(kInputEsc)) {
      return Step::Closed;
    }
  }
  if (first_ != before) Fill();
  scene_.StepSoundFades();
  return PumpFrame(0) ? Step::Going : Step::Quit;
}

// The order matters: sounds and windows go before the zoom and return after it. The early returns
// skip the restoring because the program is ending.
int HistoryScreen::Run() {
  QuietChannels();
  if (!HideWindows()) return 0;
  if (!Opening()) return 0;
  for (;;) {
    const Step step = Frame();
    if (step == Step::Quit) return 0;
    if (step == Step::Closed) break;
  }
  if (!Closing()) return 0;
  RestoreWindows();
  return 1;
}

}  // namespace

int RunHistoryScreen(Scene& scene, ScriptContext& context) {
  uint32_t count = 0;
  // An unreadable log opens as an empty one.
  if (!scene.backlog.GetCount(&count)) count = 0;
  int answer = 0;
  {
    // The inner block destroys the screen, and with it the cursor clip, before the input is reset.
    HistoryScreen screen(scene, context, std::min(count, kBacklogCapacity));
    answer = screen.Run();
  }
  // The closing key must not act again in the loop.
  scene.inputRecord.Reset();
  return answer;
}
