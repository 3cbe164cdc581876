/*
 * Runs the settings screen as one blocking call. Run sets up the state, draws everything, plays
 * the opening and then repeats Frame until it returns something other than Going. Frame turns the
 * mouse position into a region number, and that one number drives hover looks, help text, sound
 * samples, drags and clicks. Settings are written straight into the shared config record and the
 * drawing code reads them back from there, so a change has to be stored before the redraw. When
 * PumpFrame returns false the loop ends and the caller gets 0.
 */
#include "game/screens/config_screen.h"

#include <algorithm>

#include "game/scenario/game_phases.h"
#include "game/scenario/message_rules.h"
#include "game/scenario/scenario_trace.h"
#include "game/scenario/scene.h"
#include "game/scenario/sound_rules.h"
#include "game/screens/config_controls.h"
#include "game/screens/config_sliders.h"
#include "game/screens/game_records.h"
#include "game/system/click_map.h"
#include "game/system/dialog_speaker.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"

namespace {

constexpr int32_t kScreenWidth = 800, kScreenHeight = 600, kHalfWidth = 400;
constexpr int32_t kVeilAlpha = 64;
constexpr int32_t kTempLayerScreenIndex = 3;  // order 600001
constexpr int32_t kOpeningFrames = 10, kClosingFrames = 10;
constexpr uint32_t kPressMs = 150, kArrowPressMs = 100;
constexpr int32_t kHeldFrames = 10;
// Serves both as an answer of the host's screen-mode calls and as a third value of fullScreen_
// beside 0 and 1.
constexpr int kFixedMode = -2;
constexpr int32_t kTitleFadeStep = 26;  // ten steps to opaque

// Sheet rows and columns.
constexpr int32_t kRow = 24;
// These are pixel offsets into the knob sheet, unlike the row and column numbers below, which are
// multiplied by a cell size when used.
constexpr int32_t kKnobNormal = 0, kKnobHover = 10, kKnobDisabled = 20, kKnobDragged = 30;
constexpr int32_t kKnobWidth = 10, kKnobHeight = 24;
constexpr int32_t kArrowSize = 26;
constexpr int32_t kIconSize = 40, kIconPitch = 60;
constexpr int32_t kSpeedWidth = 50;
constexpr int32_t kVoiceRowOff = 0, kVoiceRowOffHover = 1, kVoiceRowDisabled = 2, kVoiceRowOn = 3;
constexpr int32_t kIconNormal = 0, kIconHover = 1, kIconDisabled = 2, kIconChosen = 3;
constexpr int32_t kButtonNormal = 0, kButtonHover = 1, kButtonPressed = 2;
constexpr int32_t kScreenModeDisabledRow = 4;

constexpr uint32_t kHelpShadow = 0x404040, kWhite = 0xFFFFFF;

const char* const kKnobNames[6] = {"FRM_CNFSLBAR01", "FRM_CNFSLBAR02", "FRM_CNFSLBAR03",
                                   "FRM_CNFSLBAR04", "FRM_CNFSLBAR05", "FRM_CNFSLBAR06"};

// The four sample sounds: volume slider n plays on channel kSampleChannel[n].
constexpr int32_t kSampleChannel[5] = {0, 1, 5, 3, 4};
// Indexed by slider - 1, while kSampleChannel is indexed by the slider itself. The voice entry is
// null because StartSample picks that file when it starts the sample.
const char* const kSampleFile[4] = {"BGM_01.mp2", "SE006.wav", "ME011.wav", nullptr};

// Regions whose halves share one sheet: the first region of the pair, the
// sheet and the width of one half.
struct PairLook {
  // The other half has to be region first + 1; DrawPair and DrawRegion both count on it.
  int first;
  int sheet;
  int32_t width;
};
// The order has to match kSheetFiles, since the constructor loads sheet i from name i; kSheets is
// the count and stays last.
enum Sheet { kSwitches, kSkip, kInfo, kScreenMode, kVoices, kArrows, kKnobs, kButtons, kIcons, kSpeeds, kSheets };
const char* const kSheetFiles[kSheets] = {"fr_cf004", "fr_cf005", "fr_cf006", "fr_cf007", "fr_cf008",
                                          "fr_cf009", "fr_cf010", "fr_cf011", "fr_cf012", "fr_cf013"};
// The order matters in one place: Frame redraws the screen-mode pair as kPairs[5], so a new entry
// belongs after it.
constexpr PairLook kPairs[] = {{kCfgMusicOn, kSwitches, 90},     {kCfgEffectsOn, kSwitches, 90},
                               {kCfgAmbientOn, kSwitches, 90},   {kCfgVoiceOn, kSwitches, 90},
                               {kCfgInfoOn, kInfo, 138},         {kCfgFullScreen, kScreenMode, 138},
                               {kCfgAnimationOn, kSwitches, 90}, {kCfgSkipAll, kSkip, 153},
                               {kCfgDramaOn, kSwitches, 90},     {kCfgCursorOn, kSwitches, 90}};

bool Exists(const char* file) { return Framework().search->FindFile(file, nullptr, kSearchEverywhere) == 0; }

// The host's screen mode, kFixedMode while the host does not let it change.
int HostFullScreen() {
  // An answer other than 0 or kFixedMode counts as windowed.
  int mode = 0;
  const int answer = Framework().window->GetFullScreen(&mode);
  if (answer == kFixedMode) return kFixedMode;
  return answer == 0 && mode == 1 ? 1 : 0;
}

// Relies on the volume sliders being numbered 1 to 4 without a gap, so that 0, meaning no slider,
// fails the test.
bool IsVolumeSlider(int slider) { return slider >= kMusicSlider && slider <= kVoiceSlider; }

// Holds one visit to the screen. The constructor loads and places the layers but leaves them
// hidden, and Run brings them up. The record members are references, so there is no working copy
// to discard and closing does not undo a change.
class ConfigScreen {
 public:
  ConfigScreen(Scene& scene, ScriptContext& context);
  ~ConfigScreen();
  int Run();

