// The streaming thread's body on the calling thread, over the simulated
// sound device (its cursor moves one step per read) and the stub stream.
#include "devices/audio/stream_pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/devices/audio/fake_sound.h"
#include "tests/devices/audio/recording_sound.h"
#include "tests/devices/audio/stub_codec.h"

namespace {

constexpr uint32_t kStepsPerHalf = 16;

class Owner final : public StreamOwner {
 public:
  // STOP_AFTER: polls before the stop request; 0 never (a bound stops a
  // stream that would not end).
  explicit Owner(uint32_t stopAfter = 0) : stopAfter_(stopAfter) {}

  bool StopRequested(uint32_t) override {
    ++polls;
    return (stopAfter_ && polls > stopAfter_) || polls > 1000000;
  }
  void Started() override { started = true; }
  void Publish(SoundStream* stream) override { published.push_back(stream); }
  void SetPosition(uint32_t ms) override { positions.push_back(ms); }
  StreamSettings Settings() override { return settings; }
  void LockModule() override { ++locked; }
  void UnlockModule() override { --locked; }
  void Stopped() override {
    stoppedUnderLock = locked == 1;
    stopped = true;
  }

  StreamSettings settings{100, 0, 100};
  uint32_t polls = 0;
  bool started = false;
  bool stopped = false;
  bool stoppedUnderLock = false;
  int locked = 0;
  std::vector<SoundStream*> published;
  std::vector<uint32_t> positions;

 private:
  uint32_t stopAfter_;
};

struct Rig {
  explicit Rig(StubSound sound) : codec(new StubCodec("voice.wav", std::move(sound))) {}
  ~Rig() { codec->Release(); }

