// Playback through the audio device's layers and streaming threads, once on
// the simulated sound device and once on the driver's DirectSound device over
// Wine's PulseAudio null sink. Timing is judged by the play cursor the
// recorder saw, never by the clock.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "driver/sound/direct_sound.h"
#include "tests/devices/audio/audio_test_rig.h"
#include "tests/devices/audio/fake_sound.h"
#include "tests/driver/sound/test_sound_host.h"

namespace {

// Runs the same playback tests over two sound backends, which the fixture knows only through
// Device and Ready. The fixture wraps the backend in a recorder, and the audio device plays
// through that, so a test can compare what the device reports with what each stream was given and
// how far it had played. Tests start a layer, wait on its state, its position or the bytes played,
// and then read the records. After Shutdown the host must have no open sound source left.
struct SimulatedSound {
  _IDirectSound& Device() { return fake; }
  bool Ready() const { return true; }
  FakeSound fake{64};
};

struct DriverSound {
  // A fatal assertion cannot be used in a constructor, so the result is kept and SetUp checks it
  // through Ready.
  DriverSound() { initialized = device.Initialize() == 0; }
  // Runs after the audio device is gone, because the fixture declares its backend first.
  ~DriverSound() { device.Shutdown(); }
  _IDirectSound& Device() { return device; }
  bool Ready() const { return initialized; }
  TestSoundHost host;
  DirectSoundDevice device;
  bool initialized = false;
};

template <typename Backend>
class AudioPlayback : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.Ready());
    host.device = &device;
    ASSERT_EQ(device.Open(0), 0);
    ASSERT_EQ(device.SetMasterVolume(100), 0) << "the primary buffer is made by Open";
  }
  void TearDown() override {
    EXPECT_EQ(device.Shutdown(), 0);
    EXPECT_EQ(host.liveStreams.load(), 0);
  }

  // A sound resource with the stub stream of NAME attached.
  _MEDIARESOURCE* Load(const char* name, const StubSound& sound) {
    host.files[name] = sound;
    _MEDIARESOURCE* resource = nullptr;
    EXPECT_EQ(device.CreateBuffer(&resource), 0);
    EXPECT_EQ(host.OpenMedia(resource, name), 0);
    return resource;
  }
  int State(int id) {
    int state = -1;
    EXPECT_EQ(device.GetState(id, &state), 0);
    return state;
  }
  uint32_t Position(int id) {
    uint32_t ms = 0;
    EXPECT_EQ(device.GetPosition(id, &ms), 0);
    return ms;
  }

  // Each member uses the one before it, and destruction runs in reverse: the audio device ends
  // before the sound device under it.
  Backend backend;
  RecordingSound sound{backend.Device()};
  TestAudioHost host{sound};
  AudioDevice device{host};
};

using Backends = testing::Types<SimulatedSound, DriverSound>;
// Each TYPED_TEST below runs once for each backend. The base class depends on the type, so the
// tests must reach its members through this->.
TYPED_TEST_SUITE(AudioPlayback, Backends);

// The length is the product: Blocks(3, 200) is a sound of 600 ms.
StubSound Blocks(uint32_t count, uint32_t blockMs) {
  StubSound sound;
  sound.blockCount = count;
  sound.blockMs = blockMs;
  return sound;
}

