/*
 * Both sounds go through one helper that reads the effects volume from the configuration at every
 * call, so a changed setting is heard from the next sound on.
 */
#include "game/screens/menu_sounds.h"

#include "game/screens/game_records.h"
#include "game/system/audio_channels.h"
#include "game/system/framework_host.h"

namespace {

int PlayOnMenuChannel(_AUDIOCHANNEL& channel, const char* file) {
  channel.SetVolume(Records().config->effectsVolume);
  PlayAfresh(channel, file);
  return Framework().audioLayer->Update(0) == 0 ? 1 : 0;
}

}  // namespace

int PlayMenuSe(_AUDIOCHANNEL& channel, bool confirm) {
  return PlayOnMenuChannel(channel, confirm ? "SYS_SE01.wav" : "SYS_SE02.wav");
}

int PlayMenuOpenSe(_AUDIOCHANNEL& channel) { return PlayOnMenuChannel(channel, "SYS_SE17.wav"); }
