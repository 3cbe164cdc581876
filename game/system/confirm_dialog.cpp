// ConfirmDialog: a yes/no question with the caller's text, optionally
// spoken. While the program is ending it never answers Yes, so that no
// caller acts (overwrites a save, say) on an answer given as it ends.
#include "game/system/dialog_box.h"
#include "game/system/dialog_speaker.h"
#include "game/system/dialogs.h"

int ConfirmDialog(DialogScene& scene, const char* text, ScriptContext& context, int voiceFlag) {
  DialogBox box(kQuestionLook, text);
  if (voiceFlag) PlayDialogVoice(scene, VoicesOf(ChooseDialogSpeaker(context)).question);
  auto stopVoice = [&] {
    if (voiceFlag) StopDialogVoice(scene);
  };
  _INPUTSTATE& input = scene.Input();
  input.Reset();

  bool pumped = DialogZoom(1, box.Base()) != 0;
  while (pumped) {
    input.Poll();
    if (QuitAsked(input)) {
      stopVoice();
      if (!OfferQuit(scene, context, box)) return 0;
      continue;
    }
    const int button = box.Track(input);
    int chosen = 0;
    bool pressed = false;
    if (button && (input.WasReleased(kInputLeftButton) || input.WasReleased(kInputEnter))) {
      chosen = button;
      pressed = box.Press(button);
    } else if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) {
      chosen = kNoButton;
      pressed = box.PressNoByEscape();
    } else {
      scene.StepSoundFades();
      pumped = DialogFramePumped();
      continue;
    }
    const bool closed = DialogZoom(0, box.Base()) != 0;
    stopVoice();
    return pressed && closed && chosen == kYesButton ? 1 : 0;
  }
  stopVoice();
  return 0;
}
