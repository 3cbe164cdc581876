/*
 * Shows the title, then loops over input until a button, a close request or a failed frame ends
 * it. Opening builds the picture that the buttons are drawn into, so it must precede the loop and
 * every DrawButton call. A pressed button goes through Act to a handler, which either returns to
 * the loop or ends the screen. Steps that can end it answer a Next, and anything but kOn is passed
 * straight up to Run.
 */
#include "game/screens/title_screen.h"

#include <memory>

#include "game/scenario/game_phases.h"
#include "game/scenario/movie_requests.h"
#include "game/scenario/restore_after_load.h"
#include "game/scenario/save_load_screen.h"
#include "game/screens/cg_gallery.h"
#include "game/screens/config_screen.h"
#include "game/screens/extra_screen.h"
#include "game/scenario/scenario_trace.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/new_game_registers.h"
#include "game/screens/persistent_flag_sync.h"
#include "game/screens/screen_fades.h"
#include "game/screens/script_variables.h"
#include "game/screens/system_voice.h"
#include "game/screens/title_rules.h"
#include "game/system/click_map.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "plugin/host_services.h"

namespace {

constexpr char kBaseName[] = "FRM_TITLEBASE";
constexpr int32_t kBaseOrder = 480001;
constexpr char kOpeningPicture[] = "fr_st001";
constexpr char kBasePicture[] = "fr_st002";
constexpr char kButtonSheet[] = "fr_st003";
constexpr char kClickMapName[] = "tte_clm";
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr char kTitleMusic[] = "BGM_00.mp2";
constexpr int32_t kMusicChannel = 1;
constexpr char kSystemDataFile[] = "savedata\\save00.sav";
constexpr char kSkipOpeningQuestion[] = "オープニングを飛ばしますか？";
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kQuickFade = 5;
constexpr int32_t kFade = 10;
constexpr uint32_t kPressedMs = 150;
constexpr int32_t kCaptureScreen = -1;

// How a step of the screen went on: the screen goes on; a game begins or a
// replay ended the title phase (the screen answers 1); the program ends (0).
enum class Next { kOn, kBegin, kReplay, kLeave };

ScenarioTrace* Trace() { return ActiveScenarioTrace(); }

// Holds references to the context, scene, records and input, which must outlive it, and owns the
// base layer, the button sheet and the click map.
class TitleScreen {
 public:
  TitleScreen(ScriptContext& context, Scene& scene)
      : context_(context), scene_(scene), records_(Records()), input_(scene.inputRecord) {}

  int Run() {
    const Next next = RunSteps();
    if (next == Next::kLeave) {
      // Whatever ended the screen, the program ends with it.
      records_.state->mainState = kMainStateLeave;
      return 0;
    }
    return 1;
  }

