#pragma once
// A movie device whose buffers have the surface object's layout, as the
// driver's media players do, so that the in-memory video device shows them;
// and an audio device and resource device that record what reaches them:
// named layers whose state follows their last command, the files opened and
// the movies described.
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/system/framework_host.h"
#include "plugin/surface.h"

namespace frameworktest {

// Buffers laid out as the media player's head, with its reference count.
class MovieBuffers final : public _IMovieBuffer {
 public:
  int CreateBuffer(_MEDIARESOURCE** out) override {
    auto movie = std::make_unique<Movie>();
    new (&movie->object) Slots;
    movie->object.resource = {kMediaMovie, &movie->object, nullptr, &movie->object};
    movie->object.width = 160;
    movie->object.height = 120;
    *out = &movie->object.resource;
    movies_.push_back(std::move(movie));
    return 0;
  }
  int DeleteBuffer(_MEDIARESOURCE* buffer) override {
    deleted.push_back(buffer);
    return 0;
  }
  std::vector<_MEDIARESOURCE*> deleted;

 private:
  struct Movie {
    SurfaceObject object{};
  };
  class Slots final : public _IBaseSurface {
   public:
    int AddRef() override { return ++reinterpret_cast<SurfaceObject*>(this)->references; }
    int Release() override { return --reinterpret_cast<SurfaceObject*>(this)->references; }
    int QueryInterface(InterfaceId, void**) override { return -1; }
    int Destroy() override { return 0; }
  };
  std::vector<std::unique_ptr<Movie>> movies_;
};

class MovieAudio final : public _IAudioLayer, public _IAudioRenderer, public _IResource {
 public:
  struct Layer {
    std::string name;
    _MEDIARESOURCE* resource;
    std::vector<uint32_t> commands;
    int32_t state = kAudioStopped;
    int32_t volume = 100;
  };

  // _IAudioLayer
  int Open(uint32_t) override { return 0; }
  int Reserved(int32_t, int32_t) override { return -1; }
  int DeleteLayer(uint32_t id) override { return layers.erase(int32_t(id)) ? 0 : -1; }
  int SwapLayers(uint32_t, uint32_t) override { return -1; }
  int Update(int32_t mode) override {
    updates.push_back(mode);
    return 0;
  }
  int Destroy() override { return 0; }
  int CreateLayer(int32_t id, _MEDIARESOURCE* resource, const char* name) override {
    if (id == 0 || !resource || layers.count(id)) return -1;
    layers[id] = Layer{name, resource, {}};
    return 0;
  }
  int GetStatusByResource(_MEDIARESOURCE*, AudioStatus*) override { return -1; }
  int GetStatusByName(const char* name, AudioStatus* out) override {
    for (auto& [id, layer] : layers)
      if (layer.name == name) return Status(id, out);
    return -1;
  }
  int GetStatus(int32_t id, AudioStatus* out) override {
    return layers.count(id) ? Status(id, out) : -1;
  }
  int SetMasterVolume(int32_t) override { return 0; }
  int SetMasterPan(int32_t) override { return 0; }

  // _IAudioRenderer
  int Command(int32_t id, uint32_t command) override {
    if (!layers.count(id)) return -1;
    layers[id].commands.push_back(command);
    layers[id].state = int32_t(command & 3);
    return 0;
  }
  int GetState(int32_t id, int32_t* out) override {
    if (!layers.count(id)) return -1;
    *out = layers[id].state;
    return 0;
  }
  int SetVolume(int32_t id, int32_t volume) override {
    if (!layers.count(id)) return -1;
    layers[id].volume = volume;
    return 0;
  }
  int SetPan(int32_t, int32_t) override { return -1; }
  int SetSpeed(int32_t, int32_t) override { return -1; }
  int GetPosition(int32_t, uint32_t*) override { return -1; }

  // _IResource: what was opened into which buffer; the files in `described`
  // are described.
  int OpenMedia(_MEDIARESOURCE* target, const char* file, void*) override {
    opened.push_back({target, file});
    return target ? 0 : -1;
  }
  int GetMediaInfo(const char* file, MediaInfo* out) override {
    auto found = described.find(file);
    if (found == described.end()) return -1;
    *out = found->second;
    return 0;
  }

  std::map<int32_t, Layer> layers;
  std::vector<std::pair<_MEDIARESOURCE*, std::string>> opened;
  std::map<std::string, MediaInfo> described;
  std::vector<int32_t> updates;  // the modes of Update

 private:
  int Status(int32_t id, AudioStatus* out) {
    *out = AudioStatus{};
    out->layerId = id;
    out->state = layers[id].state;
    out->resource = layers[id].resource;
    return 0;
  }
};

}  // namespace frameworktest
