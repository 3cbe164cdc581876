#pragma once
// The game's face over the audio device: _AUDIOBUFFER owns one sound resource
// and loads sound files into it, completing a missing extension;
// _AUDIOCHANNEL is a named audio layer over its own buffer that finds its
// layer by that name for every call. Operations answer 1 for success and 0
// for failure unless their comment says otherwise.
#include <cstdint>

#include "plugin/audio.h"

class _AUDIOBUFFER {
 public:
  _AUDIOBUFFER() { Create(); }
  _AUDIOBUFFER(const _AUDIOBUFFER&) = delete;
  _AUDIOBUFFER& operator=(const _AUDIOBUFFER&) = delete;

  virtual ~_AUDIOBUFFER();                              // 0
  virtual int Create();                                 // 1
  virtual int Release();                                // 2
  // 1 also for a missing file (a missing sound is no error); 0 for a name
  // that does not fit with its extension.
  virtual int Load(const char* file);                   // 3
  virtual _MEDIARESOURCE* GetHandle() { return resource_; }  // 4
  // The number of the audio layer with that name, 0 when none.
  virtual int32_t GetLayerId(const char* name);         // 5

 private:
  _MEDIARESOURCE* resource_ = nullptr;
};

class _AUDIOCHANNEL {
 public:
  // `name` is not copied: it must outlive the channel.
  _AUDIOCHANNEL(int32_t number, const char* name);
  _AUDIOCHANNEL(const _AUDIOCHANNEL&) = delete;
  _AUDIOCHANNEL& operator=(const _AUDIOCHANNEL&) = delete;

  virtual ~_AUDIOCHANNEL();                        // 0
  virtual int Create(int32_t number);              // 1
  virtual int Destroy();                           // 2
  virtual int Command(uint32_t command);           // 3
  virtual int SetVolume(int32_t volume);           // 4: clamped to 0..100
  virtual int SetPan(int32_t pan);                 // 5
  virtual int SetSpeed(int32_t percent);           // 6
  virtual int GetPosition(uint32_t* ms);           // 7
  virtual int GetState();                          // 8: kAudioStopped/Playing/Paused, -1 failed
  virtual int GetStatus(AudioStatus* out);         // 9

  _AUDIOBUFFER& Buffer() { return buffer_; }
  int Load(const char* file) { return buffer_.Load(file); }

 private:
  const char* name_;
  _AUDIOBUFFER buffer_;
};

// Stops what CHANNEL plays and plays FILE on it once, from its start.
void PlayAfresh(_AUDIOCHANNEL& channel, const char* file);
