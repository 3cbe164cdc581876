#pragma once
// The audio device in process with its real sound controls and streaming
// threads, over a sound device chosen by the test (simulated, or the
// driver's on Wine's DirectSound) seen through a recorder, and stub streams
// opened by file name in place of the sound codecs.
#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "devices/audio/audio_device.h"
#include "devices/audio/module_lock.h"
#include "tests/devices/audio/recording_sound.h"
#include "tests/devices/audio/stub_codec.h"

class TestAudioHost final : public AudioHost {
 public:
  explicit TestAudioHost(_IDirectSound& sound) : sound_(sound) {}

  _IDirectSound* Sound() override { return &sound_; }
  _IAudioControl* CreateControl() override;
  int CreateBuffer(_MEDIARESOURCE** out) override { return device->CreateBuffer(out); }
  // As a sound codec does: attaches a stream, or none for an unknown file,
  // and answers 0 either way.
  int OpenMedia(_MEDIARESOURCE* target, const char* name) override;
  bool OnMainThread() override { return GetCurrentThreadId() == mainThread_; }

  AudioDevice* device = nullptr;
  std::map<std::string, StubSound> files;
  std::atomic<int> liveStreams{0};  // stub streams not yet released

 private:
  _IDirectSound& sound_;
  ModuleLock lock_;
  const DWORD mainThread_ = GetCurrentThreadId();
};

// Calls CHECK every millisecond until it holds; false after LIMIT_MS, which
// only bounds a test that would otherwise hang.
bool WaitUntil(const std::function<bool()>& check, DWORD limitMs = 60000);

// Threads of this process.
int ThreadCount();
