/*
 * Runs screen fades and wipes through the scene's effect and, in the Checked functions, handles a
 * pending close request afterwards. A false result tells the caller to stop: the effect itself
 * answered false, or quitting was confirmed.
 */
#include "game/screens/screen_fades.h"

#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/dialogs.h"

namespace {

constexpr int32_t kForced = 1;
constexpr int32_t kCaptureScreen = -1;

}  // namespace

void CoverScreen(Scene& scene, int32_t colour) {
  MessageState& message = *Records().message;
  // Filling is skipped when the recorded colour already matches, so the record must be kept in
  // step with the layer.
  if (message.effectColour != colour) {
    scene.effect.Fill(uint32_t(colour));
    message.effectColour = colour;
  }
  scene.effect.SetOrder(0, 0);
}

bool PassCloseCheck(Scene& scene, ScriptContext& context) {
  GameStateRecord& state = *Records().state;
  if (!state.closePending) return true;
  // Cleared before asking, so one request brings one question.
  state.closePending = 0;
  return !ConfirmQuit(scene, context);
}

bool UncoverChecked(Scene& scene, ScriptContext& context, int32_t step) {
  if (!scene.effect.FadeOut(scene.inputRecord, step, kForced)) return false;
  return PassCloseCheck(scene, context);
}

bool CrossFadeChecked(Scene& scene, ScriptContext& context, int32_t step) {
  scene.effect.PrepareFade(nullptr, 0, kCaptureScreen);
  return UncoverChecked(scene, context, step);
}

bool CoverChecked(Scene& scene, ScriptContext& context, int32_t colour, int32_t step) {
  CoverScreen(scene, colour);
  if (!scene.effect.FadeIn(scene.inputRecord, step, kForced)) return false;
  return PassCloseCheck(scene, context);
}

bool MaskWipe(Scene& scene, const char* mask, int32_t speed) {
  // No close check follows here, so a pending request stays set.
  scene.effect.PrepareMask(0, mask, kCaptureScreen);
  return scene.effect.RunMaskTransition(scene.inputRecord, speed, kForced) != 0;
}
