// Game commands 17, 19, 20 and 21: the eyecatch wipe, quakes, flashes and
// the standing characters' display effect.
#include <algorithm>
#include <optional>
#include <string>

#include "game/scenario/command_arguments.h"
#include "game/scenario/effect_rules.h"
#include "game/scenario/game_phases.h"
#include "game/scenario/loop_rules.h"
#include "game/scenario/scene.h"
#include "game/scenario/screen_effect.h"
#include "game/screens/game_records.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"

namespace {

constexpr int32_t kQuakeOrder = 11001;
constexpr int32_t kEyecatchOrder = 10002;
// One above kEffectOrderNormal, as kEyecatchOrder is one above kEffectOrderRaised.
constexpr int32_t kEyecatchRaisedOrder = 1110002;  // above the effect layer
constexpr int32_t kEyecatchStep = 32;
constexpr uint32_t kEyecatchPauseMs = 200;
constexpr char kMessageBase[] = "FRM_MESBASE";

// `sceneBusy` while a command runs, cleared however it ends.
class BusyScene {
 public:
  BusyScene() { Records().message->sceneBusy = 1; }
  // Writes 0 rather than the former value, so a nested BusyScene would clear the flag while the
  // outer one still runs.
  ~BusyScene() { Records().message->sceneBusy = 0; }
  BusyScene(const BusyScene&) = delete;
  BusyScene& operator=(const BusyScene&) = delete;
};

uint32_t LayerNumberByName(const char* name) {
  LayerInfo info{};
  // This call answers 0 on success, while GetInfo below answers nonzero. Both helpers return 0 for
  // a layer that was not found, and CmdQuake takes a base of 0 as nothing to attach.
  return Framework().videoLayer->GetLayerInfoByName(name, &info) == 0 ? uint32_t(info.number) : 0;
}

uint32_t NumberOf(_FILELAYER& layer) {
  LayerInfo info{};
  return layer.GetInfo(&info) ? uint32_t(info.number) : 0;
}

}  // namespace

int CmdBustupEffect(ScriptContext& context, Scene&) {
  const int32_t mode = IntArgument(context, 2);
  const int32_t value = IntArgument(context, 3);
  MessageState& message = *Records().message;
  // Effect and tint replace each other: a new effect resets the tint to white, and mode 2 resets
  // the effect to 0. Repeating the effect already in force changes nothing, and neither does
  // another mode.
  if (mode == 1 && value != message.bustupEffect) {
    message.bustupEffect = value;
    message.bustupTint = 0xFFFFFF;
  } else if (mode == 2) {
    message.bustupEffect = 0;
    message.bustupTint = value;
  }
  return 1;
}

int CmdFlash(ScriptContext& context, Scene& scene) {
  const uint32_t colour = DeviceColour(uint32_t(IntArgument(context, 2)));
  const int32_t count = IntArgument(context, 3);
  const int32_t slow = IntArgument(context, 4);
  // Tested before the cursor is hidden; the loop below would draw a frame even for a count of 0.
  if (count < 1) return 1;
  _IVideoLayer& video = *Framework().videoLayer;
  scene.messageWindow.ShowCursor(0);
  {
    BusyScene busy;
    FlashTimer timer(slow, GameClockNow());
    for (;;) {
      // Brightness is read before the timer steps, so the first frame is drawn at the normal 100
      // and the flash shows from the next one.
      video.SetBrightness(timer.Brightness(), colour, 0);
      timer.Step(GameClockNow());
      if (!SceneFrame(scene, 0) || timer.Flashes() >= count) break;
    }
    // Reached both when the count is full and when SceneFrame ends the loop early, so the screen
    // does not stay bright or tinted.
    video.SetBrightness(100, 0xFFFFFF, 0);
  }
  return 1;
}

int CmdQuake(ScriptContext& context, Scene& scene) {
  const int32_t kind = IntArgument(context, 2);
  const int32_t count = IntArgument(context, 3);
  // Another kind would never end; no count has nothing to shake.
  if (!QuakeMotion::ValidKind(kind) || count < 1) return 1;
  // Mode 1 the picture, 2 the picture and the message window, 3 the window.
  const int32_t mode = context.ArgumentCount() >= 4 ? (IntArgument(context, 4) != 0 ? 2 : 1) : 3;
  GameRecords& records = Records();
  scene.messageWindow.ShowCursor(0);
  BusyScene busy;
  _FILELAYER quake(800, 600, kQuakeOrder, "EF_QUAKEBASE");
  _FILESURFACE& surface = quake.GetSurface();
  if (mode == 3) {
    // The layer is invisible here and serves just as a moving parent for the message window.
    surface.SetAlphaAll(0);
  } else if (AnyPictureShown()) {
    // Background and characters are selected first, then captured onto the quake's own surface,
    // which is what moves.
    scene.background.SelectForCapture();
    scene.bustups.SelectForCapture();
    Framework().videoCapture->Capture(surface.GetHandle(), 0);
  } else if (mode == 1) {
    // There is no picture to shake and the window is not part of mode 1. The destructors clear
    // sceneBusy and drop the layer.
    return 1;
  } else {
    surface.Fill(uint32_t(records.message->effectColour));
  }
  quake.Show(1);
  // The base carries the name plate and the rest of the window with it.
  const uint32_t base = mode == 1 ? 0 : LayerNumberByName(kMessageBase);
  const uint32_t quakeNumber = NumberOf(quake);
  // As a child of the quake layer the window follows its position, so the loop moves a single
  // layer.
  if (base) Framework().videoGroup->AddChild(quakeNumber, base);
  QuakeMotion motion(kind, count, GameClockNow());
  int32_t x = 0, y = 0;
  while (motion.Step(GameClockNow(), &x, &y)) {
    quake.SetPosition(float(x), float(y));
    if (!SceneFrame(scene, 0)) break;
  }
  // Detached before the quake layer is destroyed at the end of the function, also when SceneFrame
  // broke the loop.
  if (base) Framework().videoGroup->RemoveChild(NumberOf(quake), base);
  return 1;
}

