/*
 * Dispatches the commands a script yields: RunGameCommand picks a handler by id, and the handler
 * reads its arguments from the script context and acts on the scene. Scene presets and sub-screens
 * go through a second table, chosen by the command's first argument. The handlers share the global
 * game records, which carry the skip state, a pending quit and the main state between them and the
 * loops outside. An answer of 0 goes straight back to the caller and leaves the game, while a
 * number without a handler answers 1 so that the script goes on.
 */
#include "game/scenario/game_commands.h"

#include "game/scenario/background_commands.h"
#include "game/scenario/bustup_view.h"
#include "game/scenario/chip_select_commands.h"
#include "game/scenario/choice_window.h"
#include "game/scenario/cmd_message.h"
#include "game/scenario/command_arguments.h"
#include "game/scenario/day_checkpoint.h"
#include "game/scenario/game_phases.h"
#include "game/scenario/loop_rules.h"
#include "game/scenario/movie_requests.h"
#include "game/scenario/scene.h"
#include "game/scenario/scene_presets.h"
#include "game/screens/command_menu.h"
#include "game/screens/game_ending.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "game/work/shift_result_screen.h"
#include "game/work/shift_screen.h"
#include "game/work/support_select_screen.h"
#include "plugin/script.h"

namespace {

constexpr int32_t kScenePresetCount = 19;
constexpr int32_t kReturnOrderIndex = 1;
constexpr int32_t kReturnFadeStep = 10;

// The scene presets and the two sub-screens (support-job selection, the
// shift screen) by number.
const GameCommand kScenePresets[kScenePresetCount] = {
    ApplyWeekShift,   ScenePreset2,    ScenePreset3,    ScenePreset2,    ScenePresetNone,
    ScenePreset6,     ScenePreset7,    ScenePreset8,    ScenePreset9,    ScenePreset10,
    ScenePreset11,    ScenePreset12,   ScenePresetNone, ScenePresetNone, ScenePresetNone,
    ScenePresetNone,  ScenePreset17,   ScenePreset17,   ScenePresetNone};
// Sub-screen 1 is at index 0; CmdSubScreen subtracts one from the script's number.
const GameCommand kSubScreens[2] = {RunSupportSelect, RunShiftScreen};

}  // namespace

// A command's id is its index here, so a row inserted in the middle shifts the ids of the rows
// after it. With fewer rows than kGameCommandCount the last entries would be null and
// RunGameCommand would call through them.
const GameCommand GameCommandTable[kGameCommandCount] = {
    CmdMessage,        // 0
    CmdChoices,        // 1
    CmdRegisterMath,   // 2
    CmdScenePreset,    // 3
    CmdCommandMenu,    // 4
    CmdSubScreen,      // 5
    CmdChipSelect6,    // 6
    CmdChipSelect7,    // 7
    CmdChipSelect8,    // 8
    CmdChipSelect9,    // 9
    CmdBackground,        // 10
    CmdBustup,            // 11
    CmdBackgroundBustup,  // 12
    CmdWindowSetting,  // 13
    CmdChipSelect14,   // 14
    CmdGameEnding,     // 15
    CmdChipSelect16,   // 16
    CmdEyecatch,          // 17
    CmdChangeBackground,  // 18
    CmdQuake,             // 19
    CmdFlash,             // 20
    CmdBustupEffect,      // 21
    CmdWait,           // 22
    CmdReturnToTitle,  // 23
    CmdMaskBackground,    // 24
    CmdShiftResult,       // 25
    CmdClearFlag302,   // 26
    CmdSoundFile,      // 27
    CmdSoundControl,   // 28
    CmdOpeningMovie,   // 29
    CmdDayCheckpoint,  // 30
};

int RunGameCommand(int32_t id, ScriptContext& context, Scene& scene) {
  // A script may carry any number; only the table's ids have a handler.
  if (id < 0 || id >= kGameCommandCount) return 1;
  return GameCommandTable[id](context, scene);
}

// Reads a register, combines it with the operand and stores the result. Two registers also have a
// display, which is brought to the new value before the register is written.
int CmdRegisterMath(ScriptContext& context, Scene& scene) {
  const uint32_t r = uint32_t(IntArgument(context, 2));
  const int32_t operation = IntArgument(context, 3);
  const uint32_t v = uint32_t(IntArgument(context, 4));
  int32_t x = 0;
  context.GetInt(kScriptRegister, r, &x);
  const uint32_t result = RegisterMathResult(r, uint32_t(x), operation, v);
  if (r == kConditionValueRegister) {
    scene.messageWindow.AnimateGauge(int32_t(result), 1, scene.inputRecord, scene.sound.System());
  }
  // RollMoney refuses a figure outside 0..99999; the window then keeps its old figure while the
  // register still takes the result.
  if (r == kMoneyRegister) scene.infoWindow.RollMoney(int32_t(result), 1, scene.sound.System());
  context.SetInt(kScriptRegister, r, int32_t(result));
  return 1;
}