 private:
  Next RunSteps() {
    GameStateRecord& state = *records_.state;
    state.startMode = 0;
    // SubScreen takes a nonzero replayHeroine as a sign that a replay ended the title, so a value
    // left from before would end it wrongly.
    state.replayHeroine = 0;
    InitNewGameRegisters(context_, *records_.persistent);
    // Worked out once and kept until the screen ends, so unlocks that change meanwhile do not
    // alter the buttons.
    for (int32_t b = 1; b <= kTitleButtons; ++b) available_[b] = TitleButtonAvailable(b, state, *records_.persistent);
    // The greeting and the music wait until the fades are through.
    if (Next next = Opening(); next != Next::kOn) return next;
    Greet();
    PlayMusic();
    input_.Reset();
    // The map is given button 1's corner, 176 by 368, and the loop takes its region numbers as
    // button numbers.
    map_ = std::make_unique<_CLICKMAP>(kClickMapName, uint32_t(TitleButtonPlace(1).x), uint32_t(TitleButtonPlace(1).y));
    const uint32_t limit = Trace() ? Trace()->TitleIdleLimit(kTitleIdleLimitMs) : kTitleIdleLimitMs;
    // An active trace can shorten or lengthen the idle limit and name one button to press without
    // the mouse.
    int32_t steered = Trace() ? Trace()->TitleButton() : 0;
    TraceStep("title");
    idleStart_ = GameClockNow();
    for (;;) {
      input_.Poll();
      const bool close = Framework().signal->PollClose() == 0 || input_.WasReleased(kInputF12);
      if (close) {
        if (ConfirmQuit(scene_, context_)) return Next::kLeave;
        // Time spent in the quit question must not count as idle.
        idleStart_ = GameClockNow();
      }
      if (TitleIdleExpired(idleStart_, GameClockNow(), limit)) {
        if (Next next = Attract(); next != Next::kOn) return next;
      }
      int x = 0, y = 0;
      input_.GetPosition(&x, &y);
      int32_t region = map_->RegionAt(uint32_t(x), uint32_t(y));
      // Tested in this order, the region is known to be 1-6 before it indexes `available_`. An
      // unavailable button then counts as no button, so it neither hovers nor presses.
      if (region < 1 || region > kTitleButtons || !available_[region]) region = 0;
      // Enter presses the button under the mouse; there is no separate keyboard selection.
      bool pressed = input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter);
      if (steered >= 1 && steered <= kTitleButtons && available_[steered]) {
        region = steered;
        pressed = true;
      }
      // Cleared after the first pass even if the button was unavailable, so the trace presses at
      // most once.
      steered = 0;
      Hover(region);
      if (region && pressed) {
        StopSystemVoice(scene_.sound.System());
        DrawButton(region, TitleLook::kPressed);
        // The frame is pumped before the sleep so that the pressed look is on screen for those 150
        // ms.
        if (!PumpFrame(0)) return Next::kLeave;
        Framework().timer->Sleep(kPressedMs);
        if (Next next = Act(region); next != Next::kOn) return next;
      }
      if (!PumpFrame(0)) return Next::kLeave;
    }
  }

  // The opening fades: onto "fr_st001", across to the title picture, then
  // the buttons drawn onto it.
  Next Opening() {
    scene_.background.Layer().Show(1);
    scene_.background.Layer().GetSurface().LoadInto(kOpeningPicture);
    if (Next next = FadeFromColour(0, kQuickFade); next != Next::kOn) return next;
    // Made at the picture's size, so that a missing picture still leaves a
    // surface to draw the buttons into.
    base_ = std::make_unique<_FILELAYER>(kScreenWidth, kScreenHeight, kBaseOrder, kBaseName);
    base_->GetSurface().LoadInto(kBasePicture);
    base_->Show(1);
    // The cross fade starts from the last frame shown, so the base layer has to be loaded and
    // raised before it. The same holds for the buttons drawn before the second fade.
    if (Next next = CrossFade(kQuickFade); next != Next::kOn) return next;
    sheet_.Load(kButtonSheet);
    DrawAllButtons();
    return CrossFade(kFade);
  }

  void Greet() {
    GameStateRecord& state = *records_.state;
    // The file is looked for on disk only. It decides between the first run's voice and the
    // others.
    const TitleVoiceInputs in{Framework().search->FindFile(kSystemDataFile, nullptr, kSearchDisk) != 0,
                              state.titleVoicePlayed, records_.message->lastHeroine, GameRandom(),
                              records_.persistent->word[kHeroineTenVoiceWord]};
    const TitleVoicePick pick = PickTitleVoice(in);
    // The data file is written only at the end of the program, so without this mark a return to
    // the title would play the first run's voice again.
    if (pick.firstRun) state.titleVoicePlayed = 1;
    _AUDIOCHANNEL& system = scene_.sound.System();
    system.SetVolume(records_.config->voiceVolume);
    PlaySystemVoice(system, pick.voice);
  }

  void PlayMusic() {
    if (records_.config->musicOn) scene_.sound.Play(kMusicChannel, scene_, kTitleMusic, 0);
    // The name and the playing mark are set even with the music turned off, so they do not prove
    // that anything sounds.
    scene_.sound.RecordName(kMusicChannel, kTitleMusic);
    records_.loopSounds->channel[kMusicChannel - 1].playing = 1;
  }

