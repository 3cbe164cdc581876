#pragma once
// The audio device's root object: _IAudio, _IAudioLayer, _IAudioRenderer and
// _IAudioBuffer at +0, +4, +8 and +0xC over one list of sound resources and
// one list of layers, both newest first. The lists are changed only by the
// game thread (and by Shutdown on the main thread once the game has ended);
// the controls guard what their streaming threads share.
#include <cstdint>
#include <list>

#include "devices/audio/audio_host.h"
#include "plugin/audio.h"

class AudioDevice final : public _IAudio, public _IAudioLayer, public _IAudioRenderer, public _IAudioBuffer {
 public:
  // Layers and resources go with Shutdown, which must come before the
  // device is destroyed.
  explicit AudioDevice(AudioHost& host) : host_(host) {}
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // _IAudio and _IAudioLayer both have a destructor slot.
  int Destroy() override { return 0; }
  int Shutdown() override;

  int Open(uint32_t flags) override;
  int Reserved(int32_t, int32_t) override { return -1; }
  int DeleteLayer(uint32_t id) override;
  int SwapLayers(uint32_t a, uint32_t b) override;
  int Update(int32_t mode) override;
  int CreateLayer(int32_t id, _MEDIARESOURCE* resource, const char* name) override;
  int GetStatusByResource(_MEDIARESOURCE* resource, AudioStatus* out) override;
  int GetStatusByName(const char* name, AudioStatus* out) override;
  int GetStatus(int32_t id, AudioStatus* out) override;
  int SetMasterVolume(int32_t volume) override;
  int SetMasterPan(int32_t pan) override;

  int Command(int32_t id, uint32_t command) override;
  int GetState(int32_t id, int32_t* out) override;
  int SetVolume(int32_t id, int32_t volume) override;
  int SetPan(int32_t id, int32_t pan) override;
  int SetSpeed(int32_t id, int32_t percent) override;
  int GetPosition(int32_t id, uint32_t* ms) override;

  int CreateBuffer(_MEDIARESOURCE** out) override;
  int DeleteBuffer(_MEDIARESOURCE* resource) override;

 private:
  // A sound resource: the five words the game, the resource device and the
  // codecs read.
  struct SoundResource {
    _MEDIARESOURCE resource;
    uint32_t reserved;
  };
  struct Layer {
    int32_t id;
    bool suspended;
    char* name;  // null or shorter than kAudioLayerNameSize
    uint32_t lastCommand;
    _MEDIARESOURCE* resource;
    // A resource this layer opened because the caller's was bound already;
    // it goes with the layer.
    bool ownsResource;
  };
  using Layers = std::list<Layer>;

  Layers::iterator FindLayer(int id);
  Layers::iterator FindLayerByName(const char* name);
  Layers::iterator FindLayerByResource(const _MEDIARESOURCE* resource);
  _IAudioControl* ControlOf(int id);
  // Unlinks the layer, stops its control and frees it; its own resource goes
  // too unless the caller is deleting that resource itself.
  void RemoveLayer(Layers::iterator layer, bool withOwnResource);
  // A resource of the same file as BOUND's for a second layer; null when it
  // cannot be opened.
  _MEDIARESOURCE* OpenCopy(_MEDIARESOURCE* bound);
  void FillStatus(const Layer& layer, AudioStatus* out);

  AudioHost& host_;
  std::list<SoundResource*> buffers_;
  Layers layers_;
};
