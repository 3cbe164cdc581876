// The movie device's entry: binds to the host; its buffers come from the
// driver's media-player factory, and their layers are those of the video and
// audio devices.
#include <windows.h>

#include "devices/movie/movie_device.h"
#include "plugin/audio.h"
#include "plugin/directx.h"
#include "plugin/module_entry.h"
#include "plugin/video.h"

namespace {

_IDirectShow* DriverFactory() {
  _IDirectX* root = DriverRoot();
  return root ? DirectXMediaPlayerFactory(root) : nullptr;
}

void UnbindLayers(_MEDIARESOURCE* buffer) {
  ServiceTable* services = Host().services;
  LayerInfo shown{};
  if (services->VideoLayer()->GetLayerInfoBySurface(buffer, &shown) == 0)
    services->VideoLayer()->DeleteLayer(uint32_t(shown.number));
  AudioStatus played{};
  if (services->AudioLayer()->GetStatusByResource(buffer, &played) == 0 && played.layerId != 0)
    services->AudioLayer()->DeleteLayer(uint32_t(played.layerId));
}

MovieDevice& Device() {
  static MovieDevice device(DriverFactory, UnbindLayers);
  return device;
}

class Movie final : public _IMovie {
 public:
  int Destroy() override { return 0; }
  int Shutdown() override { return Device().Shutdown(); }
};

class Buffers final : public _IMovieBuffer {
 public:
  int CreateBuffer(_MEDIARESOURCE** out) override { return Device().CreateBuffer(out); }
  int DeleteBuffer(_MEDIARESOURCE* buffer) override { return Device().DeleteBuffer(buffer); }
};

// The root as the host reads it: the two interfaces, 4 bytes apart.
struct MovieRoot {
  Movie movie;
  Buffers buffers;
};
static_assert(sizeof(MovieRoot) == 8);

void* CreateRoot() {
  static MovieRoot root;
  return &root;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  return PluginEntry(module, reason, CreateRoot, RootFailure::FailLoad);
}
