#pragma once
// The audio device's interfaces (service table 0x54-0x60; device root +0x0,
// +0x4, +0x8, +0xC) and the status record it fills for the game. Layers are
// addressed by their id; a layer plays the _IAudioControl of the sound
// resource bound to it.
#include <cstddef>
#include <cstdint>

#include "plugin/device_slots.h"
#include "plugin/layer.h"
#include "plugin/media.h"

// Commands of _IAudioRenderer::Command: the low two bits choose the action.
inline constexpr uint32_t kAudioCommandMask = 3;
inline constexpr uint32_t kAudioStop = 0;
inline constexpr uint32_t kAudioPlay = 1;
inline constexpr uint32_t kAudioPause = 2;
inline constexpr uint32_t kAudioLoop = 0x80000000;  // with kAudioPlay
// With kAudioPlay: a speaker's voice, whose level drives the lip sync (the
// device plays it once).
inline constexpr uint32_t kAudioVoice = 0x40000000;

// Modes of _IAudioLayer::Update.
inline constexpr int kAudioResume = 1;
inline constexpr int kAudioSuspend = 2;

// Control states.
inline constexpr int kAudioStopped = 0;
inline constexpr int kAudioPlaying = 1;
inline constexpr int kAudioPaused = 2;

// Layer names are shorter than this.
inline constexpr size_t kAudioLayerNameSize = 16;

struct AudioStatus {
  int32_t layerId;
  uint32_t lastCommand;
  int32_t state;
  uint32_t sampleRate;
  uint32_t channels;
  uint32_t bitsPerSample;
  uint32_t positionMs;
  uint32_t lengthMs;  // ms per block times block count, truncated
  _MEDIARESOURCE* resource;
  char name[kAudioLayerNameSize];
};
// A layout of the 32-bit program.
static_assert(sizeof(void*) != 4 || sizeof(AudioStatus) == 52);
static_assert(sizeof(void*) != 4 || offsetof(AudioStatus, resource) == 32);
static_assert(sizeof(void*) != 4 || offsetof(AudioStatus, name) == 36);

class _IAudio {
 public:
  virtual int Destroy() = 0;   // 0
  virtual int Shutdown() = 0;  // 1: main thread only; every layer and resource goes
};

// Layer ids are i32, never 0; slots 0-5 are the shared layer slots.
class _IAudioLayer : public _ILayer {
 public:
  virtual int CreateLayer(int32_t id, _MEDIARESOURCE* resource, const char* name) = 0;  // 6
  virtual int GetStatusByResource(_MEDIARESOURCE* resource, AudioStatus* out) = 0;      // 7
  virtual int GetStatusByName(const char* name, AudioStatus* out) = 0;                  // 8
  virtual int GetStatus(int32_t id, AudioStatus* out) = 0;                              // 9
  virtual int SetMasterVolume(int32_t volume) = 0;                                      // 10: 0..100
  virtual int SetMasterPan(int32_t pan) = 0;                                            // 11: -100..100
};

// A second interface of the device: no destructor slot. -1 for an unknown id.
class _IAudioRenderer {
 public:
  virtual int Command(int32_t id, uint32_t command) = 0;  // 0
  virtual int GetState(int32_t id, int32_t* out) = 0;     // 1
  virtual int SetVolume(int32_t id, int32_t volume) = 0;  // 2: 0..100
  virtual int SetPan(int32_t id, int32_t pan) = 0;        // 3: -100..100
  virtual int SetSpeed(int32_t id, int32_t percent) = 0;  // 4: 50..200
  virtual int GetPosition(int32_t id, uint32_t* ms) = 0;  // 5
};

class _IAudioBuffer {
 public:
  virtual int CreateBuffer(_MEDIARESOURCE** out) = 0;        // 0: a sound resource
  virtual int DeleteBuffer(_MEDIARESOURCE* resource) = 0;    // 1: and the layer bound to it
};

static_assert(SlotWordsMatch<&_IAudio::Destroy, &_IAudio::Shutdown>(device_slots::kAudio));
static_assert(SlotWordsMatch<&_IAudioLayer::Open, &_IAudioLayer::Reserved, &_IAudioLayer::DeleteLayer,
                             &_IAudioLayer::SwapLayers, &_IAudioLayer::Update, &_IAudioLayer::Destroy,
                             &_IAudioLayer::CreateLayer, &_IAudioLayer::GetStatusByResource,
                             &_IAudioLayer::GetStatusByName, &_IAudioLayer::GetStatus,
                             &_IAudioLayer::SetMasterVolume, &_IAudioLayer::SetMasterPan>(device_slots::kAudioLayer));
static_assert(SlotWordsMatch<&_IAudioRenderer::Command, &_IAudioRenderer::GetState, &_IAudioRenderer::SetVolume,
                             &_IAudioRenderer::SetPan, &_IAudioRenderer::SetSpeed, &_IAudioRenderer::GetPosition>(
    device_slots::kAudioRenderer));
static_assert(SlotWordsMatch<&_IAudioBuffer::CreateBuffer, &_IAudioBuffer::DeleteBuffer>(device_slots::kAudioBuffer));
