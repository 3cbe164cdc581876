#pragma once
// The driver's one root object, handed to the host when the library loads:
// the graphics device at +0x004 (with the texture manager's pointer as its
// last word, +0x4b0), the sound device at +0x4b4 and the media-player
// factory at +0x524.
#include "driver/graphics/direct_graphics.h"
#include "driver/player/player_factory.h"
#include "driver/sound/direct_sound.h"
#include "plugin/directx.h"

class DirectXRoot final : public _IDirectX {
 public:
  int Destroy() override;
  int Initialize() override;
  int Shutdown() override;
  int RestoreDevice() override;

  DirectGraphics graphics;
  DirectSoundDevice sound;
  MediaPlayerFactory mediaPlayerFactory;
};

// The library's root, built on the first call.
DirectXRoot* DriverRootObject();
