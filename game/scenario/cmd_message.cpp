/*
 * Carries one message from the script's slots to the window, the backlog and the voice channel.
 * CmdMessage draws the name and text, logs them with what is needed to show them again, then
 * starts or skips the voice and sets the wait kind. The read flag is fetched into the message
 * record early because both the voice and the wait decisions depend on it.
 */
#include "game/scenario/cmd_message.h"

#include <string>

#include "game/scenario/emotion_marks.h"
#include "game/scenario/message_rules.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/script_context.h"
#include "plugin/backlog_extra.h"
#include "plugin/script.h"

namespace {

int32_t Flag(const ScriptContext& context, uint32_t index) {
  int32_t value = 0;
  context.GetInt(kScriptFlag, index, &value);
  return value;
}

// Gives null unless the read reports 1, so callers can tell a missing slot from an empty string.
const char* StringSlot(const ScriptContext& context, uint32_t index) {
  const char* text = nullptr;
  return context.GetString(kScriptString, index, &text) == 1 ? text : nullptr;
}

BacklogExtra& Extra(Scene& scene) { return *reinterpret_cast<BacklogExtra*>(scene.backlog.Extra()); }

// Starts the message's voice on the voice channel with the speaker's lip
// sync; a missing file plays nothing but still counts as a voice.
void StartVoice(ScriptContext& context, Scene& scene, const char* voice) {
  MessageState& message = *Records().message;
  // Stopped before the empty-name test, so a message without a voice still cuts off the previous
  // one.
  scene.sound.Stop(4);
  if (!voice[0]) return;
  int32_t unsynced = 0;
  context.GetInt(kScriptRegister, kUnsyncedVoiceRegister, &unsynced);
  const int32_t character = VoiceCharacter(voice);
  // A name too short to name its speaker plays unsynced.
  if (character == 0 || unsynced == character) scene.bustups.StopLipSync();
  else scene.bustups.UpdateLipSync(character);
  scene.sound.PlayVoice(0, scene, voice);
  message.noVoice = 0;
}

}  // namespace

int CmdMessage(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  MessageState& message = *records.message;
  GameStateRecord& state = *records.state;
  BacklogExtra& extra = Extra(scene);

  const int32_t unlogged = Flag(context, kUnloggedMessageFlag);
  if (const char* speaker = StringSlot(context, kSpeakerSlot)) {
    scene.messageWindow.DrawName(speaker);
    CopyIntoField(extra.speaker, sizeof extra.speaker, speaker, false);
  } else {
    scene.messageWindow.DrawName("");
  }

  const char* voiceSlot = StringSlot(context, kVoiceFileSlot);
  // A missing slot becomes an empty name, so the steps below need no null test.
  const std::string voice = voiceSlot ? voiceSlot : "";
  int32_t fontSize = 0;
  context.GetInt(kScriptRegister, kMessageFontSizeRegister, &fontSize);
  const int32_t centred = Flag(context, kCentredMessageFlag);
  message.messageRead = Flag(context, kMessageReadFlag);

  if (const char* slotText = StringSlot(context, kMessageTextSlot)) {
    char text[kMessageTextBytes];
    CopyIntoField(text, sizeof text, slotText, true);
    scene.messageWindow.DrawText(fontSize, text, centred);
    // The extra fields are filled before AddEntry, so that they already describe this message when
    // its text is logged. An unlogged message is drawn but leaves the backlog alone.
    if (state.loadChosen == 0 && unlogged == 0) {
      extra.fontSize = fontSize;
      extra.centred = centred;
      CopyIntoField(extra.voice, sizeof extra.voice, voice.c_str(), false);
      scene.backlog.AddEntry(text);
    } else {
      // The first message after a load was logged before the save.
      state.loadChosen = 0;
    }
  } else {
    scene.messageWindow.DrawText(fontSize, "", 0);
  }

  message.voicePlayed = 0;
  // Ends as 1 only when the message names no voice. StartVoice clears it for a named voice, and
  // the branch below does so when that voice is held back by skipping, Ctrl or the setting.
  message.noVoice = 1;
  const bool ctrl = scene.inputRecord.IsDown(kInputCtrl) != 0;
  if (VoicesPlay(message.skipState, message.messageRead, ctrl, records.config->voiceOn)) {
    StartVoice(context, scene, voice.c_str());
  } else if (!voice.empty()) {
    message.noVoice = 0;
  }
  // Emptied after use, so a following message that sets no voice of its own does not repeat this
  // one.
  context.SetString(kScriptString, kVoiceFileSlot, "");

  message.waitKind = MessageWaitKind(message.skipState, message.messageRead);
  if (message.effectShown == 1 && message.effectOrder == 0) scene.effect.SetOrder(1, 1);
  MenuButtonState& buttons = *records.buttons;
  // A message brings the window back if it was not allowed, and both button fields are set to
  // agree with what is on screen.
  if (buttons.windowAllowed == 0) {
    buttons.windowAllowed = 1;
    scene.messageWindow.Show(1);
    buttons.windowShown = 1;
  }
  UpdateEmotionRequests(context, scene);
  return 1;
}
