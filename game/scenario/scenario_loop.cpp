/*
 * Runs the scenario as passes of poll, react, step and present. The handlers work on the shared
 * game records, and waitKind decides the flow: nonzero holds the script (1 a message, 2 a choice,
 * 3 chips), and a handler that clears it lets the same pass step to the next command. Hover stores
 * what lies under the mouse before Click acts on it. A handler that can end the loop returns kGoOn
 * or the final answer, which Run passes out at once.
 */
#include "game/scenario/scenario_loop.h"

#include "game/scenario/chip_select_commands.h"
#include "game/scenario/choice_window.h"
#include "game/scenario/game_commands.h"
#include "game/scenario/game_phases.h"
#include "game/scenario/loop_rules.h"
#include "game/scenario/restore_after_load.h"
#include "game/scenario/save_load_screen.h"
#include "game/scenario/scenario_trace.h"
#include "game/scenario/scene.h"
#include "game/screens/config_screen.h"
#include "game/screens/game_records.h"
#include "game/screens/history_screen.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "game/work/chip_select_items.h"

namespace {

constexpr int32_t kSkipButton = 1;
constexpr int32_t kHistoryButton = 2;
constexpr int32_t kConfigButton = 3;
constexpr int32_t kSaveButton = 4;
constexpr int32_t kLookNormal = 1;
constexpr int32_t kLookPressed = 2;
constexpr uint32_t kScreenPressMs = 150;

// In these start modes the save button does nothing: Click and CtrlSkip leave it alone.
bool Replay(const GameStateRecord& state) { return state.startMode == 4 || state.startMode == 5; }

class Loop {
 public:
  Loop(ScriptContext& context, Scene& scene)
      : context_(context),
        scene_(scene),
        records_(Records()),
        message_(*records_.message),
        config_(*records_.config),
        buttons_(*records_.buttons),
        state_(*records_.state),
        input_(scene.inputRecord) {}

  int Run();

 private:
  // -1 goes on; 0 or 1 is the loop's answer.
  static constexpr int kGoOn = -1;

  int CloseRequest();
  void Hover();
  bool TracePick();
  void AutoAdvance();
  int Click();
  void CtrlSkip();
  int HistoryByWheel();
  void ChoiceKeys();
  void RightClick();
  int Step(bool* nextAtOnce);

  void CompleteText() {
    if (!scene_.messageWindow.IsTextComplete()) scene_.messageWindow.CompleteText();
  }
  void StopVoice() {
    if (scene_.sound.GetState(4) != kAudioStopped) {
      scene_.sound.Stop(4);
      scene_.bustups.StopLipSync();
    }
  }
  void RestartAutoTiming() {
    message_.autoFrames = 0;
    // Gives 0 only when the auto speed is 0 and noVoice is set; speed 0 with noVoice clear still
    // gives 1.
    message_.autoResume = config_.autoSpeed != 0 || message_.noVoice == 0 ? 1 : 0;
  }
  void StopAuto() { message_.autoMode = message_.autoResume = message_.autoFrames = 0; }
  void StopSkipping() {
    message_.skipState = 0;
    scene_.messageWindow.SetButton(kLookNormal, kSkipButton);
  }
  bool SkippingInEffect() const { return ::SkippingInEffect(message_.skipState, message_.messageRead); }
  // The pressed look, a frame and a short pause before a screen opens.
  void PressForScreen(int32_t button, bool hideCursor);
  // The save and load list from the save button (save 0: load mode).
  int OpenSaveList(int32_t save);
  int OpenHistory();
  void ToggleWindow();
  int Dispatch(int32_t id);

