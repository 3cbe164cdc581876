#pragma once
// The movie device: hands out the driver's media players as movie buffers,
// deletes a buffer with the layers that show and play it (as the audio
// device's buffers go), and destroys those still out at Shutdown, before
// the driver ends COM.
#include <set>

#include "plugin/media_player.h"
#include "plugin/movie.h"

// Deletes the video and audio layers bound to a buffer.
using LayerUnbinder = void (*)(_MEDIARESOURCE* buffer);

class MovieDevice final {
 public:
  MovieDevice(PlayerFactorySource factory, LayerUnbinder unbind)
      : factory_(factory), unbind_(unbind) {}

  int Shutdown();
  int CreateBuffer(_MEDIARESOURCE** out);
  int DeleteBuffer(_MEDIARESOURCE* buffer);

 private:
  // Stops the player, deletes its layers and destroys it.
  void Destroy(_IDirectShow* factory, _MEDIARESOURCE* buffer);

  PlayerFactorySource factory_;
  LayerUnbinder unbind_;
  std::set<_MEDIARESOURCE*> buffers_;
};
