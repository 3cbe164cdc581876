/*
 * Runs the game from opening the window to saving the system data. RunGame alternates the title
 * and scenario phases by the main state in the shared records: TitlePhase or the screens it calls
 * choose the next state, and BeginScenarioPhase prepares the screen for a new or a loaded game.
 * After a scenario that answers nonzero, the scene is emptied first and the message records
 * second, since emptying the scene still reads them. PumpFrame turns the video layer's result into
 * 1 for going on and 0 for ending, the sense the loops here test.
 */
#include "game/scenario/game_phases.h"

#include <new>

#include "game/scenario/game_commands.h"
#include "game/scenario/scenario_loop.h"
#include "game/scenario/scenario_trace.h"
#include "game/scenario/scene.h"
#include "game/screens/debug_menu.h"
#include "game/screens/game_records.h"
#include "game/screens/logo_sequence.h"
#include "game/screens/new_game_registers.h"
#include "game/screens/persistent_flag_sync.h"
#include "game/screens/system_data.h"
#include "game/screens/script_variables.h"
#include "game/screens/title_screen.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "plugin/host_services.h"

namespace {

// The window title is the game's product title.
constexpr char kWindowTitle[] = "Kelvosys";
constexpr uint32_t kVideoOpenFlags = 0xB0000001;
constexpr int32_t kFarewellOrderIndex = 5;

// A loop ended by a failed frame pump: the host is ending the program.
bool ProgramEnding() {
  _ISignal* signal = Framework().signal;
  return signal && signal->IsEnding() == 0;
}

void TitlePhase(ScriptContext& context, Scene& scene) {
  // FindFile answers 0 when the file is found; without the startup script this step is skipped.
  if (Framework().search->FindFile(kStartupScript, nullptr, kSearchEverywhere) == 0) {
    Framework().script->LoadFile(context.GetHandle(), kStartupScript);
  }
  // Logos that were cut short skip the title; RunGame then checks whether the program is ending.
  if (Records().state->showLogos && !RunLogoSequence(scene, context)) return;
  ScenarioTrace* trace = ActiveScenarioTrace();
  if (!trace || !trace->RunsDebugMenu()) {
    RunTitleScreen(context, scene);
    return;
  }
  // A test build's menu prepares a new game as the title does.
  GameStateRecord& state = *Records().state;
  state.startMode = 0;
  state.replayHeroine = 0;
  InitNewGameRegisters(context, *Records().persistent);
  trace->Step("debug menu");
  // A menu left without a choice ends the game, as there is no title screen to fall back to here.
  if (RunDebugMenu(context, scene)) {
    BeginScenarioPhase(scene, context);
  } else {
    state.mainState = kMainStateLeave;
  }
}

}  // namespace

// The host calls answer 0 for success while this answers 1, hence the inverted tests. The first
// failure stops the rest.
int GameStartup() {
  FrameworkHost& host = Framework();
  host.window->SetTitle(kWindowTitle);
  host.window->SetIconFile(nullptr);
  if (host.window->Show(800, 600) != 0) return 0;
  host.mouse->SetPosition(400, 300);
  if (host.videoLayer->Open(kVideoOpenFlags) != 0) return 0;
  return host.audioLayer->Open(0) == 0 ? 1 : 0;
}

void BeginScenarioPhase(Scene& scene, ScriptContext& context) {
  GameRecords& records = Records();
  GameStateRecord& state = *records.state;
  records.message->lastHeroine = 0;
  state.mainState = kMainStateScenario;
  // A new game passes its start mode to the script and starts behind a fully opaque effect layer,
  // with the background hidden and filled with 0.
  if (!state.loadChosen) {
    context.SetInt(kScriptRegister, kStartModeRegister, state.startMode);
    scene.effect.SetAlpha(255);
    scene.effect.Show(1);
    _FILELAYER& background = scene.background.Layer();
    background.Show(0);
    background.GetSurface().SetAlphaAll(1);
    // Filled so that the previous picture is not left in the layer when the background is shown
    // again.
    background.GetSurface().Fill(0);
  } else if (records.message->commandId != 0) {
    // A message being restored keeps it for the scenario loop.
    state.loadChosen = 0;
  }
}

// Every pumped frame is also reported to the active trace, if there is one.
int PumpFrame(int32_t value) {
  if (ScenarioTrace* trace = ActiveScenarioTrace()) trace->Frame();
  return Framework().videoLayer->Update(value) == 0 ? 1 : 0;
}

int RunGame() {
  // A failed start is a failed run, not a normal end.
  if (!GameStartup()) return -1;
  LoadSystemData();
  ScriptContext* context = new (std::nothrow) ScriptContext(ContextRole::Main);
  // The scene is built on the context, so it is only tried once the context exists, and it is
  // deleted first below.
  Scene* scene = context ? new (std::nothrow) Scene(*context) : nullptr;
  GameStateRecord& state = *Records().state;
  while (context && scene && state.mainState != kMainStateLeave) {
    int answer = 1;
    if (state.mainState == kMainStateTitle) {
      TitlePhase(*context, *scene);
    } else if (state.mainState == kMainStateScenario) {
      answer = RunScenarioLoop(*context, *scene);
      // An answer of 0 means the game is being left, so the scene is not prepared for another
      // title.
      if (answer) {
        ResetSceneForTitle(*scene, *context);
        ResetMessageState();
      }
    }
    // Whatever state a phase left, a pump that failed means the program ends.
    if (ProgramEnding()) break;
  }
  if (context) {
    context->Close();
  }
  delete scene;
  delete context;
  // Reached after any successful start, even when the context or the scene could not be allocated.
  SaveSystemData();
  return 0;
}