  ScriptContext& context_;
  Scene& scene_;
  GameRecords& records_;
  MessageState& message_;
  ConfigRecord& config_;
  MenuButtonState& buttons_;
  GameStateRecord& state_;
  _INPUTSTATE& input_;
  int32_t x_ = 0, y_ = 0;
  int32_t region_ = 0;
  // Row and chip are 0 when nothing is hovered. Click acts on them and then clears them, so that a
  // pick already made isn't repeated.
  int32_t hoveredRow_ = 0;
  int32_t cursor_ = 0;
  int32_t hoveredChip_ = 0;
};

int Loop::CloseRequest() {
  // A nonzero PollClose means no request is waiting. F12 and a request noted earlier in
  // closePending count the same as closing the window.
  if (Framework().signal->PollClose() != 0 && !input_.WasReleased(kInputF12) && !state_.closePending) return kGoOn;
  CompleteText();
  StopVoice();
  // The dialog polls the scene's record; the keys that answered it are not
  // this frame's input.
  const _INPUTSTATE frameInput = input_;
  if (ConfirmQuit(scene_, context_)) return 0;
  input_ = frameInput;
  state_.closePending = 0;
  RestartAutoTiming();
  return kGoOn;
}

void Loop::Hover() {
  region_ = scene_.messageWindow.HitButton(x_, y_);
  if (config_.infoWindowOn & scene_.infoWindow.shown) scene_.infoWindow.UpdateAlpha(x_, y_);
  if (message_.waitKind == 2) {
    scene_.choiceWindow.HitTest(x_, y_, &hoveredRow_);
    cursor_ = hoveredRow_;
  } else if (message_.waitKind == 3) {
    hoveredChip_ = scene_.chipSelect.HoverAt(x_, y_);
  }
}

// A test build's trace may pick the first choice or chip as if clicked.
bool Loop::TracePick() {
  // Aims the ordinary hit test at the first row or chip, so that Click finds the same hovered row
  // or chip a real mouse would leave.
  ScenarioTrace* trace = ActiveScenarioTrace();
  if (!trace || !trace->PicksFirst()) return false;
  if (message_.waitKind == 2) {
    scene_.choiceWindow.HitTest(kChoiceCursorX, scene_.choiceWindow.RowY(1) + 20, &hoveredRow_);
  } else if (message_.waitKind == 3) {
    const ChipPosition* first = ChipLayoutPositions(scene_.chipSelect.GetCount());
    constexpr int32_t kChipMiddle = 48;
    if (first) hoveredChip_ = scene_.chipSelect.HoverAt(first->x + kChipMiddle, first->y + kChipMiddle);
  }
  const bool picks = (message_.waitKind == 2 && hoveredRow_) || (message_.waitKind == 3 && hoveredChip_);
  // Click looks at the button region first, so a mouse resting on a button must not take over the
  // pick.
  if (picks) region_ = 0;
  return picks;
}

void Loop::AutoAdvance() {
  if (!message_.autoMode || message_.waitKind != 1) return;
  if (scene_.sound.GetState(4) != kAudioStopped || !scene_.messageWindow.IsTextComplete()) return;
  // Only frames with the voice stopped and the text complete are counted, so the delay starts
  // after both have ended.
  ++message_.autoFrames;
  const AutoAdvanceState due{message_.autoResume != 0, message_.voicePlayed != 0, message_.noVoice != 0,
                             config_.autoSpeed, uint32_t(message_.autoFrames)};
  if (!AutoAdvanceDue(due)) return;
  message_.autoResume = message_.autoFrames = 0;
  // Run tests waitKind after this, so the next command runs in the same pass.
  message_.waitKind = 0;
  scene_.bustups.ClearEmotionsOnAdvance();
}

void Loop::PressForScreen(int32_t button, bool hideCursor) {
  scene_.messageWindow.SetButton(kLookPressed, button);
  CompleteText();
  RestartAutoTiming();
  if (hideCursor) scene_.messageWindow.ShowCursor(0);
  // The pressed button must be presented before Sleep blocks the loop, or the press would not be
  // seen.
  PumpFrame(0);
  Framework().timer->Sleep(kScreenPressMs);
}

int Loop::OpenSaveList(int32_t save) {
  if (message_.skipState) StopSkipping();
  PressForScreen(kSaveButton, true);
  SaveLoadScreen screen;
  if (!RunSaveLoadList(screen, context_, scene_, save)) return 0;
  // A list that closed without a load skips the restore; a failed list or a failed restore ends
  // the loop with 0.
  if (state_.loadChosen && !RestoreAfterLoad(screen, context_, scene_)) return 0;
  if (message_.waitKind == 1) scene_.messageWindow.ShowCursor(1);
  scene_.messageWindow.SetButton(kLookNormal, kSaveButton);
  return kGoOn;
}

int Loop::OpenHistory() {
  if (message_.skipState) StopSkipping();
  PressForScreen(kHistoryButton, false);
  const int answer = RunHistoryScreen(scene_, context_);
  scene_.messageWindow.SetButton(kLookNormal, kHistoryButton);
  return answer ? kGoOn : 0;
}

int Loop::Click() {
  // The order decides who gets the click: a button, then a skip in progress, then the waiting
  // choice or chips, and last the message itself.
  const int32_t k = region_;
  const bool replay = Replay(state_);
  if (k != 0 && !(k == kSaveButton && replay)) StopVoice();
  if (k == kSkipButton) {
    if (message_.skipState == 0) {
      message_.skipState = config_.skipMode;
      // Skipping replaces auto mode here, and text still being drawn is completed.
      if (message_.autoMode) {
        StopAuto();
        CompleteText();
      }
      scene_.messageWindow.SetButton(kLookPressed, kSkipButton);
      scene_.messageWindow.ShowCursor(0);
      // A choice or chip selection still has to be answered, so skipping releases only other
      // waits.
      if (message_.waitKind != 2 && message_.waitKind != 3) message_.waitKind = 0;
    } else {
      StopSkipping();
    }
  } else if (k == kHistoryButton) {
    return OpenHistory();
  } else if (k == kConfigButton) {
    if (message_.skipState) StopSkipping();
    PressForScreen(kConfigButton, true);
    if (!RunConfigScreen(scene_, context_)) return 0;
    RestartAutoTiming();
    // The configuration screen can send the game to the title; the loop then answers 1 before
    // touching the windows again.
    if (state_.mainState == kMainStateTitle) return 1;
    if (message_.waitKind == 1) scene_.messageWindow.ShowCursor(1);
    scene_.messageWindow.SetButton(kLookNormal, kConfigButton);
    if (message_.skipState != 0) message_.skipState = config_.skipMode;
  } else if (k == kSaveButton) {
    if (replay) return kGoOn;
    return OpenSaveList(0);
  } else if (SkippingInEffect() && message_.waitKind == 0) {
    StopSkipping();
  } else if (message_.waitKind == 2) {
    if (hoveredRow_) {
      ChoiceMade(context_, hoveredRow_, scene_);
      hoveredRow_ = cursor_ = 0;
    }
  } else if (message_.waitKind == 3) {
    if (hoveredChip_) {
      ChipSelectMade(scene_, context_);
      hoveredChip_ = 0;
    }
  } else {
    if (scene_.sound.GetState(4) != kAudioStopped) {
      scene_.bustups.StopLipSync();
      scene_.sound.Stop(4);
    }
    // In auto mode a click on unfinished text only completes it and keeps the wait; a click on
    // complete text, or outside auto mode, releases the wait.
    if (message_.autoMode && !scene_.messageWindow.IsTextComplete()) {
      CompleteText();
      RestartAutoTiming();
    } else {
      scene_.bustups.ClearEmotionsOnAdvance();
      message_.autoFrames = message_.autoResume = 0;
      message_.waitKind = 0;
    }
  }
  return kGoOn;
}

void Loop::CtrlSkip() {
  const int32_t skip = message_.skipState;
  // Ctrl acts when nothing skips, when Ctrl itself is skipping (state 3), or when state 1 has met
  // an unread message. State 2 returns here.
  if (!(skip == 0 || skip == 3 || (skip == 1 && !message_.messageRead))) return;
  if (input_.IsDown(kInputCtrl)) {
    if (skip != 3) StopVoice();
    scene_.bustups.ClearEmotionsOnAdvance();
    if (message_.waitKind != 2 && message_.waitKind != 3) {
      CompleteText();
      message_.waitKind = 0;
      // State 3 marks a skip that lasts while the key is held; state 1 is kept so that it outlives
      // the key.
      if (skip == 0 || skip == 3) message_.skipState = 3;
      const int32_t k = region_;
      if (k >= 1 && k <= 4 && !(k == kSaveButton && Replay(state_))) {
        scene_.messageWindow.SetButton(kLookNormal, k);
      }
    }
  } else if (skip == 3) {
    // The key is up again. Run still gets here with nothing waiting because state 3 itself
    // satisfies its skipState test.
    message_.skipState = 0;
  }
}

int Loop::HistoryByWheel() {
  if (message_.waitKind == 0) return kGoOn;
  if (!input_.IsWheel(kInputWheelUp) && !input_.WasReleased(kInputPageUp)) return kGoOn;
  StopVoice();
  return OpenHistory();
}

void Loop::ChoiceKeys() {
  if (message_.waitKind != 2) return;
  int32_t direction = 0;
  if (input_.WasReleased(kInputLeft) || input_.WasReleased(kInputUp)) direction = -1;
  else if (input_.WasReleased(kInputRight) || input_.WasReleased(kInputDown)) direction = 1;
  if (!direction) return;
  const int32_t used[kChoiceRows] = {scene_.choiceWindow.Used(1), scene_.choiceWindow.Used(2),
                                     scene_.choiceWindow.Used(3)};
  cursor_ = StepChoiceCursor(used, cursor_, direction);
  // The mouse goes to the row's middle so that the next hover picks it up.
  if (cursor_) input_.SetPosition(kChoiceCursorX, scene_.choiceWindow.RowY(cursor_) + 20);
}

void Loop::ToggleWindow() {
  buttons_.windowShown ^= 1;
  const int32_t shown = buttons_.windowShown;
  scene_.messageWindow.Show(shown);
  // The info window's lines run in rising priority: a switch that is off or a cleared infoAllowed
  // hides it even after the first line showed it, and a running command 4 has the last word.
  const int32_t infoSwitch = config_.infoWindowOn;
  if (infoSwitch & scene_.infoWindow.shown) scene_.infoWindow.Show(shown);
  if (infoSwitch == 0 || buttons_.infoAllowed == 0) scene_.infoWindow.Show(0);
  if (message_.commandId == 4) scene_.infoWindow.Show(shown);
  scene_.choiceWindow.Show(shown);
  scene_.chipSelect.Show(shown);
}

void Loop::RightClick() {
  if (!input_.WasReleased(kInputRightButton) && !input_.WasReleased(kInputEsc)) return;
  // One press does one thing: it stops the skip, else auto mode, else toggles the window. With the
  // window hidden the first two tests fail, so a press during a wait brings it back.
  if (buttons_.windowShown && message_.skipState != 0) {
    StopSkipping();
  } else if (buttons_.windowShown && message_.autoMode) {
    CompleteText();
    StopAuto();
  } else if (message_.waitKind != 0) {
    ToggleWindow();
  }
}

int Loop::Step(bool* nextAtOnce) {
  // Only a step that yielded a command carries its id as argument 1.
  int32_t next = 0;
  const bool stepped = context_.StepToCommand(&next) == 1 && context_.GetArgInt(1, &next) == 1;
  // Without a new id the previous commandId stays, and that command is run again below.
  if (stepped) message_.commandId = next;
  if (ScenarioTrace* trace = ActiveScenarioTrace()) trace->Command(context_, message_.commandId);
  if (!RunGameCommand(message_.commandId, context_, scene_)) {
    state_.mainState = kMainStateLeave;
    return 0;
  }
  // Runs of register commands cost no frame; a script that stopped after
  // one still gets its frame, so the loop keeps polling.
  *nextAtOnce = stepped && (message_.commandId == 2 || message_.commandId == 26);
  if (state_.mainState == kMainStateTitle) return 1;
  return kGoOn;
}

int Loop::Run() {
  ApplyConfigToScene(scene_);
  if (ScenarioTrace* trace = ActiveScenarioTrace()) trace->LoopStart();
  for (;;) {
    // Polled first, since the close request tests F12 and the handlers below read this same
    // record.
    input_.Poll();
    input_.GetPosition(&x_, &y_);
    int answer = CloseRequest();
    if (answer != kGoOn) return answer;
    Hover();
    // The trace is asked last because its yes uses up the request; asking without a waiting
    // message could lose it.
    if (message_.waitKind == 1 && ActiveScenarioTrace() && ActiveScenarioTrace()->OpensSaveList()) {
      answer = OpenSaveList(1);
      if (answer != kGoOn) return answer;
    }
    // While the window is hidden, clicks, Ctrl, the wheel and the choice keys do nothing; during a
    // wait RightClick and the space key can still show it.
    if (buttons_.windowShown) {
      AutoAdvance();
      if (message_.waitKind != 0 || message_.skipState != 0) {
        if (input_.WasReleased(kInputLeftButton) || input_.WasReleased(kInputEnter) || TracePick()) {
          answer = Click();
          if (answer != kGoOn) return answer;
        }
        CtrlSkip();
        answer = HistoryByWheel();
        if (answer != kGoOn) return answer;
        ChoiceKeys();
      }
    }
    RightClick();
    if (input_.WasReleased(kInputSpace) && message_.waitKind != 0) {
      ToggleWindow();
      RestartAutoTiming();
    }
    // Handlers above may just have cleared the wait, so this test comes after them and the script
    // moves on without losing a frame.
    if (message_.waitKind == 0) {
      bool nextAtOnce = false;
      answer = Step(&nextAtOnce);
      if (answer != kGoOn) return answer;
      if (nextAtOnce) continue;
    }
    if (!SceneFrame(scene_, 0)) return 0;
  }
}

}  // namespace

int RunScenarioLoop(ScriptContext& context, Scene& scene) { return Loop(context, scene).Run(); }