int CmdScenePreset(ScriptContext& context, Scene& scene) {
  const int32_t n = IntArgument(context, 2);
  if (n < 1 || n > kScenePresetCount) return 1;
  // Presets are numbered from 1, so 19 picks index 18, the last. Any nonzero answer becomes 1.
  return kScenePresets[n - 1](context, scene) ? 1 : 0;
}

int CmdSubScreen(ScriptContext& context, Scene& scene) {
  const int32_t n = IntArgument(context, 2);
  if (n < 1 || n > 2) return 1;
  return kSubScreens[n - 1](context, scene) ? 1 : 0;
}

// Kind 1 sets the message window and kind 2 the info window; another kind changes nothing.
int CmdWindowSetting(ScriptContext& context, Scene& scene) {
  const int32_t kind = IntArgument(context, 2);
  const int32_t value = IntArgument(context, 3);
  MenuButtonState& buttons = *Records().buttons;
  if (kind == 1) {
    buttons.windowAllowed = value;
    scene.messageWindow.Show(value);
    buttons.windowShown = value;
  } else if (kind == 2) {
    // Must be stored before Show, because the info window reads infoAllowed when it decides
    // whether it may be seen.
    buttons.infoAllowed = value;
    scene.infoWindow.Show(value);
  }
  return 1;
}

// Holds the scene for a number of milliseconds, or until a mouse button, Enter or Esc is released.
// Answers 0 only when a frame fails.
int CmdWait(ScriptContext& context, Scene& scene) {
  const uint32_t ms = uint32_t(IntArgument(context, 2));
  const int32_t forced = IntArgument(context, 3);
  GameRecords& records = Records();
  // While messages are skipped the wait is dropped, unless the script's third argument forces it.
  if (forced == 0 && records.message->skipState != 0) return 1;
  FrameworkHost& host = Framework();
  scene.messageWindow.ShowCursor(0);
  if (!SceneFrame(scene, 0)) return 0;
  uint32_t start = 0;
  host.timer->GetClock(&start);
  _INPUTSTATE& input = scene.inputRecord;
  for (;;) {
    input.Poll();
    // The loop that resumes after the wait asks whether to quit.
    if (host.signal->PollClose() == 0 || input.WasReleased(kInputF12)) {
      // The request is only recorded here; answering 1 lets the script loop take it up, where 0
      // would leave the game at once.
      records.state->closePending = 1;
      return 1;
    }
    uint32_t now = 0;
    host.timer->GetClock(&now);
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (now - start >= ms) return 1;
    if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputLeftButton) ||
        input.WasReleased(kInputEnter) || input.WasReleased(kInputEsc)) {
      return 1;
    }
    if (!PumpFrame(0)) return 0;
  }
}

// Fades the scene out of the way and makes the title the next phase. The main state is set first,
// so it already holds when the quit question is asked.
int CmdReturnToTitle(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  MessageState& message = *records.message;
  records.state->mainState = kMainStateTitle;
  scene.tempLayer.SetOrder(kReturnOrderIndex);
  scene.tempLayer.Load(-1, nullptr);
  scene.tempLayer.Show(255);
  // The effect layer may still be filled with a script's colour. It is refilled with 0 and the
  // record follows, so the two stay in step.
  if (message.effectColour != 0) {
    scene.effect.Fill(0);
    message.effectColour = 0;
  }
  scene.effect.SetOrder(0, 0);
  scene.effect.FadeIn(scene.inputRecord, kReturnFadeStep, 0);
  scene.tempLayer.Reset();
  if (records.state->closePending) {
    // Cleared before asking, so that a refused quit is not still pending on the title screen.
    records.state->closePending = 0;
    if (ConfirmQuit(scene, context)) return 0;
  }
  const int32_t startMode = records.state->startMode;
  // Start modes 4 and 5 drop their replay heroine on the way back; a confirmed quit returns before
  // this.
  if (startMode == 4 || startMode == 5) records.state->replayHeroine = 0;
  return 1;
}

// Clears a script flag, not a register, and reads no arguments.
int CmdClearFlag302(ScriptContext& context, Scene&) {
  context.SetInt(kScriptFlag, kClearedByCommandFlag, 0);
  return 1;
}
