#pragma once
// A sound device between the audio device and a real or fake one: forwards
// every call and records, per stream, what was written into which half and
// how far the play cursor had moved at that time, so that tests judge
// playback by the cursor rather than by a clock.
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "plugin/sound.h"

struct HalfWrite {
  int half;         // 0 or 1
  int marker;       // the half's first sample after the write
  uint64_t played;  // bytes the cursor had moved since Play
};

struct StreamRecord {
  uint32_t halfBytes = 0;
  uint32_t sampleRate = 0;
  uint32_t bitsPerSample = 0;
  uint32_t channels = 0;
  std::vector<HalfWrite> writes;
  uint64_t played = 0;  // bytes the cursor moved, from its reads
  bool destroyed = false;
  uint64_t playedAtDestroy = 0;
  int volume = -1;
  int pan = -1000;
  uint32_t speed = 0;
  int plays = 0;
  int pauses = 0;  // StopAtBoundary calls

  double BytesPerMs() const { return double(sampleRate) * (bitsPerSample / 8) * channels / 1000.0; }
};

// A stream's writes split into those that carried new sound and restores: a
// write to the half written just before gave a half the driver handed out
// early its own sound back, which must be the sound it held.
struct SplitWrites {
  std::vector<HalfWrite> fresh;
  int restores = 0;
  int wrongRestores = 0;
};
SplitWrites Split(const StreamRecord& record);

class RecordingSound final : public _IDirectSound {
 public:
  explicit RecordingSound(_IDirectSound& inner) : inner_(inner) {}

  // Every stream made so far, in order of creation.
  std::vector<StreamRecord> Streams();
  StreamRecord Last();

  int Destroy() override { return 0; }
  int Initialize() override { return inner_.Initialize(); }
  int Shutdown() override { return inner_.Shutdown(); }
  int Activate(int unused) override { return inner_.Activate(unused); }
  int CreateStream(SoundStream** out, uint32_t halfBytes, uint32_t sampleRate, uint32_t bitsPerSample,
                   uint32_t channels) override;
  int DestroyStream(SoundStream* stream) override;
  int LockAll(SoundStream* stream, void** bits, uint32_t* bytes) override;
  int Unlock(SoundStream* stream) override { return inner_.Unlock(stream); }
  int LockNextHalf(SoundStream* stream, void** bits, uint32_t bytes) override;
  int UnlockHalf(SoundStream* stream) override;
  int HasFreeHalf(SoundStream* stream) override { return inner_.HasFreeHalf(stream); }
  int Play(SoundStream* stream) override;
  int Stop(SoundStream* stream) override { return inner_.Stop(stream); }
  int StopAtBoundary(SoundStream* stream) override;
  int SetSpeed(SoundStream* stream, uint32_t percent) override;
  int SetVolume(SoundStream* stream, int volume) override;
  int SetPan(SoundStream* stream, int pan) override;
  int GetPlayPosition(SoundStream* stream, uint32_t* out) override;
  int SetMasterVolume(int volume) override { return inner_.SetMasterVolume(volume); }
  int SetMasterPan(int pan) override { return inner_.SetMasterPan(pan); }
  int GetDeviceInfo(SoundDeviceInfo* info) override { return inner_.GetDeviceInfo(info); }

 private:
  struct Live {
    size_t record;
    uint8_t* base;  // the buffer's start
    uint8_t* locked = nullptr;
    uint32_t lastCursor = 0;
  };

  _IDirectSound& inner_;
  std::mutex mutex_;
  std::vector<StreamRecord> records_;
  std::map<SoundStream*, Live> live_;
};
