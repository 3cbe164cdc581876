/*
 * Each fade sets the effect layer's colour and order, then returns the result of the layer's own
 * fade. The black pair also changes the shared effectColour, which the current-colour pair reads.
 */
#include "game/screens/ending_fades.h"

#include "game/scenario/scene.h"
#include "game/screens/game_records.h"

namespace {

// A recorded colour of 0 is taken to mean the layer is already black, so the fill is skipped.
void Blacken(Scene& scene) {
  MessageState& message = *Records().message;
  if (message.effectColour == 0) return;
  scene.effect.Fill(0);
  message.effectColour = 0;
}

void FillCurrent(Scene& scene) {
  scene.effect.Fill(uint32_t(Records().message->effectColour));
  scene.effect.SetOrder(0, 0);
}

}  // namespace

int FadeInBlack(Scene& scene, int32_t step) {
  Blacken(scene);
  scene.effect.SetOrder(0, 0);
  return scene.effect.FadeIn(scene.inputRecord, step, 0);
}

int FadeOutBlack(Scene& scene, int32_t step) {
  Blacken(scene);
  scene.effect.SetOrder(0, 0);
  return scene.effect.FadeOut(scene.inputRecord, step, 0);
}

int FadeInCurrent(Scene& scene, int32_t step) {
  FillCurrent(scene);
  return scene.effect.FadeIn(scene.inputRecord, step, 0);
}

int FadeOutCurrent(Scene& scene, int32_t step) {
  FillCurrent(scene);
  return scene.effect.FadeOut(scene.inputRecord, step, 0);
}