  // Leaves the playing mark alone: Start clears it itself, while Attract keeps it because the
  // music comes back.
  void StopMusic() {
    if (scene_.sound.GetState(kMusicChannel) == kAudioPlaying) scene_.sound.Stop(kMusicChannel);
  }

  // After more than the idle time: the screen turns white, the opening movie
  // plays, and the title comes back from black with its music.
  Next Attract() {
    if (Next next = FadeToColour(kWhite); next != Next::kOn) return next;
    TraceStep("attract");
    StopMusic();
    if (!PlayMovieScreen(scene_, context_, kOpeningMovie)) return Next::kLeave;
    if (Next next = FadeFromColour(0, kFade); next != Next::kOn) return next;
    TraceStep("attract end");
    if (records_.config->musicOn) scene_.sound.Play(kMusicChannel, scene_, kTitleMusic, 0);
    // Without a new start time the next pass would find the limit exceeded and play the movie
    // again.
    idleStart_ = GameClockNow();
    return Next::kOn;
  }

  Next Act(int32_t button) {
    switch (button) {
      case kTitleStart:
        return Start();
      case kTitleLoad:
        return Load();
      case kTitleConfig:
        if (!RunConfigScreen(scene_, context_)) return Next::kLeave;
        BackToIdle(button);
        return Next::kOn;
      case kTitleGallery:
      case kTitleExtras:
        return SubScreen(button);
      case kTitleExit:
        return Exit();
      default:
        return Next::kOn;
    }
  }

  Next Start() {
    GameStateRecord& state = *records_.state;
    StopMusic();
    // The channel array counts from 0, so channel 1 is entry 0.
    records_.loopSounds->channel[kMusicChannel - 1].playing = 0;
    state.startMode = 0;
    // The question below therefore appears over a black screen.
    if (Next next = FadeToColour(0); next != Next::kOn) return next;
    if (state.openingSeen) {
      if (ConfirmDialog(scene_, kSkipOpeningQuestion, context_, 0)) state.startMode = 1;
      // The dialog's answer does not tell a refusal from quitting, so the main state is checked as
      // well.
      if (state.mainState == kMainStateLeave) return Next::kLeave;
    }
    return Begin();
  }

  Next Load() {
    GameStateRecord& state = *records_.state;
    SaveLoadScreen screen;
    if (!RunSaveLoadList(screen, context_, scene_, 0)) return Next::kLeave;
    // A true answer from the list only means the program goes on; `loadChosen` tells a picked save
    // from backing out.
    if (state.loadChosen) {
      // The title's two layers are hidden before the restore so that they do not cover the loaded
      // scene.
      scene_.background.Layer().Show(0);
      base_->Show(0);
      if (!RestoreAfterLoad(screen, context_, scene_)) return Next::kLeave;
      return Begin();
    }
    BackToIdle(kTitleLoad);
    return Next::kOn;
  }

  Next SubScreen(int32_t button) {
    const int answer = button == kTitleGallery ? RunCgGallery(scene_, context_, *base_)
                                               : RunExtraScreen(scene_, context_, *base_);
    if (!answer) return Next::kLeave;
    // Checked before the title is drawn again, since after a replay the screen ends at once.
    if (records_.state->replayHeroine != 0) return Next::kReplay;
    // The sub-screen's last picture has to be captured before the base is repainted, so that the
    // fade leads from it to the title.
    scene_.effect.PrepareFade(nullptr, 0, kCaptureScreen);
    base_->GetSurface().LoadInto(kBasePicture);
    DrawAllButtons();
    if (Next next = FadeOutChecked(kFade); next != Next::kOn) return next;
    PlayMusic();
    // DrawAllButtons has drawn the normal looks, so no button counts as hovered; the next pass
    // highlights the one under the mouse.
    hovered_ = 0;
    idleStart_ = GameClockNow();
    return Next::kOn;
  }

