#include "devices/audio/stream_pump.h"

#include "devices/audio/stream_clock.h"

namespace {

// Lets the source write the next free half; its Read answer.
int FillHalf(_IDirectSound& sound, SoundStream* stream, _IAudioCodec& source) {
  void* bits = nullptr;
  if (sound.LockNextHalf(stream, &bits, 0) != 0 || !bits) return -1;
  const int result = source.Read(bits);
  sound.UnlockHalf(stream);
  return result;
}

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
  source.Start(int32_t(loop));

  // The driver's Play marks both halves busy until the cursor leaves one, so
  // both must hold sound before it starts.
  FillHalf(sound, stream, source);
  bool running = end.Continue(FillHalf(sound, stream, source));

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
    if (sound.HasFreeHalf(stream) == 0) running = end.Continue(FillHalf(sound, stream, source));
  }

  owner.LockModule();
  source.Stop();
  sound.DestroyStream(stream);
  owner.Publish(nullptr);
  owner.Stopped();
  owner.UnlockModule();
  return 0;
}
