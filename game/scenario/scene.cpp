/*
 * Ties the shared game records to what the scene shows. ApplyConfigToScene prepares the windows
 * when the loop starts, and SceneFrame then updates the cursor, sound fades and emotions before it
 * pumps each frame. The cursor and info window rules are applied in sequence, a later call
 * overriding an earlier one, so their order matters.
 */
#include "game/scenario/scene.h"

#include "game/scenario/game_phases.h"
#include "game/screens/game_records.h"
#include "game/system/script_context.h"

// bustups is built from sound's system channel, so sound must stay declared before it in the
// class.
Scene::Scene(ScriptContext& context) : bustups(sound.System()), backlog(context, kBacklogCapacity) {}

void Scene::StepSoundFades() { sound.UpdateFade(*this); }

int Scene::PlayFarewell(ScriptContext& context, const char* voice) {
  return ::PlayFarewell(*this, context, voice);
}

int SceneFrame(Scene& scene, int32_t value) {
  GameRecords& records = Records();
  const MessageState& message = *records.message;
  scene.messageWindow.BlinkCursor();
  if (message.waitKind == 1 && message.sceneBusy == 0) {
    const bool ctrl = scene.inputRecord.IsDown(kInputCtrl) != 0;
    // Skip states 2 and 3 hide the cursor; state 1 shows it only at an unread message with Ctrl
    // up.
    const bool show = message.skipState == 0 || (message.skipState == 1 && !message.messageRead && !ctrl);
    scene.messageWindow.ShowCursor(show ? 1 : 0);
  }
  if (message.autoMode && (records.config->autoSpeed != 0 || message.noVoice == 0)) {
    scene.messageWindow.ShowCursor(0);
  }
  scene.sound.UpdateFade(scene);
  scene.bustups.UpdateEmotions();
  return PumpFrame(value);
}

void ApplyInfoWindow(Scene& scene, int32_t switchValue) {
  GameRecords& records = Records();
  if (switchValue & scene.infoWindow.shown) scene.infoWindow.Show(switchValue);
  else if (switchValue == 0) scene.infoWindow.Show(0);
  if (records.buttons->infoAllowed == 0) scene.infoWindow.Show(0);
  if (records.message->commandId == 4) scene.infoWindow.Show(switchValue);
}

int ApplyConfigToScene(Scene& scene) {
  GameRecords& records = Records();
  const ConfigRecord& config = *records.config;
  MenuButtonState& buttons = *records.buttons;
  scene.messageWindow.SetAlpha(config.windowDensity);
  scene.choiceWindow.SetAlpha(config.windowDensity);
  scene.messageWindow.Show(1);
  if (buttons.windowAllowed == 0) scene.messageWindow.Show(0);
  buttons.windowShown = 1;
  scene.messageWindow.ShowCursor(0);
  const int32_t startMode = records.state->startMode;
  if (startMode == 4 || startMode == 5) {
    // Cleared before ApplyInfoWindow runs below, which then hides the info window unless command 4
    // is running with the switch on.
    buttons.infoAllowed = 0;
    scene.messageWindow.AnimateGauge(100, 0, scene.inputRecord, scene.sound.System());
    scene.messageWindow.SetButton(0, 4);
  }
  ApplyInfoWindow(scene, config.infoWindowOn);
  return 1;
}

int FrameUpdateInfo(Scene& scene, int32_t apply) {
  GameRecords& records = Records();
  int32_t translucent = 0;
  for (const BustupSlot& slot : records.bustups->slot) {
    if (slot.shown && slot.place == 2) translucent = 1;
  }
  records.buttons->infoTranslucent = translucent;
  if (apply) scene.infoWindow.SetTranslucent(translucent);
  return 1;
}

int AnyPictureShown() {
  const GameRecords& records = Records();
  // The shown values are ORed together, so callers can rely on zero or nonzero only.
  int shown = records.background->shown;
  for (const BustupSlot& slot : records.bustups->slot) shown |= slot.shown;
  return shown;
}