TYPED_TEST(AudioPlayback, BlocksPlayInOrderWithoutAGapAndStopOneHalfAfter) {
  _MEDIARESOURCE* voice = this->Load("voice.wav", Blocks(3, 200));
  ASSERT_EQ(this->device.CreateLayer(1, voice, "MM_VOICE"), 0);
  ASSERT_EQ(this->device.Command(1, kAudioPlay), 0);
  EXPECT_EQ(this->State(1), kAudioPlaying);
  // The sound is not looped and ends by itself; the record is read only after that, when its
  // stream is finished.
  ASSERT_TRUE(WaitUntil([&] { return this->State(1) == kAudioStopped; }));

  const StreamRecord stream = this->sound.Last();
  const uint64_t half = stream.halfBytes;
  // Blocks 1 to 3, the silence that ends the data, and the refill that ends
  // the stream; a half handed out before it played gets its sound back.
  const SplitWrites writes = Split(stream);
  EXPECT_EQ(writes.wrongRestores, 0);
  ASSERT_EQ(writes.fresh.size(), 5u);
  for (size_t i = 0; i < writes.fresh.size(); ++i) {
    // The markers must run 1, 2, 3, 0, 0, where 0 is silence, and the halves 0, 1, 0, 1, 0. A
    // block lost, repeated or put in the wrong half breaks one of the two.
    EXPECT_EQ(writes.fresh[i].marker, i < 3 ? int(i) + 1 : 0) << i;
    EXPECT_EQ(writes.fresh[i].half, int(i % 2)) << i;
    // Written after the half's last sound played and before the cursor
    // came back to it.
    if (i >= 2) EXPECT_GE(writes.fresh[i].played, (i - 1) * half) << i;
    // Played bytes bound each write from above. Writes 0 and 1 fill both halves before the first
    // has played out; write 2 must come after one half and before two, and write 4 after three and
    // before four.
    EXPECT_LT(writes.fresh[i].played, (i == 0 ? 1 : i) * half) << i;
  }
  EXPECT_TRUE(stream.destroyed);
  // The stream may end only after its three data halves have played, and must end before the
  // silent half is over.
  EXPECT_GE(stream.playedAtDestroy, 3 * half);
  EXPECT_LT(stream.playedAtDestroy, 4 * half);

  AudioStatus status;
  ASSERT_EQ(this->device.GetStatus(1, &status), 0);
  EXPECT_EQ(status.state, kAudioStopped);
  // The position goes back to 0 at the end, while length, format and last command stay readable.
  EXPECT_EQ(status.positionMs, 0u);
  EXPECT_EQ(status.lengthMs, 600u);
  EXPECT_EQ(status.lastCommand, kAudioPlay);
  EXPECT_EQ(status.sampleRate, 22050u);
  EXPECT_EQ(status.channels, 1u);
  EXPECT_EQ(status.bitsPerSample, 16u);
  EXPECT_EQ(status.resource, voice);
  EXPECT_STREQ(status.name, "MM_VOICE");
}

TYPED_TEST(AudioPlayback, LoopingPositionIsASawtoothOverFiveSeconds) {
  _MEDIARESOURCE* music = this->Load("music.wav", Blocks(5, 200));  // 1,000 ms
  ASSERT_EQ(this->device.CreateLayer(7, music, nullptr), 0);
  ASSERT_EQ(this->device.Command(7, kAudioLoop | kAudioPlay), 0);
  uint32_t user = 0;
  ASSERT_EQ(music->control->GetUserValue(&user), 0);
  EXPECT_EQ(user, kAudioLoop | kAudioPlay);

  std::vector<uint32_t> positions;
  const auto playedMs = [&] {
    // Taken afresh on each call, because a record is a snapshot. The played count is in bytes and
    // is turned into milliseconds here.
    const StreamRecord stream = this->sound.Last();
    return double(stream.played) / stream.BytesPerMs();
  };
  // The condition also collects the samples: each poll adds one position until five seconds of
  // sound have played.
  ASSERT_TRUE(WaitUntil([&] {
    positions.push_back(this->Position(7));
    return playedMs() >= 5000.0;
  }));
  EXPECT_EQ(this->State(7), kAudioPlaying);
  int falls = 0;
  for (size_t i = 1; i < positions.size(); ++i) {
    EXPECT_LE(positions[i], 1000u);
    // A fall of more than 500 ms counts as a wrap: from 980 to 10 does, since 510 is below 980.
    // The 500 is added on the left because taking it from a small unsigned position would wrap
    // around.
    if (positions[i] + 500 < positions[i - 1]) ++falls;
  }
  // A pass is a little longer than 1,000 ms: each wrap drops what lay past
  // the length.
  const int passes = int(playedMs() / 1000.0);
  // With 5,020 ms played, passes is 5 and 4 or 5 falls are accepted. Passes run slightly long, and
  // the stream plays on after the last sample, so one wrap may not have been seen.
  EXPECT_GE(falls, passes - 1);
  EXPECT_LE(falls, passes);
  AudioStatus status;
  ASSERT_EQ(this->device.GetStatus(7, &status), 0);
  EXPECT_EQ(status.lastCommand, kAudioLoop | kAudioPlay);
  EXPECT_EQ(this->device.Command(7, kAudioStop), 0);
  EXPECT_EQ(this->State(7), kAudioStopped);
  EXPECT_EQ(this->Position(7), 0u);
}