// Hides and empties the windows, pictures and sounds, then puts the displays back to their
// starting values. Call it before ResetMessageState, because waitKind still tells which choice
// display is open.
int ResetSceneForTitle(Scene& scene, ScriptContext& context) {
  GameRecords& records = Records();
  MessageState& message = *records.message;
  MenuButtonState& buttons = *records.buttons;
  // Raised while the parts are taken down and lowered after the frame update that follows.
  message.sceneBusy = 1;
  scene.messageWindow.DrawText(24, "", 0);
  scene.messageWindow.DrawName("");
  scene.messageWindow.Show(0);
  buttons.windowShown = 0;
  scene.infoWindow.Show(0);
  scene.background.ClearEffect();
  scene.background.Hide();
  scene.bustups.ApplyEffectAll(0, 0, 0xFFFFFF);
  scene.bustups.HideAll();
  scene.bustups.Emotions().StopAll();
  FrameUpdateInfo(scene, 0);
  message.sceneBusy = 0;
  for (int32_t button = 1; button <= 4; ++button) scene.messageWindow.SetButton(1, button);
  // Only the display the script was waiting on needs emptying: the choice rows for 2, the chip
  // selection for 3.
  if (message.waitKind == 2) {
    for (int32_t row = 1; row <= kChoiceRows; ++row) scene.choiceWindow.ClearRow(row);
  } else if (message.waitKind == 3) {
    scene.chipSelect.Clear();
  }
  // The same date, weekday and money the info window is built with. The animate argument of 0 sets
  // money and gauge without a roll or its sound.
  scene.infoWindow.DrawDate(710, 7);
  scene.infoWindow.RollMoney(20000, 0, scene.sound.System());
  scene.messageWindow.AnimateGauge(70, 0, scene.inputRecord, scene.sound.System());
  for (int32_t n = 1; n <= 5; ++n) {
    scene.sound.Stop(n);
    // Channels count from 1 and their records from 0. Clearing the record with the sound keeps a
    // stopped loop from being listed as playing.
    records.loopSounds->channel[n - 1] = LoopSoundSlot{};
  }
  if (scene.sound.System().GetState() == kAudioPlaying) scene.sound.System().Command(kAudioStop);
  Framework().scriptLog->ClearLog(context.GetHandle());
  // The unlocks are taken in before the merged state is pushed back.
  ContextFlags flags(context);
  SyncLeavingGame(*records.persistent, flags);
  return 1;
}

void ResetMessageState() { ResetRecordsForTitle(Records()); }

// Brightens the screen from 100 to 200 in steps of 2, about 50 frames, and then waits for the
// system channel to fall silent. A released button or key cuts this short. A missing voice file is
// passed over.
int PlayFarewell(Scene& scene, ScriptContext& context, const char* voice) {
  GameRecords& records = Records();
  MessageState& message = *records.message;
  FrameworkHost& host = Framework();
  scene.tempLayer.Reset();
  scene.tempLayer.Load(-1, nullptr);
  scene.tempLayer.SetOrder(kFarewellOrderIndex);
  scene.tempLayer.Show(255);
  if (message.effectColour != 0) {
    scene.effect.Fill(0);
    message.effectColour = 0;
  }
  scene.effect.SetOrder(0, 0);
  scene.effect.SetAlpha(0);
  scene.effect.Show(1);
  for (int32_t n = 1; n <= 5; ++n) scene.sound.Stop(n);
  _AUDIOCHANNEL& system = scene.sound.System();
  if (voice && host.search->FindFile(voice, nullptr, kSearchEverywhere) == 0) {
    if (system.GetState() == kAudioPlaying) system.Command(kAudioStop);
    system.SetVolume(records.config->voiceVolume);
    system.Load(voice);
    system.Command(kAudioPlay);
    host.audioLayer->Update(0);
  }
  _INPUTSTATE& input = scene.inputRecord;
  for (int32_t brightness = 100;;) {
    input.Poll();
    if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputLeftButton) ||
        input.WasReleased(kInputEsc) || input.WasReleased(kInputEnter) || input.WasReleased(kInputSpace)) {
      // The cut jumps to the end state and pumps one frame, so that it is seen before the short
      // sleep and the stop of the voice.
      host.videoLayer->SetBrightness(200, 0, 0);
      scene.effect.SetAlpha(255);
      PumpFrame(0);
      host.timer->Sleep(100);
      if (system.GetState() == kAudioPlaying) system.Command(kAudioStop);
      break;
    }
    if (brightness + 2 <= 200) {
      brightness += 2;
      host.videoLayer->SetBrightness(brightness, 0, 0);
    } else if (system.GetState() != kAudioPlaying) {
      break;
    }
    if (!PumpFrame(0)) break;
  }
  // Runs after a failed pump too, since the loop only breaks.
  if (!records.state->showLogos) {
    ContextFlags flags(context);
    SyncAtFarewell(*records.persistent, flags);
  }
  return 1;
}
