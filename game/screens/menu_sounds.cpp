#include "game/screens/menu_sounds.h"

#include "game/screens/game_records.h"
#include "game/system/audio_channels.h"
#include "game/system/framework_host.h"

int PlayMenuSe(_AUDIOCHANNEL& channel, bool confirm) {
  channel.SetVolume(Records().config->effectsVolume);
  PlayAfresh(channel, confirm ? "SYS_SE01.wav" : "SYS_SE02.wav");
  return Framework().audioLayer->Update(0) == 0 ? 1 : 0;
}