 private:
  // Tells Run how to go on. Closed still needs the closing animation, while ToTitle has already
  // faded the picture and set the main state.
  enum class Step { Going, Closed, ToTitle, Quit };

  ConfigSituation Situation() const;
  bool Live(int region) const { return ConfigRegionLive(config_, Situation(), region); }
  int32_t SliderValue(int slider) const;
  bool SliderOn(int slider) const;

  void DrawAll();
  void DrawPair(const PairLook& pair);
  void DrawSpeakers();
  void DrawSpeeds();
  void DrawIcons();
  void DrawButton(int region, int32_t look);
  void DrawArrow(int region, int32_t look);
  void DrawKnob(int slider);
  void DrawRegion(int region);
  void ShowHelp(int region);
  void ApplySlider(int slider, int32_t value);
  void SetDensityKnob(int32_t p);

  void QuietChannels();
  bool Opening();
  Step Frame();
  void Hover(int region);
  Step Click(int region);
  void SwitchSound(int region);
  void StartSample(int slider);
  void StopSample(int slider);
  void StopSamples();
  void UpdateSamples(int slider);
  bool Press(int region);
  bool Closing(int button);
  Step BackToTitle();
  void HideScreen();

  Scene& scene_;
  ScriptContext& context_;
  ConfigRecord& config_;
  MessageState& message_;
  _INPUTSTATE& input_;

  _FILELAYER base_{"fr_cf001", 600021, "FRM_CNFBASE"};
  _FILELAYER helpBase_{"fr_cf002", 600011, "FRM_HELPBASE"};
  _TEXTLAYER helpText_{450, 56, 600013, "FRM_CNFHELPTEXT"};
  _FILELAYER sample_{"fr_cf014", 600012, "FRM_CNFWNDDN"};
  _FILELAYER drama_{200, 24, 600031, "FRM_CNFDRAMA"};
  _FILELAYER cursors_{280, 40, 600041, "FRM_CNFCURSOR"};
  _FILELAYER left_{kArrowSize, kArrowSize, 600051, "FRM_CNFLEFT"};
  _FILELAYER right_{kArrowSize, kArrowSize, 600052, "FRM_CNFRIGHT"};
  // Knob n - 1 belongs to slider n.
  _FILELAYER knobs_[6] = {
      {kKnobWidth, kKnobHeight, 600022, kKnobNames[0]}, {kKnobWidth, kKnobHeight, 600023, kKnobNames[1]},
      {kKnobWidth, kKnobHeight, 600024, kKnobNames[2]}, {kKnobWidth, kKnobHeight, 600025, kKnobNames[3]},
      {kKnobWidth, kKnobHeight, 600026, kKnobNames[4]}, {kKnobWidth, kKnobHeight, 600027, kKnobNames[5]}};
  _FILELAYER open1_{kHalfWidth, kScreenHeight, 600061, "FRM_CNFOPEN1"};
  _FILELAYER open2_{kHalfWidth, kScreenHeight, 600062, "FRM_CNFOPNE2"};
  _FILESURFACE sheets_[kSheets];
  _CLICKMAP map_{"conf_clm", 0, 0};
  _FILESURFACE capture_{kScreenWidth, kScreenHeight};