namespace {

// The scene the eyecatch leaves: the background, then one standing
// character at a place or a pair.
struct EyecatchScene {
  std::string background;
  std::optional<std::string> picture;
  std::optional<std::string> second;
  int32_t place = 0;

  // Two pictures go in as a pair and ignore the place; one picture uses it. With neither, the
  // characters are left as they are, so callers hide them first where they must go.
  void Show(Scene& scene) const {
    scene.background.Show(background.c_str());
    if (picture && second) {
      scene.bustups.Swap(picture->c_str(), second->c_str(), &scene);
    } else if (picture) {
      scene.bustups.Show(picture->c_str(), place, &scene);
    }
    scene.infoWindow.ShowSite();
  }
};

void EmptyMessageWindow(Scene& scene) {
  scene.messageWindow.DrawText(24, "", 0);
  scene.messageWindow.DrawName("");
}

}  // namespace

// Wipes to the next scene: a 1000 px wide picture crosses to the left with the effect layer behind
// it, the scene changes while covered, and both return to the right. Answers 0 when the player
// confirms quitting, else 1.
int CmdEyecatch(ScriptContext& context, Scene& scene) {
  const uint32_t arguments = context.ArgumentCount();
  EyecatchScene next;
  const char* background = TextArgument(context, 2);
  next.background = background ? background : "";
  int32_t keep = 0;
  // Indexes start at 1, so a count of 3 makes index 3 the last argument. Other counts than 3 and 5
  // leave keep at 0 and show no character.
  if (arguments == 3) {
    keep = IntArgument(context, 3);
  } else if (arguments == 5) {
    if (const char* picture = TextArgument(context, 3)) next.picture = picture;
    // Argument 4 has two meanings: a text is the second picture, anything else is read as the
    // first one's place.
    if (const char* second = TextArgument(context, 4)) next.second = second;
    else next.place = IntArgument(context, 4);
    keep = IntArgument(context, 5);
  }
  FrameworkHost& host = Framework();
  MessageState& message = *Records().message;
  _FILELAYER eyecatch(1000, 600, kEyecatchOrder, "EF_TAMBERLYN");
  eyecatch.GetSurface().LoadInto("fr_ic001");
  eyecatch.Show(1);
  if (keep) EmptyMessageWindow(scene);
  else eyecatch.SwapOrder(kEyecatchRaisedOrder);
  ScreenEffect& effect = scene.effect;
  if (message.effectColour != 0) {
    effect.Fill(0);
    message.effectColour = 0;
  }
  effect.SetOrder(0, keep);
  effect.SetAlpha(255);
  effect.Show(1);
  int32_t eyecatchX = 800, effectX = 800;
  effect.Layer().SetPosition(float(effectX), 0);
  eyecatch.SetPosition(float(eyecatchX), 0);
  scene.messageWindow.ShowCursor(0);
  int answer = 1;
  {
    BusyScene busy;
    // Draws the starting positions once before the pause.
    SceneFrame(scene, 0);
    host.timer->Sleep(kEyecatchPauseMs);
    _INPUTSTATE& input = scene.inputRecord;
    bool second = false;
    for (;;) {
      input.Poll();
      if (host.signal->PollClose() == 0 || input.WasReleased(kInputF12)) {
        EmptyMessageWindow(scene);
        // The next scene is put in place before the question, so declining to quit simply
        // continues there.
        next.Show(scene);
        eyecatch.Show(0);
        effect.Show(0);
        effect.Layer().SetPosition(0, 0);
        FrameUpdateInfo(scene, 1);
        PumpFrame(0);
        if (ConfirmQuit(scene, context)) answer = 0;
        break;
      }
      if (SkippingInEffect(message.skipState, message.messageRead) || input.IsDown(kInputCtrl) ||
          input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) {
        EmptyMessageWindow(scene);
        scene.bustups.HideAll();
        next.Show(scene);
        break;
      }
      if (!second) {
        eyecatchX -= kEyecatchStep;
        // At -200 the picture's right edge reaches 800, the effect layer's start. From then on
        // both move together: the first such step has the picture at -224, its edge at 776, and
        // the effect at 768, leaving no gap.
        if (eyecatchX <= -200) effectX = std::max(effectX - kEyecatchStep, 0);
        if (eyecatchX < -1000) {
          // Covered: the scene changes behind the effect layer.
          EmptyMessageWindow(scene);
          scene.background.Hide();
          scene.bustups.HideAll();
          eyecatch.GetSurface().LoadInto("fr_ic002");
          next.Show(scene);
          // The 57th step ends at -1024; setting -1000 puts the right edge at 0, level with
          // effectX, so the two stay joined on the way back.
          eyecatchX = -1000;
          effectX = 0;
          host.timer->Sleep(kEyecatchPauseMs);
          second = true;
        }
      } else {
        eyecatchX += kEyecatchStep;
        effectX = std::min(effectX + kEyecatchStep, 800);
        if (eyecatchX > 800) break;
      }
      eyecatch.SetPosition(float(eyecatchX), 0);
      effect.Layer().SetPosition(float(effectX), 0);
      if (!SceneFrame(scene, 0)) break;
    }
  }
  effect.Show(0);
  // Back to the origin and to colour 0, as the wipe leaves the shared effect layer wherever it
  // stopped.
  effect.Layer().SetPosition(0, 0);
  effect.Fill(0);
  FrameUpdateInfo(scene, 0);
  return answer;
}
