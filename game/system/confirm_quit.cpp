// ConfirmQuit: "quit the game?" over whatever loop asked, with the heroine's
// voice; Yes ends the program with her farewell.
#include "game/screens/game_records.h"
#include "game/system/dialog_box.h"
#include "game/system/dialog_speaker.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"

namespace {

constexpr char kQuitText[] = "ゲームを終了します。\nよろしいですか？";
constexpr uint32_t kAfterNoMs = 300;

// None remains when the frame pump fails before the player has answered.
enum class Answer { None, Yes, No, Escaped };

// False when a frame pump failed: the program is ending.
bool GoOn(DialogBox& box, Answer answer) {
  if (answer == Answer::Escaped) {
    // Kept in a variable so that the closing zoom runs even if the press failed to pump. This way
    // out has no extra frame and no pause.
    const bool pressed = box.PressNoByEscape();
    return DialogZoom(0, box.Base()) && pressed;
  }
  const bool pressed = box.Press(kNoButton);
  const bool closed = DialogZoom(0, box.Base()) != 0;
  const bool pumped = DialogFramePumped();
  Framework().timer->Sleep(kAfterNoMs);
  // The three results are combined only now, because joining the calls with && would skip the
  // later ones after a failure.
  return pressed && closed && pumped;
}

}  // namespace

int ConfirmQuit(DialogScene& scene, ScriptContext& context) {
  DialogBox box(kQuitLook, kQuitText);
  const DialogVoices voices = VoicesOf(ChooseDialogSpeaker(context));
  PlayDialogVoice(scene, voices.opening);
  _INPUTSTATE& input = scene.Input();
  input.Reset();

  bool pumped = DialogZoom(1, box.Base()) != 0;
  Answer answer = Answer::None;
  while (pumped && answer == Answer::None) {
    input.Poll();
    const int button = box.Track(input);
    if (button && (input.WasReleased(kInputLeftButton) || input.WasReleased(kInputEnter))) {
      answer = button == kYesButton ? Answer::Yes : Answer::No;
    } else if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) {
      answer = Answer::Escaped;
    } else {
      // Sound fades advance only in frames without an answer, so they stand still while a button
      // is shown pressed.
      scene.StepSoundFades();
      pumped = DialogFramePumped();
    }
  }
  if (answer == Answer::Yes) {
    // The result is not needed, as the program ends either way.
    box.Press(kYesButton);
  } else if (pumped && GoOn(box, answer)) {
    // The only way back to the caller's loop. A failed pump, before or after a No, falls through
    // to the ending below.
    StopDialogVoice(scene);
    return 0;
  }
  // Yes, or the program is ending anyway.
  box.Base().Show(0);
  // The farewell comes before the quit signal and the state change, which tell the rest of the
  // program to leave.
  scene.PlayFarewell(context, voices.farewell);
  Framework().signal->Raise(kSignalQuit);
  Records().state->mainState = kMainStateLeave;
  return 1;
}
