#pragma once
// The playback control of a sound resource: the decoded stream a codec
// attached, nested pauses, volume, balance and rate, and one streaming
// thread while it plays (stream_pump.h). Reference counted.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "devices/audio/module_lock.h"
#include "devices/audio/stream_pump.h"
#include "plugin/media.h"
#include "plugin/sound.h"
#include "plugin/system.h"

class SoundControl final : public _IAudioControl, private StreamOwner {
 public:
  // SOUND: the driver's sound device (null: nothing plays); DRIVER: the
  // host's driver front for the thread's processor (null: none asked).
  SoundControl(ModuleLock& lock, _IDirectSound* sound, _IDriver* driver);
  SoundControl(const SoundControl&) = delete;
  SoundControl& operator=(const SoundControl&) = delete;

  int AddRef() override;
  int Release() override;
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Destroy() override;
  int GetSourceName(const char** out) override;
  int GetAudioFormat(AudioFormat* out) override;
  int SetSource(_IAudioCodec* source) override;
  int Play(uint32_t loop) override;
  int Stop() override;
  int Pause() override;
  int GetState() override;
  int GetPosition(uint32_t* ms) override;
  int SetVolume(int volume) override;
  int SetBalance(int balance) override;
  int SetRate(int percent) override;
  int GetLevel(int* out) override;
  int SetUserValue(uint32_t value) override;
  int GetUserValue(uint32_t* out) override;
  int StreamThread() override;

 private:
  ~SoundControl();
  bool ThreadEnded() const;

  bool StopRequested(uint32_t ms) override;
  void Started() override;
  void Publish(SoundStream* stream) override;
  void SetPosition(uint32_t ms) override;
  StreamSettings Settings() override;
  void LockModule() override { lock_.Lock(); }
  void UnlockModule() override { lock_.Unlock(); }
  void Stopped() override;

  ModuleLock& lock_;
  _IDirectSound* const sound_;
  _IDriver* const driver_;
  volatile LONG references_ = 1;
  _IAudioCodec* source_ = nullptr;
  uint32_t pauseCount_ = 0;
  std::atomic<int> volume_{100};
  std::atomic<int> balance_{0};
  std::atomic<int> rate_{100};
  uint32_t loop_ = 0;
  std::atomic<int> state_{0};
  std::atomic<uint32_t> position_{0};
  uint32_t userValue_ = 0;
  HANDLE thread_ = nullptr;
  std::atomic<SoundStream*> stream_{nullptr};
  HANDLE stopEvent_;     // manual reset
  HANDLE startedEvent_;  // manual reset
};
