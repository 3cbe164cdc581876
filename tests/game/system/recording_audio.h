/*
 * One object answers five audio and file services from memory, so the code under test needs
 * neither sound hardware nor files and a test can read back what it asked for. A layer must be
 * created before the renderer calls accept its number, because they look it up in the map that
 * CreateLayer fills and DeleteLayer empties. Tests put the names that should be found into sounds
 * first and read the other public members afterwards. Calls answer 0 for success and -1 for
 * failure.
 */
#pragma once
// The audio services of the framework's wrappers, recording: layers by
// number with their name, volume and state, a distinct resource per buffer,
// sounds found by name and every media request. The services (with search
// and resource) are bound into Framework() for the object's lifetime.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/system/framework_host.h"

namespace frameworktest {

class RecordingAudio final : public _IAudioLayer,
                             public _IAudioRenderer,
                             public _IAudioBuffer,
                             public _ISearch,
                             public _IResource {
 public:
  struct Layer {
    std::string name;
    _MEDIARESOURCE* resource;
    int32_t volume = 100;
    int32_t state = kAudioStopped;
  };

  RecordingAudio() {
    FrameworkHost& host = Framework();
    host.audioLayer = this;
    host.audioRenderer = this;
    host.audioBuffer = this;
    host.search = this;
    host.resource = this;
  }
  // Resets the whole host, not just the five pointers set above, so services bound by others are
  // dropped as well and have to be bound again.
  ~RecordingAudio() { Framework() = FrameworkHost{}; }

  // _IAudioLayer
  int Open(uint32_t) override { return 0; }
  int Reserved(int32_t, int32_t) override { return -1; }
  int DeleteLayer(uint32_t id) override { return layers.erase(int32_t(id)) ? 0 : -1; }
  int SwapLayers(uint32_t, uint32_t) override { return -1; }
  int Update(int32_t) override { return 0; }
  int Destroy() override { return 0; }
  int CreateLayer(int32_t id, _MEDIARESOURCE* resource, const char* name) override {
    // Number 0 and numbers in use are refused, so a second create leaves the existing layer as it
    // was.
    if (id == 0 || layers.count(id)) return -1;
    layers[id] = Layer{name, resource};
    return 0;
  }
  int GetStatusByResource(_MEDIARESOURCE*, AudioStatus*) override { return -1; }
  int GetStatusByName(const char* name, AudioStatus* out) override {
    // Layers are walked in number order: of two with the same name, the lower number answers.
    for (const auto& [id, layer] : layers) {
      if (layer.name == name) {
        out->layerId = id;
        out->state = layer.state;
        out->resource = layer.resource;
        return 0;
      }
    }
    return -1;
  }
  int GetStatus(int32_t, AudioStatus*) override { return -1; }
  int SetMasterVolume(int32_t) override { return 0; }
  int SetMasterPan(int32_t) override { return 0; }

  // _IAudioRenderer
  int Command(int32_t id, uint32_t command) override {
    Layer* layer = Find(id);
    if (!layer) return -1;
    // The masked command itself becomes the state that GetState reports; its other bits are
    // dropped.
    layer->state = int32_t(command & kAudioCommandMask);
    return 0;
  }
  int GetState(int32_t id, int32_t* out) override {
    Layer* layer = Find(id);
    if (!layer) return -1;
    *out = layer->state;
    return 0;
  }
  int SetVolume(int32_t id, int32_t volume) override {
    Layer* layer = Find(id);
    if (!layer) return -1;
    layer->volume = volume;
    return 0;
  }
  int SetPan(int32_t id, int32_t) override { return Find(id) ? 0 : -1; }
  int SetSpeed(int32_t id, int32_t) override { return Find(id) ? 0 : -1; }
  int GetPosition(int32_t id, uint32_t*) override { return Find(id) ? 0 : -1; }

  // _IAudioBuffer: each resource a distinct address.
  int CreateBuffer(_MEDIARESOURCE** out) override {
    *out = &resources_[made_++];
    return 0;
  }
  int DeleteBuffer(_MEDIARESOURCE* resource) override {
    deleted.insert(resource);
    return 0;
  }

  // _ISearch and _IResource
  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  int FindFile(const char* name, FileInfo*, uint32_t) override {
    // Noted before the lookup, so failed searches are listed too.
    searched.push_back(name);
    return sounds.count(name) ? 0 : -1;
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }
  int OpenMedia(_MEDIARESOURCE*, const char* file, void*) override {
    opened.push_back(file);
    return 0;
  }
  int GetMediaInfo(const char*, MediaInfo*) override { return -1; }

  Layer* Find(int32_t id) {
    auto it = layers.find(id);
    return it == layers.end() ? nullptr : &it->second;
  }

  std::map<int32_t, Layer> layers;
  std::set<std::string> sounds;
  std::set<_MEDIARESOURCE*> deleted;
  std::vector<std::string> searched, opened;

 private:
  // One slot per CreateBuffer, eight in the object's lifetime: DeleteBuffer only notes the address
  // and made_ is not lowered. No address is handed out twice, so an entry in deleted stands for
  // one buffer.
  _MEDIARESOURCE resources_[8] = {};
  int made_ = 0;
};

}  // namespace frameworktest
