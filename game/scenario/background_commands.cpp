/*
 * Turns script arguments into a change of background. The immediate command acts on the scene
 * directly; the two with a transition parse their arguments into a BackgroundChange and pass it,
 * with a prepare and a transition lambda, to the ChangeBackground template. That template fixes
 * the order: the effect layer is readied while the old pictures are still up, and the pictures are
 * exchanged before or after the transition runs. Meanwhile sceneBusy is raised, which makes
 * BustupView::Fade set alpha at once instead of frame by frame.
 */
#include "game/scenario/background_commands.h"

#include "game/scenario/command_arguments.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/dialogs.h"
#include "game/system/script_context.h"

namespace {

constexpr int32_t kBackgroundFadeStep = 10;
constexpr int32_t kWipeSpeed = 24;
constexpr int32_t kEmptyTextSize = 24;
constexpr int32_t kVoiceChannel = 4;
constexpr int32_t kPlaceBit = 0x1000;

// A text argument, empty when absent or not a text.
const char* Text(const ScriptContext& context, uint32_t index) {
  const char* text = TextArgument(context, index);
  return text ? text : "";
}

bool AnythingShown() {
  const GameRecords& records = Records();
  if (records.background->shown) return true;
  for (const BustupSlot& slot : records.bustups->slot) {
    if (slot.shown) return true;
  }
  return false;
}

void SelectShownForCapture(Scene& scene) {
  scene.background.SelectForCapture();
  scene.bustups.SelectForCapture();
  scene.infoWindow.SelectForCapture();
}

void HideScenePictures(Scene& scene) {
  scene.background.Hide();
  scene.bustups.Hide(0, &scene);
}

// The new background with its character or pair, and the location.
void ShowNewScene(Scene& scene, const BackgroundChange& change) {
  scene.background.Show(change.background);
  if (change.mode == BackgroundChange::kCharacter) scene.bustups.Show(change.picture, change.place, &scene);
  else if (change.mode == BackgroundChange::kPair) scene.bustups.Swap(change.picture, change.second, &scene);
  scene.infoWindow.ShowSite();
}

// What both changing commands do around their transition: PREPARE readies
// the effect layer, TRANSITION runs it.
template <typename Prepare, typename Transition>
int ChangeBackground(ScriptContext& context, Scene& scene, const BackgroundChange& change, Prepare prepare,
                     Transition transition) {
  // An unsupported argument count ends here, before any record or layer is touched, and still
  // returns 1.
  if (change.mode == BackgroundChange::kInvalid) return 1;
  GameRecords& records = Records();
  MessageState& message = *records.message;
  const bool clearOnly = change.mode == BackgroundChange::kClearOnly;
  scene.messageWindow.ShowCursor(0);
  message.sceneBusy = 1;
  SceneFrame(scene, 0);
  // Has to come before HideScenePictures: both the AnythingShown test and a fill taken from the
  // screen depend on the old pictures still being visible.
  prepare(clearOnly, AnythingShown());
  if (!clearOnly) HideScenePictures(scene);
  if (change.keep == 0) {
    scene.messageWindow.DrawText(kEmptyTextSize, "", 0);
    scene.messageWindow.DrawName("");
  }
  scene.sound.Stop(kVoiceChannel);
  // Clearing runs the transition over the old pictures and hides them once it has finished.
  // Otherwise the new scene is set up first, behind the prepared effect layer, and the transition
  // then uncovers it.
  if (clearOnly) {
    transition(true);
    HideScenePictures(scene);
  } else {
    ShowNewScene(scene, change);
    transition(false);
  }
  // A close request is taken up only after the transition. The flag is reset before the question,
  // so one request asks once; a confirmed quit returns 0.
  if (records.state->closePending) {
    records.state->closePending = 0;
    if (ConfirmQuit(scene, context)) return 0;
  }
  message.sceneBusy = 0;
  FrameUpdateInfo(scene, 0);
  return 1;
}

}  // namespace

// The argument count doubles as the index of the last argument, where keep sits. With six, index 2
// is the colour or mask, 3 the background, 4 the picture and 5 a place or second picture. Text
// pointers are stored without copying, so the texts must outlive the result.
BackgroundChange ReadBackgroundChange(const ScriptContext& context, bool masked) {
  BackgroundChange change;
  const uint32_t n = context.ArgumentCount();
  if (n != 3 && n != 4 && n != 6) return change;
  if (masked) change.mask = Text(context, 2);
  else change.colour = IntArgument(context, 2);
  change.keep = IntArgument(context, n);
  if (n == 3) {
    change.mode = BackgroundChange::kClearOnly;
    return change;
  }
  change.background = Text(context, 3);
  change.mode = BackgroundChange::kBackground;
  if (n == 6) {
    change.picture = Text(context, 4);
    if (context.IsTextArgument(5)) {
      change.mode = BackgroundChange::kPair;
      change.second = Text(context, 5);
    } else {
      change.mode = BackgroundChange::kCharacter;
      // 0x1001 becomes 1, the right-hand place.
      change.place = IntArgument(context, 5) & ~kPlaceBit;
    }
  }
  return change;
}

// A text shows that background, fewer than two arguments hide a shown one, and other arguments
// leave it as it is; the characters go in all three cases.
int CmdBackground(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  MessageState& message = *records.message;
  if (context.IsTextArgument(2)) {
    scene.background.Show(Text(context, 2));
    scene.infoWindow.ShowSite();
  } else if (context.ArgumentCount() < 2 && records.background->shown) {
    scene.background.Hide();
  }
  message.sceneBusy = 1;
  scene.bustups.Hide(0, &scene);
  if (message.effectShown) scene.effect.Show(0);
  FrameUpdateInfo(scene, 0);
  message.sceneBusy = 0;
  return 1;
}

int CmdChangeBackground(ScriptContext& context, Scene& scene) {
  const BackgroundChange change = ReadBackgroundChange(context, false);
  int32_t raise = change.keep;
  auto prepare = [&](bool clearOnly, bool shown) {
    if (clearOnly || !shown) {
      // With nothing on screen, the message record's effectOrder is passed on in place of keep.
      if (!shown) raise = Records().message->effectOrder;
      scene.effect.PrepareFade(nullptr, raise, change.colour);
      return;
    }
    if (raise != 0) SelectShownForCapture(scene);
    scene.effect.PrepareFade(nullptr, raise, -1);
  };
  auto transition = [&](bool clearOnly) {
    if (clearOnly) scene.effect.FadeIn(scene.inputRecord, kBackgroundFadeStep, 0);
    else scene.effect.FadeOut(scene.inputRecord, kBackgroundFadeStep, 0);
  };
  return ChangeBackground(context, scene, change, prepare, transition);
}

int CmdMaskBackground(ScriptContext& context, Scene& scene) {
  const BackgroundChange change = ReadBackgroundChange(context, true);
  auto prepare = [&](bool clearOnly, bool shown) {
    if (shown && !clearOnly) {
      if (change.keep != 0) SelectShownForCapture(scene);
      scene.effect.PrepareMask(change.keep, change.mask, -1);
      return;
    }
    scene.effect.PrepareMask(change.keep, change.mask, 0);
  };
  auto transition = [&](bool clearOnly) {
    if (clearOnly) scene.effect.RunMaskTransitionReverse(scene.inputRecord, kWipeSpeed, 0);
    else scene.effect.RunMaskTransition(scene.inputRecord, kWipeSpeed, 0);
  };
  return ChangeBackground(context, scene, change, prepare, transition);
}
