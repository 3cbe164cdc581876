#pragma once
// The driver's DirectSound 8 device: the primary buffer in 44.1 kHz 16-bit
// stereo with a master volume and pan, the two-half streams the audio
// device fills, and the speaker volume kept from activation to shutdown.
//
// The driver root holds one at +0x4b4 (plugin/directx.h): it is exactly
// kDirectXSoundSize bytes, constructed with the root and needs nothing else
// from it. Its host services come through sound_host.h.
#include <cstdint>

#include "plugin/directx.h"
#include "plugin/sound.h"

struct IDirectSound8;
struct IDirectSoundBuffer;

class DirectSoundDevice final : public _IDirectSound {
 public:
  DirectSoundDevice();

  int Destroy() override;
  int Initialize() override;
  int Shutdown() override;
  int Activate(int unused) override;
  int CreateStream(SoundStream** out, uint32_t halfBytes, uint32_t sampleRate,
                   uint32_t bitsPerSample, uint32_t channels) override;
  int DestroyStream(SoundStream* stream) override;
  int LockAll(SoundStream* stream, void** bits, uint32_t* bytes) override;
  int Unlock(SoundStream* stream) override;
  int LockNextHalf(SoundStream* stream, void** bits, uint32_t bytes) override;
  int UnlockHalf(SoundStream* stream) override;
  int HasFreeHalf(SoundStream* stream) override;
  int Play(SoundStream* stream) override;
  int Stop(SoundStream* stream) override;
  int StopAtBoundary(SoundStream* stream) override;
  int SetSpeed(SoundStream* stream, uint32_t percent) override;
  int SetVolume(SoundStream* stream, int volume) override;
  int SetPan(SoundStream* stream, int pan) override;
  int GetPlayPosition(SoundStream* stream, uint32_t* out) override;
  int SetMasterVolume(int volume) override;
  int SetMasterPan(int pan) override;
  int GetDeviceInfo(SoundDeviceInfo* info) override;

 private:
  bool Usable(const SoundStream* stream) const;

  void* library_;  // "dsound.dll"
  IDirectSound8* device_;
  IDirectSoundBuffer* primary_;
  uint32_t savedSpeakerVolume_;  // raw mixer value at Activate
  int32_t savedPrimaryPan_;
  int32_t speakerPercent_;       // 100 until Activate
  SoundDeviceInfo info_;
};
static_assert(!kDirectXLayoutApplies || sizeof(DirectSoundDevice) == kDirectXSoundSize);