  int hovered_ = 0;  // the live region under the mouse, a knob counted as its bar
  int drag_ = 0;     // the slider being dragged
  // Knob position 0-200, not the density. The record keeps the density derived from it, so the two
  // should change together through SetDensityKnob.
  int32_t densityKnob_ = 0;
  int fullScreen_ = 0;
  // True while a sample started by this screen is looping; StopSample touches no channel without
  // it, which leaves the scene's own sounds alone.
  bool sampling_[5] = {};  // by volume slider
  // The button's state one frame ago, needed to tell a fresh press from a button that is merely
  // held.
  bool leftWasDown_ = false;
  int32_t arrowHeld_ = 0;        // frames the left button has been held on a density arrow
  int closeButton_ = kCfgClose;  // the button the closing shows pressed
};

ConfigScreen::ConfigScreen(Scene& scene, ScriptContext& context)
    : scene_(scene),
      context_(context),
      config_(*Records().config),
      message_(*Records().message),
      input_(scene.inputRecord) {
  for (int i = 0; i < kSheets; ++i) sheets_[i].Load(kSheetFiles[i]);
  helpBase_.SetPosition(246, 14);
  helpText_.SetPosition(275, 21);
  helpText_.GetSurface().SetFontSize(18);
  helpText_.GetSurface().SetShadow(kHelpShadow);
  sample_.SetPosition(434, 348);
  drama_.SetPosition(542, 273);
  cursors_.SetPosition(452, 471);
  left_.SetPosition(438, 368);
  right_.SetPosition(722, 368);
  open2_.SetPosition(kHalfWidth, 0);
  // These surfaces start fully transparent because the drawing does not cover all of them: the
  // cursor icons are 40 wide at a pitch of 60, which leaves 20 clear pixels between neighbours.
  for (_FILELAYER* layer : {&drama_, &cursors_, &left_, &right_}) layer->GetSurface().SetAlphaAll(0);
  HideScreen();
  open1_.Show(0);
  open2_.Show(0);
}

// Run can end in the middle of a drag, when the cursor is still clipped; releasing it here covers
// every way out.
ConfigScreen::~ConfigScreen() { input_.ClipCursor(0); }

// A fixed mode is passed on as its own flag with mode 0, so the value -2 never reaches the region
// rules.
ConfigSituation ConfigScreen::Situation() const {
  return {message_.autoMode, fullScreen_ == kFixedMode, fullScreen_ == kFixedMode ? 0 : fullScreen_};
}

int32_t ConfigScreen::SliderValue(int slider) const {
  switch (slider) {
    case kMusicSlider:
      return config_.musicVolume;
    case kEffectsSlider:
      return config_.effectsVolume;
    case kAmbientSlider:
      return config_.ambientVolume;
    case kVoiceSlider:
      return config_.voiceVolume;
    case kAnimationSpeedSlider:
      return config_.animationSpeed;
    // The density slider answers with its knob position, which is the unit that SliderKnobPlace
    // and SliderValueAtMouse use for it.
    default:
      return densityKnob_;
  }
}

bool ConfigScreen::SliderOn(int slider) const { return Live(ConfigRegionOfSlider(slider)); }

void ConfigScreen::HideScreen() {
  for (_FILELAYER* layer : {&base_, &helpBase_, &sample_, &drama_, &cursors_, &left_, &right_}) layer->Show(0);
  helpText_.Show(0);
  for (_FILELAYER& knob : knobs_) knob.Show(0);
}

// Picks the sheet row from the state: 0 unlit, 1 unlit under the mouse, 2 lit, 4 when the host
// fixes the screen mode. The second half is read one width further right, so the right half of a
// 90-wide pair under the mouse comes from (90, 24).
void ConfigScreen::DrawPair(const PairLook& pair) {
  for (int half = 0; half < 2; ++half) {
    const int region = pair.first + half;
    const ConfigRect r = ConfigRegionRect(region);
    int32_t row;
    if (pair.sheet == kScreenMode && fullScreen_ == kFixedMode) {
      row = kScreenModeDisabledRow;
    } else {
      // A half is lit while the setting is its own; only an unlit half reacts.
      const bool lit = !Live(region);
      row = (lit ? 2 : 0) + (!lit && hovered_ == region ? 1 : 0);
    }
    base_.GetSurface().Blit(r.x, r.y, pair.width, kRow, &sheets_[pair.sheet], pair.width * half, kRow * row);
  }
}

// Redraws the whole row of speakers. With voices off each one takes the disabled row whatever its
// own switch says, and that switch keeps its value for later.
void ConfigScreen::DrawSpeakers() {
  for (int region = kCfgFirstSpeaker; region <= kCfgLastSpeaker; ++region) {
    const int i = region - kCfgFirstSpeaker;
    const ConfigRect r = ConfigRegionRect(region);
    int32_t row = kVoiceRowDisabled;
    if (config_.voiceOn) {
      row = config_.characterVoiceOn[i] ? kVoiceRowOn : hovered_ == region ? kVoiceRowOffHover : kVoiceRowOff;
    }
    base_.GetSurface().Blit(r.x, r.y, r.w, kRow, &sheets_[kVoices], r.w * i, kRow * row);
  }
}

void ConfigScreen::DrawSpeeds() {
  for (int i = 0; i < 4; ++i) {
    const int32_t row = config_.autoSpeed == i ? 1 : 0;
    drama_.GetSurface().Blit(kSpeedWidth * i, 0, kSpeedWidth, kRow, &sheets_[kSpeeds], kSpeedWidth * i, kRow * row);
  }
}

void ConfigScreen::DrawIcons() {
  for (int i = 0; i < 5; ++i) {
    int32_t row = kIconDisabled;
    if (config_.customCursor) {
      row = config_.cursorChoice == i ? kIconChosen : hovered_ == kCfgFirstCursor + i ? kIconHover : kIconNormal;
    }
    // The sheet packs the icons without gaps while the layer spaces them: icon 2 is read at x 80
    // and drawn at x 120.
    cursors_.GetSurface().Blit(kIconPitch * i, 0, kIconSize, kIconSize, &sheets_[kIcons], kIconSize * i,
                               kIconSize * row);
  }
}

// Here the look selects the column and the button the row, the other way round from the arrows.
void ConfigScreen::DrawButton(int region, int32_t look) {
  const ConfigRect r = ConfigRegionRect(region);
  base_.GetSurface().Blit(r.x, r.y, r.w, r.h, &sheets_[kButtons], r.w * look, kRow * (region - kCfgClose));
}

void ConfigScreen::DrawArrow(int region, int32_t look) {
  _FILELAYER& arrow = region == kCfgDensityLeft ? left_ : right_;
  const int32_t column = region == kCfgDensityLeft ? 0 : kArrowSize;
  arrow.GetSurface().Blit(0, 0, kArrowSize, kArrowSize, &sheets_[kArrows], column, kArrowSize * look);
}

// Knobs are small layers of their own, so moving one needs no repair of the base picture. Disabled
// wins over dragged, and dragged over hovered. drag_ and hovered_ are read here, so callers have
// to update them before drawing.
void ConfigScreen::DrawKnob(int slider) {
  _FILELAYER& knob = knobs_[slider - 1];
  const KnobPlace place = SliderKnobPlace(slider, SliderValue(slider));
  knob.SetPosition(float(place.x), float(place.y));
  int32_t look = kKnobNormal;
  if (!SliderOn(slider))
    look = kKnobDisabled;
  else if (drag_ == slider)
    look = kKnobDragged;
  else if (hovered_ == ConfigRegionOfSlider(slider))
    look = kKnobHover;
  knob.GetSurface().Blit(0, 0, kKnobWidth, kKnobHeight, &sheets_[kKnobs], look, 0);
}

// Redraws the smallest unit that contains the region, which for speakers, speeds, icons and pairs
// is the whole group. A region that fits no case draws nothing.
void ConfigScreen::DrawRegion(int region) {
  if (region >= kCfgFirstSpeaker && region <= kCfgLastSpeaker) return DrawSpeakers();
  if (region >= kCfgFirstSpeed && region <= kCfgLastSpeed) return DrawSpeeds();
  if (region >= kCfgFirstCursor && region <= kCfgLastCursor) return DrawIcons();
  if (region >= kCfgClose && region <= kCfgQuit)
    return DrawButton(region, hovered_ == region ? kButtonHover : kButtonNormal);
  if (region == kCfgDensityLeft || region == kCfgDensityRight) {
    return DrawArrow(region, hovered_ == region ? kButtonHover : kButtonNormal);
  }
  if (const int slider = ConfigSliderOfRegion(region)) return DrawKnob(slider);
  for (const PairLook& pair : kPairs) {
    if (region == pair.first || region == pair.first + 1) return DrawPair(pair);
  }
}

void ConfigScreen::DrawAll() {
  for (const PairLook& pair : kPairs) DrawPair(pair);
  DrawSpeakers();
  DrawSpeeds();
  DrawIcons();
  // Buttons and arrows are drawn in their normal look without asking hovered_, so a caller that
  // keeps a hover has to restore it afterwards.
  for (int region = kCfgClose; region <= kCfgQuit; ++region) DrawButton(region, kButtonNormal);
  DrawArrow(kCfgDensityLeft, kButtonNormal);
  DrawArrow(kCfgDensityRight, kButtonNormal);
  for (int slider = kMusicSlider; slider <= kDensitySlider; ++slider) DrawKnob(slider);
}

void ConfigScreen::ShowHelp(int region) {
  char text[192];
  ConfigHelpText(region, text);
  helpText_.GetSurface().DrawText(text, kTextPlain, kWhite, nullptr);
}

// Moves the knob and everything that follows from it. Position 100 gives 100 * 51 / 40 = 127,
// which goes to the record, to the help box and sample window as a preview, and to the scene's
// message and choice windows.
void ConfigScreen::SetDensityKnob(int32_t p) {
  densityKnob_ = p;
  config_.windowDensity = DensityOfKnob(p);
  helpBase_.SetAlpha(config_.windowDensity);
  sample_.SetAlpha(config_.windowDensity);
  scene_.messageWindow.SetAlpha(config_.windowDensity);
  scene_.choiceWindow.SetAlpha(config_.windowDensity);
  DrawKnob(kDensitySlider);
}

void ConfigScreen::ApplySlider(int slider, int32_t value) {
  switch (slider) {
    case kMusicSlider:
      config_.musicVolume = value;
      break;
    case kEffectsSlider:
      config_.effectsVolume = value;
      break;
    case kAmbientSlider:
      config_.ambientVolume = value;
      break;
    case kVoiceSlider:
      config_.voiceVolume = value;
      break;
    case kAnimationSpeedSlider:
      config_.animationSpeed = value;
      break;
    default:
      // Returns early because SetDensityKnob draws its own knob and no sound volume is involved.
      return SetDensityKnob(value);
  }
  // Music 1, effects 2 with its loop, ambient 3, voices 4.
  if (IsVolumeSlider(slider)) scene_.sound.SetVolume(scene_, slider, 0);
  if (slider == kEffectsSlider) scene_.sound.Channel(kEffectLoopChannel).SetVolume(config_.effectsVolume);
  DrawKnob(slider);
}

// Stops the effect and voice that are still playing but lets the loops run on, so the volume
// sliders can be heard on them. Lip movement stops along with the voice. A running fade is
// finished before the volumes are set, so that it does not go on changing them.
void ConfigScreen::QuietChannels() {
  SoundChannels& sound = scene_.sound;
  if (sound.GetState(kEffectsChannel) == kAudioPlaying) sound.Stop(kEffectsChannel);
  if (sound.GetState(kVoiceChannel) == kAudioPlaying) {
    scene_.bustups.StopLipSync();
    sound.Stop(kVoiceChannel);
  }
  sound.FinishFade(scene_);
  for (int32_t n : {1, 2, 3, kEffectLoopChannel}) sound.SetVolume(scene_, n, 0);
}

// Plays two animations of ten frames. First a dark band grows from the middle, from rows 240-360
// at k = 1 to the full height at k = 9. Then the darkened picture is cut into two halves that
// shrink towards the outer edges and uncover the settings.
bool ConfigScreen::Opening() {
  TempLayer& temp = scene_.tempLayer;
  temp.SetOrder(kTempLayerScreenIndex);
  temp.Layer().GetSurface().Fill(0);
  for (int32_t k = 1; k <= kOpeningFrames; ++k) {
    const int32_t top = std::max<int32_t>(0, 270 - 30 * k), bottom = std::min<int32_t>(kScreenHeight, 330 + 30 * k);
    const SurfaceRect band{0, top, kScreenWidth, bottom};
    temp.Layer().SetSourceRect(&band);
    temp.Layer().SetPosition(0, float(top));
    if (k == 1) temp.Show(kVeilAlpha);
    if (!PumpFrame(0)) return false;
  }
  // Has to come after the last band frame was shown and before the screen's own layers appear, or
  // the two halves would show the wrong picture.
  capture_.CaptureScreen(kCaptureLastFrame);
  open1_.GetSurface().Blit(0, 0, kHalfWidth, kScreenHeight, &capture_, 0, 0);
  open2_.GetSurface().Blit(0, 0, kHalfWidth, kScreenHeight, &capture_, kHalfWidth, 0);
  open1_.Show(1);
  open2_.Show(1);
  for (_FILELAYER* layer : {&base_, &helpBase_, &sample_, &drama_, &cursors_, &left_, &right_}) layer->Show(1);
  helpText_.Show(1);
  for (_FILELAYER& knob : knobs_) knob.Show(1);
  for (int32_t k = 0; k < kOpeningFrames; ++k) {
    // The left half narrows from 360 pixels to 0 and the right one starts at 40 and ends at 400,
    // so at k = 9 both are empty and hiding them makes no jump.
    const SurfaceRect leftPart{0, 0, 360 - 40 * k, kScreenHeight};
    const SurfaceRect rightPart{40 + 40 * k, 0, kHalfWidth, kScreenHeight};
    open1_.SetSourceRect(&leftPart);
    open2_.SetSourceRect(&rightPart);
    // Moving the layer by the same amount as its source edge keeps the pixels in place, so the
    // half is wiped away and does not slide.
    open2_.SetPosition(float(kHalfWidth + rightPart.left), 0);
    if (!PumpFrame(0)) return false;
  }
  open1_.Show(0);
  open2_.Show(0);
  return true;
}

void ConfigScreen::StartSample(int slider) {
  const LoopSoundSlots& slots = *Records().loopSounds;
  const int32_t n = kSampleChannel[slider];
  // Nothing starts when the sample already runs, the slider is disabled, or the scene's own loop
  // is recorded as playing on that channel; that loop then serves to judge the volume.
  if (sampling_[slider] || !SliderOn(slider) || slots.channel[n - 1].playing) return;
  const char* file = kSampleFile[slider - 1];
  if (slider == kVoiceSlider) {
    const DialogSpeaker speaker = ChooseDialogSpeaker(context_);
    file = ConfigSampleVoice(speaker.heroine, speaker.secondVariant);
  }
  // With the file missing sampling_ stays false, so the next frame under the same slider tries
  // again.
  if (!Exists(file)) return;
  _AUDIOCHANNEL& channel = scene_.sound.Channel(n);
  channel.Load(file);
  channel.Command(kAudioPlay | kAudioLoop);
  Framework().audioLayer->Update(0);
  sampling_[slider] = true;
}

void ConfigScreen::StopSample(int slider) {
  if (!sampling_[slider]) return;
  sampling_[slider] = false;
  scene_.sound.Stop(kSampleChannel[slider]);
}

void ConfigScreen::StopSamples() {
  for (int slider = kMusicSlider; slider <= kVoiceSlider; ++slider) StopSample(slider);
}

// Called on each frame that gets as far as the hover step. After it at most one sample runs, and 0
// stops them all.
void ConfigScreen::UpdateSamples(int slider) {
  for (int s = kMusicSlider; s <= kVoiceSlider; ++s) {
    if (s == slider)
      StartSample(s);
    else
      StopSample(s);
  }
}

// Leaves at once when nothing changed, which spares a redraw on every frame. hovered_ has to
// change before the two draws, since they read it to tell the old region from the new.
void ConfigScreen::Hover(int region) {
  if (region == hovered_) return;
  const int was = hovered_;
  hovered_ = region;
  DrawRegion(was);
  DrawRegion(region);
  ShowHelp(region);
}

// Reads the switch from the record, so it has to run after the click was applied. Regions other
// than the music, effects and ambient switches leave the channels alone.
void ConfigScreen::SwitchSound(int region) {
  // The scene's own sound of the channel: restarted when recorded playing,
  // stopped when its switch goes off.
  int32_t n = 0;
  bool on = false;
  switch (region) {
    case kCfgMusicOn:
    case kCfgMusicOff:
      n = 1;
      on = config_.musicOn;
      break;
    case kCfgEffectsOn:
    case kCfgEffectsOff:
      n = kEffectLoopChannel;
      on = config_.effectsOn;
      break;
    case kCfgAmbientOn:
    case kCfgAmbientOff:
      n = 3;
      on = config_.ambientOn;
      break;
    default:
      return;
  }
  const LoopSoundSlot& slot = Records().loopSounds->channel[n - 1];
  if (!on) {
    scene_.sound.Stop(n);
    // Effects use two channels: the loop handled above and the one for single effects, and both
    // have to fall silent.
    if (n == kEffectLoopChannel) scene_.sound.Stop(kEffectsChannel);
    return;
  }
  // Switching on restarts only what the scene had recorded as playing; an idle channel stays
  // silent.
  if (!slot.playing || !Exists(slot.name)) return;
  _AUDIOCHANNEL& channel = scene_.sound.Channel(n);
  channel.Load(slot.name);
  channel.Command(kAudioPlay | kAudioLoop);
  Framework().audioLayer->Update(0);
}

// The frame has to be pumped before the sleep, or the pressed look would not be on screen during
// the 150 ms pause. Callers replace the look themselves when the screen stays open.
bool ConfigScreen::Press(int region) {
  DrawButton(region, kButtonPressed);
  if (!PumpFrame(0)) return false;
  Framework().timer->Sleep(kPressMs);
  return true;
}

// Handles the buttons that leave the screen first, then the screen mode, which belongs to the
// host, and hands the rest to ApplyConfigSwitch. Only a click that was accepted reaches the sound,
// cursor and redraw steps at the end.
ConfigScreen::Step ConfigScreen::Click(int region) {
  const ConfigSituation situation = Situation();
  // On the title screen the title button simply closes; closeButton_ remembers which button
  // Closing has to show pressed.
  if (region == kCfgClose || (region == kCfgTitle && Records().state->mainState == kMainStateTitle)) {
    closeButton_ = region;
    return Step::Closed;
  }
  if (region == kCfgTitle) return BackToTitle();
  if (region == kCfgQuit) {
    if (!Press(kCfgQuit)) return Step::Quit;
    StopSamples();
    if (ConfirmQuit(scene_, context_)) return Step::Quit;
    // The player declined, so the button goes back from its pressed look to the hover look;
    // hovered_ has not changed and Hover would not redraw it.
    DrawButton(kCfgQuit, kButtonHover);
    return Step::Going;
  }
  if (region == kCfgFullScreen || region == kCfgWindowed) {
    if (!ConfigRegionLive(config_, situation, region)) return Step::Going;
    if (Framework().window->SetFullScreen(region == kCfgFullScreen ? 1 : 0) == kFixedMode)
      fullScreen_ = kFixedMode;
    else
      fullScreen_ = HostFullScreen();
  } else if (!ApplyConfigSwitch(config_, message_.autoMode, situation, region)) {
    return Step::Going;
  }
  SwitchSound(region);
  if ((region >= kCfgFirstCursor && region <= kCfgLastCursor) || region == kCfgCursorOn || region == kCfgCursorOff) {
    Framework().window->SetCursorFile(CursorFileFor(config_));
  }
  // The click empties the help box; the regions' looks follow the new state.
  hovered_ = 0;
  // With hovered_ at 0, the next frame's Hover sees a change and brings back the look and help of
  // a live region that is still under the mouse.
  DrawAll();
  ShowHelp(0);
  return Step::Going;
}

// Asks, fades and only then sets the main state, so an end of the program on the way leaves that
// state as it was. The samples stop before the question appears.
ConfigScreen::Step ConfigScreen::BackToTitle() {
  if (!Press(kCfgTitle)) return Step::Quit;
  StopSamples();
  if (!ConfirmDialog(scene_, "タイトル画面に戻ります。\nよろしいですか？", context_, 1)) {
    // The dialog returns false both for a refusal and when the program is ending; these two checks
    // tell them apart.
    if (Records().state->mainState == kMainStateLeave || Framework().signal->IsEnding() == 0) return Step::Quit;
    DrawButton(kCfgTitle, kButtonHover);
    return Step::Going;
  }
  GameStateRecord& state = *Records().state;
  base_.GetSurface().CaptureScreen(kCaptureLastFrame);
  scene_.effect.PrepareFade(nullptr, 0, 0);
  if (!scene_.effect.FadeIn(input_, kTitleFadeStep, 1)) return Step::Quit;
  // A close request still pending after the fade is asked about now. The flag is cleared first,
  // and declining goes on to the title.
  if (state.closePending) {
    state.closePending = 0;
    if (ConfirmQuit(scene_, context_)) return Step::Quit;
  }
  state.mainState = kMainStateTitle;
  scene_.tempLayer.Reset();
  return Step::ToTitle;
}

// One pass of the loop, in a fixed order: input, close request, host mode, running drag, hover,
// new drag, arrows, clicks, closing keys. A drag that continues skips the rest, so hover and
// samples stay as they were at its start. Each path that returns Going has pumped a frame.
ConfigScreen::Step ConfigScreen::Frame() {
  input_.Poll();
  int x = 0, y = 0;
  input_.GetPosition(&x, &y);
  // Not asked during a drag, while the cursor is clipped.
  if (!drag_ && (Framework().signal->PollClose() == 0 || input_.WasReleased(kInputF12))) {
    StopSamples();
    if (ConfirmQuit(scene_, context_)) return Step::Quit;
  }
  // The mode can change outside this screen, so it is compared on every frame and just its pair is
  // redrawn.
  const int mode = HostFullScreen();
  if (mode != fullScreen_) {
    fullScreen_ = mode;
    DrawPair(kPairs[5]);
  }

  const bool leftDown = input_.IsDown(kInputLeftButton) != 0;
  // Only the first frame of a press may grab a slider; moving onto a bar with the button already
  // down does not.
  const bool pressed = leftDown && !leftWasDown_;
  leftWasDown_ = leftDown;

  if (drag_) {
    // Only x counts during a drag. The frame of the release still applies its position before the
    // drag ends.
    ApplySlider(drag_, SliderValueAtMouse(drag_, x));
    if (!leftDown) {
      const int slider = drag_;
      drag_ = 0;
      input_.ClipCursor(0);
      DrawKnob(slider);
      hovered_ = -1;  // judged afresh below
    } else {
      return PumpFrame(0) ? Step::Going : Step::Quit;
    }
  }

  // The region under the mouse; a knob stands for its bar.
  int region = map_.RegionAt(uint32_t(x), uint32_t(y));
  for (int slider = kMusicSlider; slider <= kDensitySlider; ++slider) {
    const KnobPlace place = SliderKnobPlace(slider, SliderValue(slider));
    // The right and bottom edges are excluded: a knob at x 180 covers 180 to 189. The test also
    // lets a knob be grabbed where it stands out beyond its bar in the click map.
    if (x >= place.x && x < place.x + kKnobWidth && y >= place.y && y < place.y + kKnobHeight) {
      region = ConfigRegionOfSlider(slider);
    }
  }
  // From here on a region that does not react counts as none, so it gets no hover, help, drag or
  // click.
  if (!Live(region)) region = 0;
  Hover(region);
  const int slider = ConfigSliderOfRegion(region);
  UpdateSamples(IsVolumeSlider(slider) ? slider : 0);

  if (pressed && slider) {
    drag_ = slider;
    input_.ClipCursor(1);
    // The press itself already moves the knob to the mouse, without waiting for a movement.
    ApplySlider(slider, SliderValueAtMouse(slider, x));
    return PumpFrame(0) ? Step::Going : Step::Quit;
  }

  if (region == kCfgDensityLeft || region == kCfgDensityRight) {
    const int direction = region == kCfgDensityLeft ? -1 : 1;
    // Taken before the counter changes, because the frame of the release sets the counter to 0.
    // Repeating starts on the eleventh held frame, and a release after that must not add the
    // single step of a click.
    const bool wasHeld = arrowHeld_ > kHeldFrames;
    arrowHeld_ = leftDown ? arrowHeld_ + 1 : 0;
    if (arrowHeld_ > kHeldFrames) SetDensityKnob(DensityArrowHeld(densityKnob_, direction));
    // A release ends a hold without a click's step.
    if (!wasHeld && (input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter))) {
      SetDensityKnob(DensityArrowClick(densityKnob_, direction));
      DrawArrow(region, kButtonPressed);
      if (!PumpFrame(0)) return Step::Quit;
      Framework().timer->Sleep(kArrowPressMs);
      // No region has the value -1 here, so Hover does not return early and replaces the pressed
      // look. Whether the arrow still reacts is asked again because the step changed the density.
      hovered_ = -1;
      Hover(Live(region) ? region : 0);
    }
  } else {
    arrowHeld_ = 0;
    if (region && (input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter))) {
      const Step step = Click(region);
      if (step != Step::Going) return step;
    }
  }
  // closeButton_ still names the close button here, since Click returns Closed as soon as it sets
  // another.
  if (input_.WasReleased(kInputRightButton) || input_.WasReleased(kInputEsc)) return Step::Closed;
  return PumpFrame(0) ? Step::Going : Step::Quit;
}

