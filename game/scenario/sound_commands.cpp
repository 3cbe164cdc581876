// Game commands 27 and 28 over the scene's sound channels.
#include <cstdio>
#include <string>

#include "game/scenario/command_arguments.h"
#include "game/scenario/scene.h"
#include "game/scenario/sound_channels.h"
#include "game/scenario/sound_rules.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "plugin/script.h"

namespace {

// Slots are stored from index 0 while script channels start at 1, so n must have passed
// IsSoundChannel before it gets here.
LoopSoundSlot& Slot(int32_t n) { return Records().loopSounds->channel[n - 1]; }

uint32_t FileSlotOf(int32_t n) { return kFirstSoundFileSlot + uint32_t(n - 1); }

}  // namespace

// The file name is not an argument: the script leaves it in the channel's string variable, and the
// name itself decides whether to stop, replay or play.
int CmdSoundFile(ScriptContext& context, Scene& scene) {
  const int32_t n = IntArgument(context, 2);
  if (!IsSoundChannel(n)) return 1;
  const char* stored = nullptr;
  context.GetString(kScriptString, FileSlotOf(n), &stored);
  // The slot may change below: keep the name.
  const std::string name = stored ? stored : "";
  SoundChannels& sound = scene.sound;
  const bool on = SoundSwitch(*Records().config, n) != 0;
  LoopSoundSlot& slot = Slot(n);
  switch (SoundFileActionFor(name.c_str())) {
    case SoundFileAction::kStop:
      // The switch gates the device alone. The slot and the string are updated either way, so the
      // recorded state follows the script even while the channel is muted.
      if (on) sound.Stop(n);
      slot.playing = 0;
      context.SetString(kScriptString, FileSlotOf(n), "");
      break;
    case SoundFileAction::kReplay:
      if (on) {
        const std::string recorded = slot.name;
        sound.Play(n, scene, recorded.c_str(), 0);
      }
      slot.playing = 1;
      break;
    case SoundFileAction::kPlay:
      if (on) {
        // A fade armed on this channel is completed before the new file starts, otherwise its
        // remaining steps would go on changing volumes under the new sound. For channel 2 the slot
        // cleared is that of channel 5, where effect fades run.
        if (Records().message->fadeChannel == n) {
          Slot(FadedChannel(n)).playing = 0;
          sound.FinishFade(scene);
        }
        if (sound.Play(n, scene, name.c_str(), 0)) slot.playing = 1;
      } else {
        sound.RecordName(n, name.c_str());
        // A muted effect on channel 2 is recorded but not marked as playing, since a marked slot
        // is what RestartLoops starts again.
        if (n != kEffectsChannel) slot.playing = 1;
      }
      break;
  }
  return 1;
}

// The fourth argument is a volume step for operation 1 and an interval index 0..2 for the fades.
int CmdSoundControl(ScriptContext& context, Scene& scene) {
  const int32_t operation = IntArgument(context, 2);
  const int32_t n = IntArgument(context, 3);
  const int32_t value = IntArgument(context, 4);
  // Only the four operations on channels 1..5, fades at the three intervals.
  if (!IsSoundChannel(n) || operation < 1 || operation > 4) return 1;
  if (operation != 1 && !IsFadeInterval(value)) return 1;
  char file[64] = {};
  const char* fileName = nullptr;
  if (context.ArgumentCount() >= 5) {
    const char* base = TextArgument(context, 5);
    const char* extension = n == 1 ? ".mp2" : ".wav";
    // snprintf returns the untruncated length, so a name that does not fit is dropped as null
    // instead of being cut. On channel 1 the text "BGM_15" becomes "BGM_15.mp2".
    const int length = std::snprintf(file, sizeof file, "%s%s", base ? base : "", extension);
    if (base && length > 0 && size_t(length) < sizeof file) fileName = file;
  }
  SoundChannels& sound = scene.sound;
  MessageState& message = *Records().message;
  const bool on = SoundSwitch(*Records().config, n) != 0;
  const int32_t k = FadedChannel(n);
  if (operation != 1) {
    // An earlier fade must be finished before the message fields are overwritten, because they
    // name the fade being finished. BeginFade then reads the new values.
    sound.FinishFade(scene);
    message.fadeKind = operation;
    message.fadeChannel = n;
  }
  switch (operation) {
    case 1:
      Slot(n).volumeStep = value;
      if (n == kEffectsChannel) Slot(kEffectLoopChannel).volumeStep = value;
      sound.SetVolume(scene, n, 1);
      break;
    case kFadeIn:
      if (on) {
        sound.BeginFade(fileName, value, scene.inputRecord);
      } else {
        // Recorded for a later restore; no fade may stay armed.
        sound.RecordName(k, fileName);
        sound.ClearFade();
      }
      Slot(k).playing = 1;
      break;
    case kFadeOut:
      // A fade-out needs a sound to act on; with the switch off or an idle slot it just leaves the
      // slot stopped and no fade armed.
      if (on && Slot(k).playing) {
        context.SetString(kScriptString, FileSlotOf(k), "");
        sound.BeginFade(nullptr, value, scene.inputRecord);
      } else {
        Slot(k).playing = 0;
        sound.ClearFade();
      }
      break;
    case kCrossFade:
      if (on) {
        sound.BeginFade(fileName, value, scene.inputRecord);
      } else {
        sound.RecordName(k, fileName);
        sound.ClearFade();
      }
      break;
  }
  return 1;
}
