/*
 * Runs the extra menu on a layer lent by the caller: a button for each unlocked heroine and one to
 * go back. Opening loads the sheets and the click map, reads the unlocks and starts the voice and
 * music; Run then polls, hovers and handles clicks until the menu is left. A heroine's button
 * leads to AfterStory, which runs a whole scenario loop inside the menu and reports whether to go
 * on, leave or end. Run gives 1 when the menu is left normally and 0 when a frame, a fade or the
 * scenario loop failed or a quit was confirmed.
 */
#include "game/screens/extra_screen.h"

#include <memory>

#include "game/scenario/game_phases.h"
#include "game/scenario/scenario_loop.h"
#include "game/scenario/scene.h"
#include "game/screens/extra_screen_rules.h"
#include "game/screens/game_records.h"
#include "game/screens/new_game_registers.h"
#include "game/screens/persistent_flag_sync.h"
#include "game/screens/screen_fades.h"
#include "game/screens/script_variables.h"
#include "game/screens/system_voice.h"
#include "game/system/click_map.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"

namespace {

constexpr char kButtonSheet[] = "fr_ex004";
constexpr char kBackSheet[] = "fr_ex003";
constexpr char kClickMapName[] = "ex_clm";
constexpr char kOpeningPicture[] = "fr_ex001";
constexpr char kBasePicture[] = "fr_ex002";
constexpr char kTitleBackground[] = "fr_st001";
constexpr char kMusic[] = "BGM_03.mp2";
constexpr int32_t kMusicChannel = 1;
constexpr int32_t kAfterStoryStartMode = 4;
constexpr int32_t kFade = 10;
constexpr uint32_t kPressedMs = 150;
constexpr int32_t kBlack = 0;

class ExtraScreen {
 public:
  ExtraScreen(Scene& scene, ScriptContext& context, _FILELAYER& base)
      : scene_(scene), context_(context), base_(base), records_(Records()), input_(scene.inputRecord) {}

  int Run() {
    if (!Opening()) return 0;
    for (;;) {
      input_.Poll();
      if (Framework().signal->PollClose() == 0 || input_.WasReleased(kInputF12)) {
        if (ConfirmQuit(scene_, context_)) return 0;
      }
      int x = 0, y = 0;
      input_.GetPosition(&x, &y);
      int32_t region = map_->RegionAt(uint32_t(x), uint32_t(y));
      // Regions count from 1 and unlocks_ from 0: region 3 tests unlocks_[2]. A locked button
      // becomes region 0, so it neither lights up nor takes a click.
      if (region >= 1 && region <= kExtraHeroines && !unlocks_[region - 1]) region = 0;
      if (region > kExtraBackRegion) region = 0;
      Hover(region);
      bool back = false;
      if (input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter)) {
        if (region >= 1 && region <= kExtraHeroines) {
          const Step step = AfterStory(region);
          if (step != Step::kOn) return step == Step::kTitle ? 1 : 0;
        } else if (region == kExtraBackRegion) {
          back = true;
        }
      }
      if (back || input_.WasReleased(kInputRightButton) || input_.WasReleased(kInputEsc)) {
        DrawBack(ExtraLook::kPressed);
        // The result is kept until the end, so that the replay mark is cleared and the voice
        // stopped even when the frame failed.
        const bool pumped = PumpFrame(0) != 0;
        Framework().timer->Sleep(kPressedMs);
        records_.state->replayHeroine = 0;
        StopSystemVoice(scene_.sound.System());
        return pumped ? 1 : 0;
      }
      if (!PumpFrame(0)) {
        StopSystemVoice(scene_.sound.System());
        return 0;
      }
    }
  }

 private:
  // AfterStory's answer to Run: kOn stays in the menu, kTitle makes Run return 1 and kEnd makes it
  // return 0.
  enum class Step { kOn, kTitle, kEnd };

  _FILESURFACE& Surface() { return base_.GetSurface(); }

  bool Opening() {
    buttons_.Load(kButtonSheet);
    back_.Load(kBackSheet);
    map_ = std::make_unique<_CLICKMAP>(kClickMapName, 0, 0);

    scene_.effect.PrepareFade(nullptr, 0, -1);
    scene_.effect.SetOrder(0, 0);
    Surface().LoadInto(kOpeningPicture);
    if (!UncoverChecked(scene_, context_, kFade)) return false;

    scene_.effect.PrepareFade(nullptr, 0, -1);
    scene_.effect.SetOrder(0, 0);
    Surface().LoadInto(kBasePicture);
    ContextFlags flags(context_);
    // The unlocks are read only here, so the menu keeps them for as long as it runs. Each is
    // copied to the persistent word of the same index, and a locked heroine's button is not drawn,
    // leaving the base picture as it is.
    for (int32_t h = 0; h < kExtraHeroines; ++h) {
      unlocks_[h] = flags.Get(kFirstHeroineUnlockFlag + uint32_t(h));
      records_.persistent->word[h] = unlocks_[h];
      if (unlocks_[h]) DrawHeroine(h + 1, ExtraLook::kNormal);
    }
    if (!UncoverChecked(scene_, context_, kFade)) return false;
    Greet();
    PlayMusic();
    return true;
  }

