#pragma once
// The media-player factory at driver root +0x524: it has no state; players
// are handed out as their _MEDIARESOURCE.
#include "plugin/media_player.h"

class MediaPlayerFactory final : public _IDirectShow {
 public:
  int Destroy(uint32_t flags) override { return 0; }
  int Initialize() override { return 0; }
  int Shutdown() override { return 0; }
  int CreatePlayer(_MEDIARESOURCE** out) override;
  int DestroyPlayer(_MEDIARESOURCE* player) override;
  int Unsupported(void*) override { return -1; }
  int PlayerPlay(_MEDIARESOURCE* player, int loop) override;
  int PlayerStop(_MEDIARESOURCE* player) override;
  int PlayerPause(_MEDIARESOURCE* player) override;
  int PlayerSetRate(_MEDIARESOURCE* player, int percent) override;
};
static_assert(sizeof(MediaPlayerFactory) == sizeof(void*));