TYPED_TEST(AudioPlayback, PausesNestAndSuspendKeepsAGamePause) {
  _MEDIARESOURCE* music = this->Load("music.wav", Blocks(5, 200));
  ASSERT_EQ(this->device.CreateLayer(1, music, nullptr), 0);
  ASSERT_EQ(this->device.Command(1, kAudioLoop | kAudioPlay), 0);
  // Lets the sound get under way, so the position held by the pause is not just the start.
  ASSERT_TRUE(WaitUntil([&] { return this->Position(1) >= 100; }));

  EXPECT_EQ(this->device.Command(1, kAudioPause), 0);
  EXPECT_EQ(this->device.Command(1, kAudioPause), 0);
  EXPECT_EQ(this->State(1), kAudioPaused);
  EXPECT_EQ(this->sound.Last().pauses, 1) << "only the first pause stops the stream";
  // The stream plays on to its next half boundary and then holds.
  uint32_t held = 0;
  // Ends when two readings 30 ms apart agree; the check after a further 50 ms makes sure this was
  // a hold and not a slow step.
  ASSERT_TRUE(WaitUntil([&] {
    held = this->Position(1);
    Sleep(30);
    return this->Position(1) == held;
  }));
  Sleep(50);
  EXPECT_EQ(this->Position(1), held);
  // Takes back one of the two pauses, so the state stays paused; the next play takes back the
  // other and restarts the stream.
  EXPECT_EQ(this->device.Command(1, kAudioPlay), 0);
  EXPECT_EQ(this->State(1), kAudioPaused);
  EXPECT_EQ(this->device.Command(1, kAudioPlay), 0);
  EXPECT_EQ(this->State(1), kAudioPlaying);
  // The first start and the resume; the play that only lowered the pause count never reached the
  // stream.
  EXPECT_EQ(this->sound.Last().plays, 2);
  ASSERT_TRUE(WaitUntil([&] { return this->Position(1) != held; }));

  // Suspending and resuming the device leaves the game's own pause.
  EXPECT_EQ(this->device.Command(1, kAudioPause), 0);
  // The suspend adds its own pause to the game's and the resume takes back only that one, so a
  // single play from the game is then enough.
  EXPECT_EQ(this->device.Update(kAudioSuspend), 0);
  EXPECT_EQ(this->device.Update(kAudioResume), 0);
  EXPECT_EQ(this->State(1), kAudioPaused);
  EXPECT_EQ(this->device.Command(1, kAudioPlay), 0);
  EXPECT_EQ(this->State(1), kAudioPlaying);
  // With no pause from the game, the same pair must stop the sound and start it again.
  EXPECT_EQ(this->device.Update(kAudioSuspend), 0);
  EXPECT_EQ(this->State(1), kAudioPaused);
  EXPECT_EQ(this->device.Update(kAudioResume), 0);
  EXPECT_EQ(this->State(1), kAudioPlaying);
}

TYPED_TEST(AudioPlayback, ResourceOnASecondLayerPlaysItsOwnCopy) {
  _MEDIARESOURCE* music = this->Load("music.wav", Blocks(10, 100));  // 1,000 ms
  ASSERT_EQ(this->device.CreateLayer(1, music, "FIRST"), 0);
  ASSERT_EQ(this->device.Command(1, kAudioLoop | kAudioPlay), 0);
  // Gives the first layer its lead before the second exists.
  ASSERT_TRUE(WaitUntil([&] { return this->Position(1) >= 400; }));

  ASSERT_EQ(this->device.CreateLayer(2, music, "SECOND"), 0);
  AudioStatus second;
  ASSERT_EQ(this->device.GetStatusByName("SECOND", &second), 0);
  ASSERT_NE(second.resource, music);
  EXPECT_EQ(second.resource->kind, kMediaSound);
  EXPECT_NE(second.resource->control, music->control);
  EXPECT_EQ(this->host.liveStreams.load(), 2);
  ASSERT_EQ(this->device.Command(2, kAudioLoop | kAudioPlay), 0);
  ASSERT_TRUE(WaitUntil([&] { return this->Position(2) >= 100; }));

  EXPECT_EQ(this->State(1), kAudioPlaying);
  EXPECT_EQ(this->State(2), kAudioPlaying);
  // The first started 400 ms or more ahead and keeps its lead (modulo a pass).
  const uint32_t lead = (this->Position(1) + 1000 - this->Position(2)) % 1000;
  EXPECT_GE(lead, 200u);
  EXPECT_LE(lead, 800u);
  const std::vector<StreamRecord> streams = this->sound.Streams();
  // One stream for each layer; starting the second must not have replaced the first.
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_FALSE(streams[0].destroyed || streams[1].destroyed);

  // The copy goes with its layer.
  EXPECT_EQ(this->device.DeleteLayer(2), 0);
  EXPECT_EQ(this->host.liveStreams.load(), 1);
  EXPECT_EQ(this->State(1), kAudioPlaying);
  AudioStatus first;
  ASSERT_EQ(this->device.GetStatusByResource(music, &first), 0);
  EXPECT_EQ(first.layerId, 1);
}

