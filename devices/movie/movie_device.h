#pragma once
// The movie device: hands out the driver's media players as movie buffers and
// destroys those still out at Shutdown, before the driver ends COM.
#include <set>

#include "plugin/media_player.h"
#include "plugin/movie.h"

class MovieDevice final {
 public:
  explicit MovieDevice(PlayerFactorySource factory) : factory_(factory) {}

  int Shutdown();
  int CreateBuffer(_MEDIARESOURCE** out);
  int DeleteBuffer(_MEDIARESOURCE* buffer);

 private:
  PlayerFactorySource factory_;
  std::set<_MEDIARESOURCE*> buffers_;
};
