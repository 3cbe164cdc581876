/*
 * Plays one voice at a time on the given channel; the previous voice is stopped even when the new
 * name is null or its file is not found.
 */
#include "game/screens/system_voice.h"

#include "game/system/audio_channels.h"
#include "game/system/framework_host.h"
#include "plugin/host_services.h"

void StopSystemVoice(_AUDIOCHANNEL& channel) {
  if (channel.GetState() == kAudioPlaying) channel.Command(kAudioStop);
}

void PlaySystemVoice(_AUDIOCHANNEL& channel, const char* voice) {
  StopSystemVoice(channel);
  FrameworkHost& host = Framework();
  if (!voice || host.search->FindFile(voice, nullptr, kSearchEverywhere) != 0) return;
  channel.Load(voice);
  channel.Command(kAudioPlay);
  host.audioLayer->Update(0);
}
