// NoticeDialog: the caller's text with one OK button; only a click or Enter
// over OK closes it.
#include "game/system/dialog_box.h"
#include "game/system/dialogs.h"

int NoticeDialog(DialogScene& scene, const char* text, ScriptContext& context) {
  DialogBox box(kNoticeLook, text);
  _INPUTSTATE& input = scene.Input();
  input.Reset();

  bool pumped = DialogZoom(1, box.Base()) != 0;
  while (pumped) {
    input.Poll();
    if (QuitAsked(input)) {
      if (!OfferQuit(scene, context, box)) return 0;
      continue;
    }
    if (box.Track(input) == kYesButton && (input.WasReleased(kInputLeftButton) || input.WasReleased(kInputEnter))) {
      const bool pressed = box.Press(kYesButton);
      return DialogZoom(0, box.Base()) && pressed ? 1 : 0;
    }
    pumped = DialogFramePumped();
  }
  // The program is ending: the notice was not acknowledged.
  return 0;
}
