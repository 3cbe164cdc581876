#include <cstring>

#include "game/scenario/bustup_view.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

// A text argument copied into a name buffer; false when it is absent, not a
// text or too long for the name fields.
bool NameArgument(const ScriptContext& context, uint32_t index, char (&out)[kBustupNameSize]) {
  const char* text = nullptr;
  if (!context.IsTextArgument(index) || !context.GetArgString(index, &text) || !BustupNameFits(text)) return false;
  std::strcpy(out, text);
  return true;
}

int32_t IntArgument(const ScriptContext& context, uint32_t index) {
  int32_t value = 0;
  context.GetArgInt(index, &value);
  return value;
}

// A position argument: 0 stands for the centre, the place bit is dropped.
int32_t PlaceArgument(int32_t value) { return (value == 0 ? kHidePlace + kPlaceCentre : value) & ~kHidePlace; }

// Argument `next` after a picture: a position kind shows it there, a second
// picture shows the pair.
void ShowFromArguments(ScriptContext& context, Scene& scene, char (&picture)[kBustupNameSize], uint32_t next) {
  char second[kBustupNameSize];
  if (NameArgument(context, next, second)) {
    VoiceRegisterFor(context, second);
    scene.bustups.Swap(picture, second, &scene);
  } else if (!context.IsTextArgument(next)) {
    scene.bustups.Show(picture, PlaceArgument(IntArgument(context, next)), &scene);
  }
}

// The effect layer goes when characters change; the info window turns
// translucent over a character at the left.
void AfterCharacters(Scene& scene) {
  MessageState& message = *Records().message;
  if (message.effectShown) {
    message.effectShown = 0;
    scene.effect.Show(0);
  }
  FrameUpdateInfo(scene, 0);
}

}  // namespace

void VoiceRegisterFor(ScriptContext& context, char* name) {
  const char letter = CharacterLetter(name);
  const char costume = CostumeDigit(name);
  if (!ScriptMarksPictures(context.ScriptName()) || letter < 'A' || letter > 'E' || costume < '1' || costume > '3') {
    return;
  }
  int32_t date = 0;
  context.GetInt(kScriptRegister, kDateRegister, &date);
  name[5] = CostumeForDate(letter, costume, date);
  context.SetInt(kScriptFlag, SeenFlagFor(letter, name[5]), 1);
}

int CmdBustup(ScriptContext& context, Scene& scene) {
  char picture[kBustupNameSize];
  if (!context.IsTextArgument(2)) {
    scene.bustups.Hide(IntArgument(context, 2), &scene);
  } else if (NameArgument(context, 2, picture)) {
    VoiceRegisterFor(context, picture);
    if (context.ArgumentCount() != 3) scene.bustups.ChangeCostume(picture);
    else ShowFromArguments(context, scene, picture, 3);
  }
  AfterCharacters(scene);
  return 1;
}

int CmdBackgroundBustup(ScriptContext& context, Scene& scene) {
  char background[kBustupNameSize];
  char picture[kBustupNameSize];
  if (context.ArgumentCount() > 3 && NameArgument(context, 2, background) && NameArgument(context, 3, picture)) {
    scene.background.Show(background);
    scene.infoWindow.ShowSite();
    VoiceRegisterFor(context, picture);
    ShowFromArguments(context, scene, picture, 4);
  }
  AfterCharacters(scene);
  return 1;
}