  void Greet() {
    PersistentFlags& persistent = *records_.persistent;
    const ExtraVoicePick pick =
        PickExtraVoice(unlocks_, records_.message->lastHeroine, GameRandom(), persistent.word[kExtraCompleteWord]);
    // Completion is stored twice, in the persistent word and in the script flag. The word goes
    // back into PickExtraVoice the next time the menu opens.
    if (pick.complete) {
      persistent.word[kExtraCompleteWord] = 1;
      context_.SetInt(kScriptFlag, kExtraCompleteFlag, 1);
    }
    _AUDIOCHANNEL& system = scene_.sound.System();
    system.SetVolume(records_.config->voiceVolume);
    StopSystemVoice(system);
    // A pick of 0 means no greeting; the earlier voice has been stopped all the same.
    if (pick.voice) PlaySystemVoice(system, pick.voice);
  }

  // With music off nothing is played, yet the name and the playing mark are still recorded for
  // channel 1, whose slot is 0. AfterStory calls this again when the menu comes back.
  void PlayMusic() {
    if (records_.config->musicOn) scene_.sound.Play(kMusicChannel, scene_, kMusic, 0);
    scene_.sound.RecordName(kMusicChannel, kMusic);
    records_.loopSounds->channel[kMusicChannel - 1].playing = 1;
  }

  // Draws only when the region changes, the old button first. Region 0 stands for no button.
  void Hover(int32_t region) {
    if (region == hovered_) return;
    if (hovered_) DrawRegion(hovered_, ExtraLook::kNormal);
    if (region) DrawRegion(region, ExtraLook::kHover);
    hovered_ = region;
  }

  void DrawRegion(int32_t region, ExtraLook look) {
    if (region == kExtraBackRegion) {
      DrawBack(look);
    } else {
      DrawHeroine(region, look);
    }
  }

  void DrawHeroine(int32_t heroine, ExtraLook look) {
    // Heroines count from 1 here, but the place and cell rules count from 0.
    const ExtraPoint at = ExtraButtonPlace(heroine - 1), cell = ExtraButtonCell(heroine - 1, look);
    Surface().Blit(at.x, at.y, kExtraButtonWidth, kExtraButtonHeight, &buttons_, cell.x, cell.y);
  }

  void DrawBack(ExtraLook look) {
    const ExtraPoint cell = ExtraBackCell(look);
    Surface().Blit(kExtraBackX, kExtraBackY, kExtraBackWidth, kExtraBackHeight, &back_, cell.x, cell.y);
  }

  void BlackBackground() {
    _FILESURFACE& background = scene_.background.Layer().GetSurface();
    background.SetAlphaAll(1);
    background.Fill(kBlack);
  }

  // Hands the scene over to the scenario and takes it back. The replay heroine and the start mode
  // are each held in the state record and in a script register, so both copies are set before the
  // loop and cleared after it when the menu goes on.
  Step AfterStory(int32_t heroine) {
    GameStateRecord& state = *records_.state;
    DrawHeroine(heroine, ExtraLook::kPressed);
    // Shows the pressed button before the wait; without a pumped frame it would not be seen.
    if (!PumpFrame(0)) return Step::kEnd;
    Framework().timer->Sleep(kPressedMs);
    StopSystemVoice(scene_.sound.System());
    scene_.sound.Stop(kMusicChannel);
    records_.loopSounds->channel[kMusicChannel - 1].playing = 0;
    state.replayHeroine = heroine;
    state.startMode = kAfterStoryStartMode;
    state.mainState = kMainStateScenario;
    records_.message->lastHeroine = 0;
    context_.SetInt(kScriptRegister, kReplayHeroineRegister, heroine);
    context_.SetInt(kScriptRegister, kStartModeRegister, kAfterStoryStartMode);
    // The screen is covered before the menu layer is hidden, so the change to the black background
    // is not seen.
    if (!CoverChecked(scene_, context_, kBlack, kFade)) return Step::kEnd;
    base_.Show(0);
    scene_.background.Layer().Show(0);
    BlackBackground();
    if (!RunScenarioLoop(context_, scene_)) return Step::kEnd;
    ResetSceneForTitle(scene_, context_);
    ResetMessageState();
    // Read after the loop and both resets: a replayHeroine still set leaves the menu, and 0 brings
    // it back.
    if (state.replayHeroine != 0) return Step::kTitle;

    // The after-story returned to the title: the screen goes on.
    context_.LoadFile(kStartupScript);
    // Comes before the two registers are set to 0, so that those writes have the last word.
    InitNewGameRegisters(context_, *records_.persistent);
    state.startMode = 0;
    context_.SetInt(kScriptRegister, kReplayHeroineRegister, 0);
    context_.SetInt(kScriptRegister, kStartModeRegister, 0);
    base_.Show(1);
    DrawHeroine(heroine, ExtraLook::kNormal);
    // The button was just redrawn as normal. Forgetting the hover lets the next Hover light it
    // again if the pointer is still there.
    hovered_ = 0;
    scene_.background.Layer().Show(1);
    scene_.background.Layer().GetSurface().LoadInto(kTitleBackground);
    // Covers the rebuilt menu in black first, so that the fade below starts from a dark screen.
    CoverScreen(scene_, kBlack);
    if (!UncoverChecked(scene_, context_, kFade)) return Step::kEnd;
    PlayMusic();
    input_.Reset();
    return Step::kOn;
  }

  Scene& scene_;
  ScriptContext& context_;
  _FILELAYER& base_;
  GameRecords& records_;
  _INPUTSTATE& input_;
  _FILESURFACE buttons_, back_;
  // Empty until Opening has built it, so Opening has to run before the loop asks it for a region.
  std::unique_ptr<_CLICKMAP> map_;
  int32_t unlocks_[kExtraHeroines] = {};
  int32_t hovered_ = 0;
};

}  // namespace

int RunExtraScreen(Scene& scene, ScriptContext& context, _FILELAYER& base) {
  return ExtraScreen(scene, context, base).Run();
}
