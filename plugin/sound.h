#pragma once
// The driver's sound device as the audio device and the host see it: the
// interface at root +0x4b4 (plugin/directx.h), its stream handle and the
// device record of _IInformation GetSoundDeviceInfo.
#include <cstddef>
#include <cstdint>

// A looping secondary buffer of two equal halves. Callers keep the handle and
// pass it back; they do not read inside.
struct SoundStream;

struct SoundDeviceInfo {
  char name[64];              // product name of wave-out device 0
  uint32_t created;           // 1 once DirectSound was created
  int32_t directXVersion[4];  // the dot-separated parts of the registry's version
};
static_assert(offsetof(SoundDeviceInfo, created) == 64);
static_assert(offsetof(SoundDeviceInfo, directXVersion) == 68);
static_assert(sizeof(SoundDeviceInfo) == 84);

// Every slot from 3 on answers -1 while DirectSound is missing (GetDeviceInfo:
// -2); the stream slots answer -1 for a null stream. Slot 0 holds an ordinary
// member where the table puts a destructor.
class _IDirectSound {
 public:
  virtual int Destroy() = 0;                                          // 0
  virtual int Initialize() = 0;                                       // 1: main thread
  virtual int Shutdown() = 0;                                         // 2: restores the speaker volume
  virtual int Activate(int unused) = 0;                               // 3: primary buffer, 44.1 kHz 16-bit stereo
  virtual int CreateStream(SoundStream** out, uint32_t halfBytes, uint32_t sampleRate,
                           uint32_t bitsPerSample, uint32_t channels) = 0;  // 4
  virtual int DestroyStream(SoundStream* stream) = 0;                 // 5
  virtual int LockAll(SoundStream* stream, void** bits, uint32_t* bytes) = 0;  // 6: for reading
  virtual int Unlock(SoundStream* stream) = 0;                        // 7
  virtual int LockNextHalf(SoundStream* stream, void** bits, uint32_t bytes) = 0;  // 8: 0 = a half
  virtual int UnlockHalf(SoundStream* stream) = 0;                    // 9
  virtual int HasFreeHalf(SoundStream* stream) = 0;                   // 10: 0 when one is free
  virtual int Play(SoundStream* stream) = 0;                          // 11: looping
  virtual int Stop(SoundStream* stream) = 0;                          // 12
  virtual int StopAtBoundary(SoundStream* stream) = 0;                // 13: pause once refilled
  virtual int SetSpeed(SoundStream* stream, uint32_t percent) = 0;    // 14: 50..200
  virtual int SetVolume(SoundStream* stream, int volume) = 0;         // 15: 0..100
  virtual int SetPan(SoundStream* stream, int pan) = 0;               // 16: -100..100
  virtual int GetPlayPosition(SoundStream* stream, uint32_t* out) = 0;  // 17: bytes
  virtual int SetMasterVolume(int volume) = 0;                        // 18: 0..100, times the speaker percent
  virtual int SetMasterPan(int pan) = 0;                              // 19: -100..100
  virtual int GetDeviceInfo(SoundDeviceInfo* info) = 0;               // 20
};
