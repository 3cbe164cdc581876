#pragma once
// The driver's sound device simulated in memory: two-half streams whose play
// cursor moves a fixed step each time it is read while the stream plays, so
// that playback follows the reader's polls instead of a clock. Halves are
// freed as the cursor leaves them, as the driver's notifications do.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "plugin/sound.h"

class FakeSound final : public _IDirectSound {
 public:
  // STEPS_PER_HALF: cursor reads that play one half.
  explicit FakeSound(uint32_t stepsPerHalf = 64) : stepsPerHalf_(stepsPerHalf) {}

  void RefuseStreams(bool refuse);
  // Frees half 1 as play starts, as a notification at offset 0 does on some
  // sound systems, and frees a half the cursor left only at the next read.
  void NotifyAtStartAndLate(bool on);
  int LiveStreams();
  int Activations();
  int MasterVolume();
  int MasterPan();

  int Destroy() override { return 0; }
  int Initialize() override { return 0; }
  int Shutdown() override { return 0; }
  int Activate(int) override;
  int CreateStream(SoundStream** out, uint32_t halfBytes, uint32_t sampleRate, uint32_t bitsPerSample,
                   uint32_t channels) override;
  int DestroyStream(SoundStream* stream) override;
  int LockAll(SoundStream* stream, void** bits, uint32_t* bytes) override;
  int Unlock(SoundStream*) override { return 0; }
  int LockNextHalf(SoundStream* stream, void** bits, uint32_t bytes) override;
  int UnlockHalf(SoundStream*) override { return 0; }
  int HasFreeHalf(SoundStream* stream) override;
  int Play(SoundStream* stream) override;
  int Stop(SoundStream* stream) override;
  int StopAtBoundary(SoundStream* stream) override;
  int SetSpeed(SoundStream*, uint32_t) override { return 0; }
  int SetVolume(SoundStream*, int) override { return 0; }
  int SetPan(SoundStream*, int) override { return 0; }
  int GetPlayPosition(SoundStream* stream, uint32_t* out) override;
  int SetMasterVolume(int volume) override;
  int SetMasterPan(int pan) override;
  int GetDeviceInfo(SoundDeviceInfo*) override { return -2; }

 private:
  struct Stream {
    uint32_t half;
    uint32_t bits;
    uint32_t step;  // whole frames, as a real cursor moves
    std::vector<uint8_t> buffer;
    bool free[2] = {true, true};
    int state = 0;  // 0 stopped, 1 playing, 2 paused
    uint32_t cursor = 0;
    bool pendingFree[2] = {false, false};
  };
  static Stream& Of(SoundStream* stream) { return *reinterpret_cast<Stream*>(stream); }

  const uint32_t stepsPerHalf_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Stream>> streams_;
  bool refuse_ = false;
  bool notifyAtStartAndLate_ = false;
  int activations_ = 0;
  int masterVolume_ = -1;
  int masterPan_ = -1000;
};