  // The last heroine's goodbye, else one of the heroines this game
  // unlocked; then the farewell and the quit signal.
  Next Exit() {
    PersistentFlags& persistent = *records_.persistent;
    const int32_t last = records_.message->lastHeroine;
    ContextFlags flags(context_);
    if (!IsHeroine(last)) {
      // PickFarewellVoice reads the words and not the flags, so they are refreshed first. With a
      // valid last heroine it ignores them, and the copy is skipped.
      for (uint32_t h = 0; h < kHeroineUnlockWords; ++h) persistent.word[h] = flags.Get(kFirstHeroineUnlockFlag + h);
    }
    const char* voice = PickFarewellVoice(last, persistent.word, GameRandom());
    PullPersistentFlags(persistent, flags);
    PlayFarewell(scene_, context_, voice);
    Framework().signal->Raise(1);
    return Next::kLeave;
  }

  // A new game starts or a loaded one goes on.
  Next Begin() {
    BeginScenarioPhase(scene_, context_);
    return Next::kBegin;
  }

  // The button goes from the pressed look back to the hover look. That agrees with `hovered_`,
  // which Hover set to this button before the press.
  void BackToIdle(int32_t button) {
    DrawButton(button, TitleLook::kHover);
    idleStart_ = GameClockNow();
  }

  void DrawButton(int32_t button, TitleLook look) {
    const TitlePoint at = TitleButtonPlace(button);
    const TitlePoint cell = TitleSheetCell(button, look);
    // The look is painted into the base picture itself and stays until another is drawn, so each
    // change of state needs its own call.
    base_->GetSurface().Blit(at.x, at.y, kTitleButtonWidth, kTitleButtonHeight, &sheet_, cell.x, cell.y);
  }

  void DrawAllButtons() {
    for (int32_t b = 1; b <= kTitleButtons; ++b)
      DrawButton(b, available_[b] ? TitleLook::kNormal : TitleLook::kUnavailable);
  }

  // The hovered button's look follows the mouse; hovering keeps the idle time.
  void Hover(int32_t region) {
    if (region == hovered_) return;
    if (region) DrawButton(region, TitleLook::kHover);
    // The loop passes only available buttons, so the one being left returns to the normal look,
    // not the unavailable one.
    if (hovered_) DrawButton(hovered_, TitleLook::kNormal);
    hovered_ = region;
  }

  static Next Checked(bool goesOn) { return goesOn ? Next::kOn : Next::kLeave; }

  Next FadeOutChecked(int32_t step) { return Checked(UncoverChecked(scene_, context_, step)); }

  // The effect layer, filled with `colour` and raised, uncovers the screen.
  Next FadeFromColour(int32_t colour, int32_t step) {
    CoverScreen(scene_, colour);
    return FadeOutChecked(step);
  }

  // The captured screen fades into what the layers now show.
  Next CrossFade(int32_t step) { return Checked(CrossFadeChecked(scene_, context_, step)); }

  // The effect layer, filled with `colour` and raised, covers the screen.
  Next FadeToColour(int32_t colour) { return Checked(CoverChecked(scene_, context_, colour, kFade)); }

  ScriptContext& context_;
  Scene& scene_;
  GameRecords& records_;
  _INPUTSTATE& input_;
  std::unique_ptr<_FILELAYER> base_;
  _FILESURFACE sheet_;
  std::unique_ptr<_CLICKMAP> map_;
  // One entry more than there are buttons, so that button numbers index it directly; entry 0 stays
  // false.
  bool available_[kTitleButtons + 1] = {};
  int32_t hovered_ = 0;
  uint32_t idleStart_ = 0;
};

}  // namespace

// The object is a temporary, so its layer, sheet and click map are gone before the caller goes on.
int RunTitleScreen(ScriptContext& context, Scene& scene) { return TitleScreen(context, scene).Run(); }