  FakeSound fake{kStepsPerHalf};
  RecordingSound sound{fake};
  StubCodec* codec;
};

std::vector<int> Markers(const StreamRecord& record) {
  std::vector<int> markers;
  for (const HalfWrite& write : record.writes) markers.push_back(write.marker);
  return markers;
}

TEST(StreamPump, BlocksReachBothHalvesInPlayOrderAndEndOneHalfAfterTheData) {
  Rig rig(StubSound{});  // three blocks of 100 ms, markers 1, 2, 3
  Owner owner;
  ASSERT_EQ(RunStream(rig.sound, *rig.codec, 0, owner), 0);

  const StreamRecord stream = rig.sound.Last();
  const uint64_t half = stream.halfBytes;
  EXPECT_EQ(half, 22050u * 2 / 10);
  // The last refill, also silence, is the one that ends the stream.
  EXPECT_EQ(Markers(stream), (std::vector<int>{1, 2, 3, 0, 0}));
  ASSERT_EQ(stream.writes.size(), 5u);
  // Both halves hold sound before Play; every later half is written before
  // the cursor comes back to it.
  for (size_t i = 0; i < stream.writes.size(); ++i) {
    EXPECT_EQ(stream.writes[i].half, int(i % 2)) << i;
    EXPECT_LT(stream.writes[i].played, (i == 0 ? 1 : i) * half) << i;
  }
  EXPECT_EQ(stream.writes[1].played, 0u) << "the second half is filled before playing";
  // The silence goes in after block 2 has played; the stream ends once
  // block 3 has played, one half later.
  EXPECT_GE(stream.writes[3].played, 2 * half);
  EXPECT_GE(stream.writes[4].played, 3 * half);
  EXPECT_TRUE(stream.destroyed);
  EXPECT_GE(stream.playedAtDestroy, 3 * half);
  EXPECT_LT(stream.playedAtDestroy, 3 * half + half / kStepsPerHalf + 1);

  EXPECT_EQ(stream.plays, 1);
  EXPECT_EQ(rig.codec->starts.load(), 1);
  EXPECT_EQ(rig.codec->stops.load(), 1);
  EXPECT_TRUE(owner.started);
  EXPECT_TRUE(owner.stopped && owner.stoppedUnderLock);
  EXPECT_EQ(owner.locked, 0);
  ASSERT_EQ(owner.published.size(), 2u);
  EXPECT_EQ(owner.published.back(), nullptr);
  EXPECT_EQ(rig.fake.LiveStreams(), 0);
  // Positions rise to the 300 ms of data (the last poll, a step past the
  // end, counts as the start of a new pass).
  const auto peak = std::max_element(owner.positions.begin(), owner.positions.end());
  EXPECT_TRUE(std::is_sorted(owner.positions.begin(), peak + 1));
  EXPECT_GE(*peak, 290u);
  EXPECT_LE(*peak, 300u);
}

TEST(StreamPump, HalfFreedEarlyAtPlayIsNotOverwrittenBeforeItPlays) {
  Rig rig(StubSound{});
  rig.fake.NotifyAtStartAndLate(true);
  Owner owner;
  ASSERT_EQ(RunStream(rig.sound, *rig.codec, 0, owner), 0);
  const StreamRecord stream = rig.sound.Last();
  const SplitWrites writes = Split(stream);
  EXPECT_EQ(writes.restores, 1) << "half 1, handed out as play started";
  EXPECT_EQ(writes.wrongRestores, 0);
  ASSERT_EQ(writes.fresh.size(), 5u);
  const uint64_t half = stream.halfBytes;
  for (size_t i = 0; i < writes.fresh.size(); ++i) {
    EXPECT_EQ(writes.fresh[i].marker, i < 3 ? int(i) + 1 : 0) << i;
    if (i >= 2) EXPECT_GE(writes.fresh[i].played, (i - 1) * half) << "half " << i << " had played";
    EXPECT_LT(writes.fresh[i].played, (i == 0 ? 1 : i) * half) << i;
  }
  EXPECT_GE(stream.playedAtDestroy, 3 * half);
  EXPECT_LT(stream.playedAtDestroy, 4 * half);
}

TEST(StreamPump, LoopingSourcePositionIsASawtooth) {
  StubSound sound;
  sound.blockCount = 10;  // 1,000 ms
  Rig rig(sound);
  // Five seconds of playback: 50 halves.
  Owner owner(50 * kStepsPerHalf);
  ASSERT_EQ(RunStream(rig.sound, *rig.codec, 1, owner), 0);

  int falls = 0;
  for (size_t i = 1; i < owner.positions.size(); ++i) {
    EXPECT_LE(owner.positions[i], 1000u) << i;
    if (owner.positions[i] < owner.positions[i - 1]) ++falls;
  }
  EXPECT_GE(falls, 4);
  EXPECT_LE(falls, 5);
  const StreamRecord stream = rig.sound.Last();
  const std::vector<int> markers = Markers(stream);
  ASSERT_GE(markers.size(), 50u);
  for (size_t i = 0; i < markers.size(); ++i) EXPECT_EQ(markers[i], int(i % 10) + 1) << i;
  for (size_t i = 2; i < stream.writes.size(); ++i) EXPECT_LT(stream.writes[i].played, i * uint64_t(stream.halfBytes));
  EXPECT_EQ(rig.codec->stops.load(), 1);
}

TEST(StreamPump, SettingsReachTheNewStream) {
  Rig rig(StubSound{});
  Owner owner(4);
  owner.settings = {40, -30, 150};
  ASSERT_EQ(RunStream(rig.sound, *rig.codec, 0, owner), 0);
  const StreamRecord stream = rig.sound.Last();
  EXPECT_EQ(stream.volume, 40);
  EXPECT_EQ(stream.pan, -30);
  EXPECT_EQ(stream.speed, 150u);
  EXPECT_EQ(stream.sampleRate, 22050u);
  EXPECT_EQ(stream.bitsPerSample, 16u);
  EXPECT_EQ(stream.channels, 1u);
}

TEST(StreamPump, SourceWithoutDataEndsOneHalfIn) {
  StubSound sound;
  sound.blockCount = 0;
  Rig rig(sound);
  Owner owner;
  ASSERT_EQ(RunStream(rig.sound, *rig.codec, 0, owner), 0);
  const StreamRecord stream = rig.sound.Last();
  EXPECT_EQ(Markers(stream), (std::vector<int>{0, 0, 0}));
  EXPECT_GE(stream.playedAtDestroy, stream.halfBytes);
  EXPECT_LT(stream.playedAtDestroy, 2 * uint64_t(stream.halfBytes));
}

TEST(StreamPump, RefusedStreamEndsAtOnce) {
  Rig rig(StubSound{});
  rig.fake.RefuseStreams(true);
  Owner owner;
  EXPECT_EQ(RunStream(rig.sound, *rig.codec, 0, owner), -1);
  EXPECT_FALSE(owner.started);
  EXPECT_EQ(owner.polls, 0u);
  EXPECT_EQ(rig.codec->starts.load(), 0);
  EXPECT_TRUE(rig.sound.Streams().empty());
}

}  // namespace