// Undoes the opening: shows the button pressed, gives the channels their scene volumes again,
// hides the settings behind the temporary layer and wipes that layer away towards the middle.
bool ConfigScreen::Closing(int button) {
  if (!Press(button)) return false;
  StopSamples();
  SoundChannels& sound = scene_.sound;
  for (int32_t n : {1, 2, 3}) sound.SetVolume(scene_, n, 1);
  const LoopSoundSlot& loop = Records().loopSounds->channel[kEffectLoopChannel - 1];
  // The loop channel gets its volume directly, combined from the effects setting and the step
  // recorded for that loop.
  sound.Channel(kEffectLoopChannel)
      .SetVolume(SteppedVolume(kEffectLoopChannel, config_.effectsVolume, loop.volumeStep));
  if (message_.autoMode) {
    message_.skipState = 0;
    scene_.messageWindow.SetButton(1, 1);
  }
  TempLayer& temp = scene_.tempLayer;
  temp.Load(-1, nullptr);
  const SurfaceRect whole{0, 0, kScreenWidth, kScreenHeight};
  temp.Layer().SetSourceRect(&whole);
  temp.Layer().SetPosition(0, 0);
  // The layer is opaque over the whole screen before the settings are hidden, so the windows can
  // change behind it.
  temp.Show(255);
  HideScreen();
  if (Records().state->mainState == kMainStateScenario && message_.commandId != 4) {
    // The info window setting takes effect here and not at the click, because the window belongs
    // to the scene beneath.
    ApplyInfoWindow(scene_, config_.infoWindowOn);
  }
  for (int32_t k = 1; k <= kClosingFrames; ++k) {
    // Each frame cuts 40 pixels from both sides: 40 to 760 at k = 1, nothing left at k = 10. The
    // layer moves with its left edge, so the picture stands still.
    const SurfaceRect part{40 * k, 0, kScreenWidth - 40 * k, kScreenHeight};
    temp.Layer().SetSourceRect(&part);
    temp.Layer().SetPosition(float(part.left), 0);
    if (!PumpFrame(0)) return false;
  }
  temp.Reset();
  return true;
}

int ConfigScreen::Run() {
  // Both values have to be known before DrawAll, which draws the screen-mode pair and the density
  // knob from them.
  fullScreen_ = HostFullScreen();
  densityKnob_ = KnobOfDensity(config_.windowDensity);
  DrawAll();
  // Set straight from the record and not through SetDensityKnob, which would rewrite it: density 4
  // gives knob 4, and knob 4 gives density 5.
  helpBase_.SetAlpha(config_.windowDensity);
  sample_.SetAlpha(config_.windowDensity);
  QuietChannels();
  if (!Opening()) return 0;
  TraceStep("configuration");
  for (;;) {
    switch (Frame()) {
      case Step::Going:
        continue;
      case Step::Closed: {
        const bool closed = Closing(closeButton_);
        TraceStep("configuration end");
        return closed ? 1 : 0;
      }
      case Step::ToTitle:
        return 1;
      case Step::Quit:
        // The other two endings have already stopped their samples.
        StopSamples();
        return 0;
    }
  }
}

}  // namespace

int RunConfigScreen(Scene& scene, ScriptContext& context) {
  ConfigScreen screen(scene, context);
  return screen.Run();
}
