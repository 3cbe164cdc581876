#pragma once
// The audio device's interfaces (service table 0x54-0x60; device root +0x0,
// +0x4, +0x8, +0xC) and the status record it fills for the game. Layers are
// addressed by their id; a layer plays the _IAudioControl of the sound
// resource bound to it.
#include <cstddef>
#include <cstdint>

#include "plugin/media.h"

// Commands of _IAudioRenderer::Command: the low two bits choose the action.
inline constexpr uint32_t kAudioCommandMask = 3;
inline constexpr uint32_t kAudioStop = 0;
inline constexpr uint32_t kAudioPlay = 1;
inline constexpr uint32_t kAudioPause = 2;
inline constexpr uint32_t kAudioLoop = 0x80000000;  // with kAudioPlay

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

// Slot 5 is the destructor, declared as an ordinary member.
class _IAudioLayer {
 public:
  virtual int Open(uint32_t flags) = 0;                                             // 0
  virtual int Reserved(int unused0, int unused1) = 0;                               // 1: -1
  virtual int DeleteLayer(int id) = 0;                                              // 2
  virtual int SwapLayers(int a, int b) = 0;                                         // 3
  virtual int Update(int mode) = 0;                                                 // 4
  virtual int Destroy() = 0;                                                        // 5
  virtual int CreateLayer(int id, _MEDIARESOURCE* resource, const char* name) = 0;  // 6
  virtual int GetStatusByResource(_MEDIARESOURCE* resource, AudioStatus* out) = 0;  // 7
  virtual int GetStatusByName(const char* name, AudioStatus* out) = 0;              // 8
  virtual int GetStatus(int id, AudioStatus* out) = 0;                              // 9
  virtual int SetMasterVolume(int volume) = 0;                                      // 10: 0..100
  virtual int SetMasterPan(int pan) = 0;                                            // 11: -100..100
};

// A second interface of the device: no destructor slot. -1 for an unknown id.
class _IAudioRenderer {
 public:
  virtual int Command(int id, uint32_t command) = 0;     // 0
  virtual int GetState(int id, int* out) = 0;            // 1
  virtual int SetVolume(int id, int volume) = 0;         // 2: 0..100
  virtual int SetPan(int id, int pan) = 0;               // 3: -100..100
  virtual int SetSpeed(int id, int percent) = 0;         // 4: 50..200
  virtual int GetPosition(int id, uint32_t* ms) = 0;     // 5
};

class _IAudioBuffer {
 public:
  virtual int CreateBuffer(_MEDIARESOURCE** out) = 0;        // 0: a sound resource
  virtual int DeleteBuffer(_MEDIARESOURCE* resource) = 0;    // 1: and the layer bound to it
};
