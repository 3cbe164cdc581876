#include "devices/audio/stream_pump.h"

#include <cstring>
#include <vector>

#include "devices/audio/stream_clock.h"

namespace {

// Writes the two halves in turn and keeps a copy of what each holds. Some
// sound systems signal the notification at offset 0 as soon as play starts,
// freeing half 1 before it has played; the driver then hands out that half
// (cleared to silence) where the other one was due, and its sound is put
// back instead of being overwritten.
class HalfWriter {
 public:
  HalfWriter(_IDirectSound& sound, SoundStream* stream, _IAudioCodec& source, uint32_t blockBytes)
      : sound_(sound), stream_(stream), source_(source), blockBytes_(blockBytes) {
    void* bits = nullptr;
    uint32_t bytes = 0;
    if (sound_.LockAll(stream_, &bits, &bytes) == 0 && bits) {
      base_ = static_cast<uint8_t*>(bits);
      sound_.Unlock(stream_);
      held_[0].resize(blockBytes_);
      held_[1].resize(blockBytes_);
    }
  }

  uint64_t Written() const { return written_; }

  // Fills the next free half: the source's Read answer, or nothing when the
  // half handed out was not the one due (it got its own sound back).
  bool Fill(int* readResult) {
    void* bits = nullptr;
    if (sound_.LockNextHalf(stream_, &bits, 0) != 0 || !bits) {
      *readResult = -1;  // counts towards the end, as a failed Read does
      return true;
    }
    auto* half = static_cast<uint8_t*>(bits);
    // A lock that is at neither half's start leaves the order to the driver.
    if (base_ && half != base_ && half != base_ + blockBytes_) base_ = nullptr;
    const int index = base_ && half != base_ ? 1 : 0;
    if (base_ && index != int(written_ % 2)) {
      std::memcpy(half, held_[index].data(), blockBytes_);
      sound_.UnlockHalf(stream_);
      return false;
    }
    *readResult = source_.Read(half);
    if (base_) std::memcpy(held_[index].data(), half, blockBytes_);
    sound_.UnlockHalf(stream_);
    ++written_;
    return true;
  }

 private:
  _IDirectSound& sound_;
  SoundStream* const stream_;
  _IAudioCodec& source_;
  const uint32_t blockBytes_;
  uint8_t* base_ = nullptr;  // null: the halves' order is the driver's
  std::vector<uint8_t> held_[2];
  uint64_t written_ = 0;
};

}  // namespace

int RunStream(_IDirectSound& sound, _IAudioCodec& source, uint32_t loop, StreamOwner& owner) {
  AudioFormat format{};
  source.GetFormat(&format);
  uint32_t blockBytes = 0;
  source.GetBlockSize(&blockBytes);
  owner.SetPosition(0);

  SoundStream* stream = nullptr;
  if (sound.CreateStream(&stream, blockBytes, format.sampleRate, format.bitsPerSample, format.channels) != 0 ||
      !stream)
    return -1;
  owner.Publish(stream);
  StreamClock clock(format, 2 * blockBytes);
  EndCounter end;
  HalfWriter writer(sound, stream, source, blockBytes);
  source.Start(int32_t(loop));

  // The driver's Play marks both halves busy until the cursor leaves one, so
  // both must hold sound before it starts.
  int read = 0;
  writer.Fill(&read);
  writer.Fill(&read);
  bool running = end.Continue(read);

  const StreamSettings settings = owner.Settings();
  sound.SetVolume(stream, settings.volume);
  sound.SetPan(stream, settings.balance);
  sound.SetSpeed(stream, uint32_t(settings.rate));
  sound.Play(stream);
  owner.Started();

  while (running && !owner.StopRequested(1)) {
    uint32_t cursor = 0;
    sound.GetPlayPosition(stream, &cursor);
    owner.SetPosition(clock.Advance(cursor));
    // The half due is written once the cursor has left it; one freed while
    // the cursor is still in it is not the one due.
    const bool duePlayed = blockBytes == 0 || cursor / blockBytes != writer.Written() % 2;
    if (duePlayed && sound.HasFreeHalf(stream) == 0 && writer.Fill(&read))
      running = end.Continue(read);
  }

  owner.LockModule();
  source.Stop();
  sound.DestroyStream(stream);
  owner.Publish(nullptr);
  owner.Stopped();
  owner.UnlockModule();
  return 0;
}
