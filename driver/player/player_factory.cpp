/*
 * Turns the resource handles given to callers back into their MediaPlayer and forwards each call
 * to it. OwnerOf reads the player pointer kept in the resource; a null handle or pointer makes the
 * call answer -1.
 */
#include "driver/player/player_factory.h"

#include "driver/player/media_player.h"

namespace {

MediaPlayer* OwnerOf(_MEDIARESOURCE* resource) {
  return resource ? static_cast<MediaPlayer*>(resource->player) : nullptr;
}

}  // namespace

int MediaPlayerFactory::CreatePlayer(_MEDIARESOURCE** out) {
  if (!out) return -1;
  // A failed allocation still returns 0 but stores null, so callers must test the pointer.
  MediaPlayer* player = MediaPlayer::Create();
  *out = player ? player->Resource() : nullptr;
  return 0;
}

int MediaPlayerFactory::DestroyPlayer(_MEDIARESOURCE* resource) {
  MediaPlayer* player = OwnerOf(resource);
  if (!player) return -1;
  // Drops the creation reference; the player lives on while others, such as takers of its texture,
  // hold theirs.
  player->Release();
  return 0;
}

int MediaPlayerFactory::PlayerPlay(_MEDIARESOURCE* resource, int loop) {
  MediaPlayer* player = OwnerOf(resource);
  return player ? player->Face()->Play(uint32_t(loop)) : -1;
}

int MediaPlayerFactory::PlayerStop(_MEDIARESOURCE* resource) {
  MediaPlayer* player = OwnerOf(resource);
  return player ? player->Face()->Stop() : -1;
}

int MediaPlayerFactory::PlayerPause(_MEDIARESOURCE* resource) {
  MediaPlayer* player = OwnerOf(resource);
  return player ? player->Face()->Pause() : -1;
}

int MediaPlayerFactory::PlayerSetRate(_MEDIARESOURCE* resource, int percent) {
  MediaPlayer* player = OwnerOf(resource);
  return player ? player->SetRate(percent) : -1;
}
