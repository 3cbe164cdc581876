/*
 * Picks the dialog's speaker from the game records and plays voices on the scene's one system
 * voice channel. The main state decides which inputs are gathered; the choice itself is made by
 * TitleSpeaker or ScenarioSpeaker, which work on plain values. Playing a voice first stops
 * whatever that channel is still playing.
 */
#include "game/system/dialog_speaker.h"

#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"

namespace {

// The eighth heroine's route flags: her second voices when both are clear.
constexpr uint32_t kRouteFlagA = 1706, kRouteFlagB = 2104;

DialogSpeaker TitlePhaseSpeaker(ScriptContext& context, GameRecords& records) {
  const int32_t last = records.message->lastHeroine;
  bool unlocked[kHeroines] = {};
  uint32_t random = 0;
  // Unlocks matter only without a last heroine; a nonzero value outside 1-15 leaves the array
  // false and ends at the fallback heroine.
  if (last == 0) {
    int32_t* words = records.persistent->word;
    ContextFlags flags(context);
    bool any = false;
    for (uint32_t i = 0; i < kHeroineUnlockWords; ++i) {
      // While showLogos is set the persistent words are used as they stand; otherwise each is
      // first overwritten from its script flag, so this choice also updates the records.
      if (!records.state->showLogos) words[i] = flags.Get(kFirstHeroineUnlockFlag + i);
      unlocked[i] = words[i] != 0;
      any = any || unlocked[i];
    }
    if (any) Framework().timer->GetRandom(&random);
  }
  return TitleSpeaker(last, unlocked, random);
}

DialogSpeaker ScenarioPhaseSpeaker(ScriptContext& context, GameRecords& records) {
  int32_t values[kHeroines] = {};
  for (uint32_t i = 0; i < kHeroines; ++i) context.GetInt(kScriptRegister, kFirstHeroineRegister + i, &values[i]);
  const ContextFlags flags(context);
  return ScenarioSpeaker(records.state->replayHeroine, values, flags.Get(kRouteFlagA) != 0,
                         flags.Get(kRouteFlagB) != 0);
}

}  // namespace

DialogSpeaker ChooseDialogSpeaker(ScriptContext& context) {
  GameRecords& records = Records();
  return records.state->mainState == kMainStateTitle ? TitlePhaseSpeaker(context, records)
                                                      : ScenarioPhaseSpeaker(context, records);
}

void PlayDialogVoice(DialogScene& scene, const char* file) {
  _AUDIOCHANNEL& channel = scene.SystemVoice();
  StopDialogVoice(scene);
  channel.SetVolume(Records().config->voiceVolume);
  // A file that is not found leaves the channel silent, with the old voice already stopped.
  if (Framework().search->FindFile(file, nullptr, kSearchEverywhere) != 0) return;
  channel.Load(file);
  channel.Command(kAudioPlay);
  Framework().audioLayer->Update(0);
}

void StopDialogVoice(DialogScene& scene) {
  _AUDIOCHANNEL& channel = scene.SystemVoice();
  if (channel.GetState() == kAudioPlaying) channel.Command(kAudioStop);
}