TYPED_TEST(AudioPlayback, HundredPlayAndStopCyclesLeaveNoThreads) {
  _MEDIARESOURCE* effect = this->Load("effect.wav", Blocks(3, 100));
  ASSERT_EQ(this->device.CreateLayer(1, effect, nullptr), 0);
  // The sound system may start threads of its own with its first stream.
  ASSERT_EQ(this->device.Command(1, kAudioPlay), 0);
  ASSERT_EQ(this->device.Command(1, kAudioStop), 0);
  // Taken after one full play and stop, so threads the sound system keeps are already in the
  // count.
  const int threads = ThreadCount();
  for (int cycle = 0; cycle < 100; ++cycle) {
    ASSERT_EQ(this->device.Command(1, kAudioPlay), 0) << cycle;
    ASSERT_EQ(this->device.Command(1, kAudioStop), 0) << cycle;
  }
  // Read without a wait, so a stop must have ended its streaming thread by the time it returns.
  EXPECT_EQ(ThreadCount(), threads);
  EXPECT_EQ(this->State(1), kAudioStopped);
  const std::vector<StreamRecord> streams = this->sound.Streams();
  // Each play makes a new stream: one from the warm-up and 100 from the loop.
  EXPECT_EQ(streams.size(), 101u);
  for (const StreamRecord& stream : streams) EXPECT_TRUE(stream.destroyed);
}

TYPED_TEST(AudioPlayback, LevelsInHundredthsOfADecibel) {
  struct Case {
    const char* what;
    uint16_t bits;
    int sample;
    int low, high;
  };
  // The level is 2000 * log10 of the amplitude: 32767 gives about 9030.9. Silence in 8 bits is the
  // midpoint 128 and does not read 0 but 4816, the value for an amplitude of 256.
  for (const Case& c : {Case{"16-bit silence", 16, 0, 0, 0}, Case{"16-bit full scale", 16, 32767, 9030, 9031},
                        Case{"8-bit silence", 8, 128, 4816, 4816}}) {
    StubSound sound = Blocks(4, 100);
    sound.bitsPerSample = c.bits;
    sound.sampleRate = 44100;
    sound.fill = ConstantSamples(c.bits, c.sample);
    _MEDIARESOURCE* resource = this->Load(c.what, sound);
    ASSERT_EQ(this->device.CreateLayer(1, resource, nullptr), 0);
    int level = -1;
    EXPECT_EQ(resource->control->GetLevel(&level), 0);
    EXPECT_EQ(level, 0) << c.what << ": not playing";
    ASSERT_EQ(this->device.Command(1, kAudioLoop | kAudioPlay), 0);
    // Read straight after the play, so the first sound data must already be in place when Command
    // returns.
    ASSERT_EQ(resource->control->GetLevel(&level), 0);
    EXPECT_GE(level, c.low) << c.what;
    EXPECT_LE(level, c.high) << c.what;
    EXPECT_EQ(resource->control->GetLevel(nullptr), -1);
    // Also frees layer id 1, which the next case creates again.
    EXPECT_EQ(this->device.DeleteBuffer(resource), 0);
    AudioStatus status;
    EXPECT_EQ(this->device.GetStatus(1, &status), -1) << "the layer went with its resource";
  }
}

}  // namespace
