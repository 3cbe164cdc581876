// The sound device on Wine's DirectSound over the environment's PulseAudio
// null sink, which plays in real time.
#include "driver/sound/direct_sound.h"

#include <windows.h>

#include <mmsystem.h>

#include <dsound.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "driver/sound/sound_stream.h"
#include "driver/sound/speaker_mixer.h"
#include "tests/driver/sound/fake_mixer.h"
#include "tests/driver/sound/test_sound_host.h"

namespace {

constexpr uint32_t kHalf = 17640;  // 0.1 s of 44.1 kHz 16-bit stereo

// A second object on the same device. DirectSound has one primary buffer per
// device, so this one reads and sets what the sound device's primary holds.
class PrimaryProbe {
 public:
  explicit PrimaryProbe(HWND window) {
    if (FAILED(DirectSoundCreate8(nullptr, &device_, nullptr))) return;
    device_->SetCooperativeLevel(window, DSSCL_PRIORITY);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    device_->CreateSoundBuffer(&desc, &primary_, nullptr);
  }
  ~PrimaryProbe() {
    if (primary_) primary_->Release();
    if (device_) device_->Release();
  }
  LONG Volume() const {
    LONG volume = 1;
    if (primary_) primary_->GetVolume(&volume);
    return volume;
  }
  LONG Pan() const {
    LONG pan = 1;
    if (primary_) primary_->GetPan(&pan);
    return pan;
  }
  void SetPan(LONG pan) {
    if (primary_) primary_->SetPan(pan);
  }
  WAVEFORMATEX Format() const {
    WAVEFORMATEX format{};
    if (primary_) primary_->GetFormat(&format, sizeof format, nullptr);
    return format;
  }

 private:
  IDirectSound8* device_ = nullptr;
  IDirectSoundBuffer* primary_ = nullptr;
};

uint32_t SpeakerVolume() { return _IMixer(WinmmMixerApi()).GetVolume(); }
void SetSpeakerVolume(uint32_t value) { _IMixer(WinmmMixerApi()).SetVolume(value); }

TEST(SoundDeviceUnready, AnswersWithoutDirectSound) {
  TestSoundHost host;
  DirectSoundDevice device;
  SoundDeviceInfo info{};
  EXPECT_EQ(device.GetDeviceInfo(&info), -2);
  EXPECT_EQ(device.GetDeviceInfo(nullptr), -1);
  EXPECT_EQ(device.Activate(0), -1);
  SoundStream* stream = nullptr;
  EXPECT_EQ(device.CreateStream(&stream, kHalf, 44100, 16, 2), -1);
  EXPECT_EQ(device.SetMasterVolume(50), -1);
  EXPECT_EQ(device.SetMasterPan(0), -1);
  EXPECT_EQ(device.Shutdown(), 0);

  ASSERT_EQ(device.Initialize(), 0);
  EXPECT_EQ(device.SetMasterVolume(50), -1) << "no primary buffer before Activate";
  EXPECT_EQ(device.SetMasterPan(0), -1);
  EXPECT_EQ(device.Shutdown(), 0);
  EXPECT_EQ(device.GetDeviceInfo(&info), -2) << "DirectSound is gone after Shutdown";
}

TEST(SoundDeviceUnready, DeviceInfoNamesWaveOutDeviceZero) {
  TestSoundHost host;
  DirectSoundDevice device;
  ASSERT_EQ(device.Initialize(), 0);
  SoundDeviceInfo info;
  std::memset(&info, 0xCC, sizeof info);
  ASSERT_EQ(device.GetDeviceInfo(&info), 0);
  WAVEOUTCAPSA caps{};
  ASSERT_EQ(waveOutGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_STREQ(info.name, caps.szPname);
  EXPECT_STRNE(info.name, "Driver Undefined");
  EXPECT_EQ(info.created, 1u);
  // The Wine prefix's "4.09.00.0904".
  EXPECT_EQ(info.directXVersion[0], 4);
  EXPECT_EQ(info.directXVersion[1], 9);
  EXPECT_EQ(info.directXVersion[2], 0);
  EXPECT_EQ(info.directXVersion[3], 904);
  device.Shutdown();
}

TEST(SoundDeviceSpeaker, MasterVolumeFollowsSpeakerAndSpeakerIsRestored) {
  TestSoundHost host;
  // 33000 of 65535 is 50 percent, a value Wine's mixer keeps exactly.
  SetSpeakerVolume(33000);
  ASSERT_EQ(SpeakerVolume(), 33000u);
  {
    DirectSoundDevice device;
    ASSERT_EQ(device.Initialize(), 0);
    ASSERT_EQ(device.Activate(0), 0);
    ASSERT_EQ(device.SetMasterVolume(80), 0);
    EXPECT_EQ(PrimaryProbe(host.Window()).Volume(), -795) << "80 at 50 percent applies 40";
    ASSERT_EQ(device.SetMasterVolume(0), 0);
    EXPECT_EQ(PrimaryProbe(host.Window()).Volume(), -10000);

    SetSpeakerVolume(1000);  // changed while the program runs
    EXPECT_EQ(device.Activate(0), 0) << "a second activation keeps the first speaker volume";
    device.Shutdown();
  }
  EXPECT_EQ(SpeakerVolume(), 33000u);
  SetSpeakerVolume(65535);
}

class SoundDeviceFakeMixer : public testing::Test {
 protected:
  void TearDown() override { RemoveFakeMixer(); }
  TestSoundHost host_;
};

TEST_F(SoundDeviceFakeMixer, SpeakerPercentFromTheMixer) {
  struct Case {
    const char* name;
    bool openFails, lineFails, controlFails, readFails;
    uint32_t value;
    LONG expectedAt80;  // primary volume after SetMasterVolume(80)
    int restores;       // SetVolume calls at Shutdown
  };
  const Case cases[] = {
      {"half of the maximum", false, false, false, false, 32767, -817, 1},  // 80 × 49 % = 39
      {"full", false, false, false, false, 65535, -193, 1},
      {"mixer not open", true, false, false, false, 0, -193, 0},
      {"no speaker line", false, true, false, false, 0, -193, 0},
      {"no volume control", false, false, true, false, 0, -193, 0},
      // A value that could not be read is not put back as full volume.
      {"failing read", false, false, false, true, 0, -193, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMixer start;
    start.openFails = c.openFails;
    start.lineFails = c.lineFails;
    start.controlFails = c.controlFails;
    start.readFails = c.readFails;
    start.value = c.value;
    InstallFakeMixer(start);

    DirectSoundDevice device;
    ASSERT_EQ(device.Initialize(), 0);
    ASSERT_EQ(device.Activate(0), 0);
    ASSERT_EQ(device.SetMasterVolume(80), 0);
    EXPECT_EQ(PrimaryProbe(host_.Window()).Volume(), c.expectedAt80);
    const uint32_t saved = c.value;
    Fake().value = 12345;  // the program changed it meanwhile
    device.Shutdown();
    EXPECT_EQ(Fake().sets, c.restores);
    if (c.restores) {
      EXPECT_EQ(Fake().value, saved);
    }
    EXPECT_EQ(Fake().opens, Fake().closes);
  }
}

TEST(SoundDeviceSpeaker, ActivationSetsThePrimaryFormatAndCentresThePan) {
  TestSoundHost host;
  PrimaryProbe probe(host.Window());  // keeps the device and its pan alive
  probe.SetPan(-2000);
  ASSERT_EQ(probe.Pan(), -2000);
  DirectSoundDevice device;
  ASSERT_EQ(device.Initialize(), 0);
  ASSERT_EQ(device.Activate(0), 0);
  EXPECT_EQ(probe.Pan(), 0) << "centred at activation";
  const WAVEFORMATEX format = probe.Format();
  EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format.nSamplesPerSec, 44100u);
  EXPECT_EQ(format.wBitsPerSample, 16);
  EXPECT_EQ(format.nChannels, 2);
  EXPECT_EQ(format.nBlockAlign, 4);
  struct Case {
    int pan;
    LONG primary;
  };
  for (const Case& c : {Case{-30, -3000}, Case{150, 10000}, Case{-150, -10000}, Case{100, 10000}}) {
    ASSERT_EQ(device.SetMasterPan(c.pan), 0);
    EXPECT_EQ(probe.Pan(), c.primary) << c.pan;
  }
  device.Shutdown();
  EXPECT_EQ(probe.Pan(), -2000) << "the pan found at activation is put back";
  EXPECT_EQ(device.SetMasterPan(0), -1);
}

class SoundStreams : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(device_.Initialize(), 0);
    ASSERT_EQ(device_.Activate(0), 0);
  }
  void TearDown() override {
    device_.Shutdown();
    EXPECT_EQ(host_.blocks, 0) << "stream records not freed";
  }

  SoundStream* Create(uint32_t half, uint32_t rate, uint32_t bits, uint32_t channels) {
    SoundStream* stream = nullptr;
    EXPECT_EQ(device_.CreateStream(&stream, half, rate, bits, channels), 0);
    return stream;
  }

  // Locks the next half and writes value over all of it.
  void WriteHalf(SoundStream* stream, uint8_t value) {
    void* bits = nullptr;
    ASSERT_EQ(device_.LockNextHalf(stream, &bits, 0), 0);
    std::memset(bits, value, stream->halfBytes);
    ASSERT_EQ(device_.UnlockHalf(stream), 0);
  }

  // The buffer's bytes, read through LockAll.
  std::vector<uint8_t> Contents(SoundStream* stream) {
    void* bits = nullptr;
    uint32_t bytes = 0;
    EXPECT_EQ(device_.LockAll(stream, &bits, &bytes), 0);
    std::vector<uint8_t> copy(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + bytes);
    EXPECT_EQ(device_.Unlock(stream), 0);
    return copy;
  }

  static bool AllEqual(const std::vector<uint8_t>& bytes, size_t from, size_t to, uint8_t value) {
    for (size_t i = from; i < to; ++i)
      if (bytes[i] != value) return false;
    return true;
  }

  TestSoundHost host_;
  DirectSoundDevice device_;
};

TEST_F(SoundStreams, RefusesBadArguments) {
  SoundStream* stream = nullptr;
  EXPECT_EQ(device_.CreateStream(nullptr, kHalf, 44100, 16, 2), -1);
  EXPECT_EQ(device_.CreateStream(&stream, 0, 44100, 16, 2), -1);
  EXPECT_EQ(device_.CreateStream(&stream, 0x80000000u, 44100, 16, 2), -1);
  EXPECT_EQ(stream, nullptr);

  void* bits = nullptr;
  uint32_t bytes = 0;
  uint32_t position = 0;
  EXPECT_EQ(device_.DestroyStream(nullptr), -1);
  EXPECT_EQ(device_.LockAll(nullptr, &bits, &bytes), -1);
  EXPECT_EQ(device_.Unlock(nullptr), -1);
  EXPECT_EQ(device_.LockNextHalf(nullptr, &bits, 0), -1);
  EXPECT_EQ(device_.UnlockHalf(nullptr), -1);
  EXPECT_EQ(device_.HasFreeHalf(nullptr), -1);
  EXPECT_EQ(device_.Play(nullptr), -1);
  EXPECT_EQ(device_.Stop(nullptr), -1);
  EXPECT_EQ(device_.StopAtBoundary(nullptr), -1);
  EXPECT_EQ(device_.SetSpeed(nullptr, 100), -1);
  EXPECT_EQ(device_.SetVolume(nullptr, 100), -1);
  EXPECT_EQ(device_.SetPan(nullptr, 0), -1);
  EXPECT_EQ(device_.GetPlayPosition(nullptr, &position), -1);

  stream = Create(kHalf, 44100, 16, 2);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(device_.LockAll(stream, nullptr, &bytes), -1);
  EXPECT_EQ(device_.LockAll(stream, &bits, nullptr), -1);
  EXPECT_EQ(device_.LockNextHalf(stream, nullptr, 0), -1);
  EXPECT_EQ(device_.LockNextHalf(stream, &bits, kHalf + 1), -1);
  EXPECT_EQ(device_.GetPlayPosition(stream, nullptr), -1);
  EXPECT_EQ(device_.Unlock(stream), 0) << "nothing locked";
  EXPECT_EQ(device_.DestroyStream(stream), 0);
}

TEST_F(SoundStreams, HalvesComeInOrderClearedToSilence) {
  struct Case {
    uint32_t bits, channels;
    uint8_t silence;
  };
  const Case cases[] = {{16, 2, 0}, {16, 1, 0}, {8, 1, 128}, {8, 2, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << "-bit, " << c.channels << " channels");
    SoundStream* stream = Create(4410, 22050, c.bits, c.channels);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->format.nBlockAlign, c.bits / 8 * c.channels);
    EXPECT_EQ(device_.HasFreeHalf(stream), 0) << "a new stream has both halves free";
    WriteHalf(stream, 0x11);
    WriteHalf(stream, 0x22);
    EXPECT_EQ(device_.HasFreeHalf(stream), -1) << "both halves written";
    std::vector<uint8_t> bytes = Contents(stream);
    ASSERT_EQ(bytes.size(), 2 * 4410u);
    EXPECT_TRUE(AllEqual(bytes, 0, 4410, 0x11)) << "half 0 first";
    EXPECT_TRUE(AllEqual(bytes, 4410, 8820, 0x22));

    // Play and Stop free both halves again; a partial lock clears only its
    // own bytes.
    ASSERT_EQ(device_.Play(stream), 0);
    ASSERT_EQ(device_.Stop(stream), 0);
    EXPECT_EQ(device_.HasFreeHalf(stream), 0);
    void* bits = nullptr;
    ASSERT_EQ(device_.LockNextHalf(stream, &bits, 100), 0);
    EXPECT_EQ(stream->lockedBytes, 100u);
    ASSERT_EQ(device_.UnlockHalf(stream), 0);
    bytes = Contents(stream);
    EXPECT_TRUE(AllEqual(bytes, 0, 100, c.silence));
    EXPECT_TRUE(AllEqual(bytes, 100, 4410, 0x11));
    ASSERT_EQ(device_.LockNextHalf(stream, &bits, 0), 0);
    ASSERT_EQ(device_.UnlockHalf(stream), 0);
    bytes = Contents(stream);
    EXPECT_TRUE(AllEqual(bytes, 4410, 8820, c.silence)) << "half 1 cleared whole";
    EXPECT_EQ(device_.DestroyStream(stream), 0);
  }
}

TEST_F(SoundStreams, PlayTakesBackTheFreeHalvesAndStopGivesThemBack) {
  SoundStream* stream = Create(176400, 44100, 16, 2);  // 1 s halves
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(device_.HasFreeHalf(stream), 0) << "a new stream has both halves free";
  ASSERT_EQ(device_.Play(stream), 0);
  // Half 0 frees only once the cursor leaves it, a second from now. (Wine
  // passes the notification at offset 0 at once, which frees half 1.)
  EXPECT_EQ(WaitForSingleObject(stream->halfFree[0], 0), DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(stream->state, uint32_t(kStreamPlaying));
  ASSERT_EQ(device_.Stop(stream), 0);
  EXPECT_EQ(WaitForMultipleObjects(2, stream->halfFree, TRUE, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(stream->state, uint32_t(kStreamStopped));
  device_.DestroyStream(stream);
}

TEST_F(SoundStreams, UnlockYieldsOnlyAfterALock) {
  SoundStream* stream = Create(4410, 22050, 16, 1);
  ASSERT_NE(stream, nullptr);
  const long before = host_.yields;
  EXPECT_EQ(device_.UnlockHalf(stream), 0);
  EXPECT_EQ(host_.yields, before);
  WriteHalf(stream, 1);
  EXPECT_EQ(host_.yields, before + 1);
  device_.DestroyStream(stream);
}

TEST_F(SoundStreams, SpeedVolumeAndPanReachTheBuffer) {
  SoundStream* stream = Create(4410, 22050, 16, 2);
  ASSERT_NE(stream, nullptr);
  struct Speed {
    uint32_t percent;
    DWORD frequency;
  };
  for (const Speed& s : {Speed{100, 22050}, Speed{300, 44100}, Speed{10, 11025}, Speed{150, 33075}}) {
    ASSERT_EQ(device_.SetSpeed(stream, s.percent), 0);
    DWORD frequency = 0;
    stream->buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, s.frequency) << s.percent;
  }
  struct Level {
    int value;
    LONG buffer;
  };
  for (const Level& v : {Level{0, -10000}, Level{100, 0}, Level{50, -602}, Level{1, -4000}}) {
    ASSERT_EQ(device_.SetVolume(stream, v.value), 0);
    LONG volume = 1;
    stream->buffer->GetVolume(&volume);
    EXPECT_EQ(volume, v.buffer) << v.value;
  }
  for (const Level& p : {Level{-150, -10000}, Level{150, 10000}, Level{-30, -3000}, Level{0, 0}}) {
    ASSERT_EQ(device_.SetPan(stream, p.value), 0);
    LONG pan = 1;
    stream->buffer->GetPan(&pan);
    EXPECT_EQ(pan, p.buffer) << p.value;
  }
  device_.DestroyStream(stream);
}

// Runs LockNextHalf on a thread with a limit: a stream whose notifications
// never come is stopped, which frees the writer, and the test fails.
class Watchdog {
 public:
  Watchdog(DirectSoundDevice& device, SoundStream* stream, DWORD limitMs)
      : done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        thread_([=, &device, this] {
          if (WaitForSingleObject(done_, limitMs) == WAIT_TIMEOUT) {
            fired_ = true;
            device.Stop(stream);
          }
        }) {}
  ~Watchdog() {
    SetEvent(done_);
    thread_.join();
    CloseHandle(done_);
  }
  bool Fired() const { return fired_; }

 private:
  HANDLE done_;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

TEST_F(SoundStreams, HalvesFreeAsPlaybackLeavesThem) {
  // The sound's own clock: a long silent stream playing beside the one under
  // test, mixed in the same passes, whose cursor does not wrap during the
  // test. Timing by it rather than by the wall clock keeps a loaded machine,
  // whose playback and wake-ups fall behind, from failing the test.
  constexpr uint32_t kBytesPerSecond = 176400;
  SoundStream* clock = Create(5 * kBytesPerSecond, 44100, 16, 2);
  ASSERT_NE(clock, nullptr);
  void* clockBits = nullptr;
  uint32_t clockBytes = 0;
  ASSERT_EQ(device_.LockAll(clock, &clockBits, &clockBytes), 0);
  std::memset(clockBits, 0, clockBytes);
  ASSERT_EQ(device_.Unlock(clock), 0);
  auto soundSeconds = [&] {
    uint32_t position = 0;
    device_.GetPlayPosition(clock, &position);
    return double(position) / kBytesPerSecond;
  };

  SoundStream* stream = Create(kHalf, 44100, 16, 2);
  ASSERT_NE(stream, nullptr);
  WriteHalf(stream, 0);
  WriteHalf(stream, 0);
  void* base = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(device_.LockAll(stream, &base, &size), 0);
  ASSERT_EQ(device_.Unlock(stream), 0);
  ASSERT_EQ(device_.Play(clock), 0);
  ASSERT_EQ(device_.Play(stream), 0);
  const double start = soundSeconds();

  double times[20];  // sound seconds since Play
  int index[20];
  int underCursor = 0;  // halves handed out while they were playing
  {
    Watchdog watchdog(device_, stream, 10000);
    for (int i = 0; i < 20; ++i) {
      void* bits = nullptr;
      ASSERT_EQ(device_.LockNextHalf(stream, &bits, 0), 0);
      times[i] = soundSeconds() - start;
      uint32_t cursor = 0;
      device_.GetPlayPosition(stream, &cursor);
      index[i] = int((static_cast<uint8_t*>(bits) - static_cast<uint8_t*>(base)) / kHalf);
      if (int(cursor / kHalf) == index[i]) ++underCursor;
      ASSERT_EQ(device_.UnlockHalf(stream), 0);
    }
    ASSERT_FALSE(watchdog.Fired()) << "the halves stopped coming";
  }
  for (int i = 1; i < 20; ++i) EXPECT_NE(index[i], index[i - 1]) << "the halves alternate, " << i;
  EXPECT_LE(underCursor, 2) << "the writer is given the half that is not playing";
  // Wine passes the notification at offset 0 as playback starts, so the
  // first half (half 1) comes at once; after that half i comes once i halves
  // of 0.1 s have played. Wine signals as it mixes a little ahead of the
  // cursor, so a half may come that much early, never more. A late wake-up
  // delays one half; most come within a fraction of a half.
  constexpr double kMixAhead = 0.03;
  std::vector<double> lateness;
  for (int i = 1; i < 20; ++i) {
    EXPECT_GE(times[i], 0.1 * i - kMixAhead) << "half " << i << " came before it had played";
    lateness.push_back(times[i] - 0.1 * i);
  }
  std::sort(lateness.begin(), lateness.end());
  EXPECT_LT(lateness[lateness.size() / 2], 0.05) << "median lateness of the halves";

  uint32_t first = 0, second = 0;
  device_.GetPlayPosition(stream, &first);
  // The mixer moves the cursor every few milliseconds; a loaded machine may
  // take longer, so this waits up to two seconds.
  for (int wait = 0; wait < 200 && second == first; ++wait) {
    Sleep(10);
    device_.GetPlayPosition(stream, &second);
  }
  EXPECT_NE(first, second) << "the play cursor moves";
  EXPECT_LT(second, 2 * kHalf);
  EXPECT_EQ(device_.DestroyStream(stream), 0);
  EXPECT_EQ(device_.DestroyStream(clock), 0);
}

// The level meter locks the whole buffer from another thread while the
// streaming thread refills it; neither may keep the other out for long.
TEST_F(SoundStreams, MeterLocksBesideTheWriter) {
  SoundStream* stream = Create(4410, 44100, 16, 2);  // 25 ms halves
  ASSERT_NE(stream, nullptr);
  WriteHalf(stream, 0);
  WriteHalf(stream, 0);
  ASSERT_EQ(device_.Play(stream), 0);
  std::atomic<int> refills{0};
  std::atomic<bool> writerDone{false};
  Watchdog watchdog(device_, stream, 10000);
  std::thread writer([&] {
    for (int i = 0; i < 20; ++i) {
      void* bits = nullptr;
      if (device_.LockNextHalf(stream, &bits, 0) != 0) break;
      device_.UnlockHalf(stream);
      ++refills;
    }
    writerDone = true;
  });
  int meterLocks = 0;
  bool sizesRight = true;
  while (!writerDone) {
    void* bits = nullptr;
    uint32_t bytes = 0;
    if (device_.LockAll(stream, &bits, &bytes) != 0) break;
    sizesRight = sizesRight && bytes == 2 * 4410u;
    device_.Unlock(stream);
    ++meterLocks;
    Sleep(1);
  }
  writer.join();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(refills.load(), 20);
  EXPECT_GT(meterLocks, 20);
  EXPECT_TRUE(sizesRight) << "LockAll covers both halves";
  EXPECT_EQ(device_.DestroyStream(stream), 0);
}

TEST_F(SoundStreams, StopAtBoundaryPausesOnceTheWriterHasRefilled) {
  SoundStream* stream = Create(4410, 44100, 16, 2);  // 25 ms halves
  ASSERT_NE(stream, nullptr);
  WriteHalf(stream, 0);
  WriteHalf(stream, 0);
  std::atomic<bool> writing{true};
  std::atomic<int> refills{0};
  std::thread writer([&] {
    while (writing) {
      void* bits = nullptr;
      if (device_.LockNextHalf(stream, &bits, 0) != 0) break;
      device_.UnlockHalf(stream);
      ++refills;
    }
  });
  ASSERT_EQ(device_.Play(stream), 0);
  // Pause only once the writer keeps up with playback (eight halves play in
  // 0.2 s; a loaded machine is given up to five seconds for four).
  for (int wait = 0; wait < 500 && refills < 4; ++wait) Sleep(10);
  ASSERT_GE(refills.load(), 4);
  {
    Watchdog watchdog(device_, stream, 10000);
    ASSERT_EQ(device_.StopAtBoundary(stream), 0);
    ASSERT_FALSE(watchdog.Fired());
  }
  EXPECT_EQ(stream->state, uint32_t(kStreamPaused));
  EXPECT_EQ(WaitForMultipleObjects(2, stream->halfFree, FALSE, 0), DWORD(WAIT_TIMEOUT))
      << "no half left unwritten";
  uint32_t paused = 0, later = 0;
  device_.GetPlayPosition(stream, &paused);
  const int refillsPaused = refills;
  Sleep(150);
  device_.GetPlayPosition(stream, &later);
  EXPECT_EQ(later, paused) << "the cursor stands while paused";
  EXPECT_EQ(refills.load(), refillsPaused);

  ASSERT_EQ(device_.Play(stream), 0);
  for (int wait = 0; wait < 500 && refills == refillsPaused; ++wait) Sleep(10);
  EXPECT_GT(refills.load(), refillsPaused) << "Play resumes";

  writing = false;
  ASSERT_EQ(device_.Stop(stream), 0);  // frees a writer waiting for a half
  writer.join();
  EXPECT_EQ(stream->state, uint32_t(kStreamStopped));
  EXPECT_EQ(device_.DestroyStream(stream), 0);
}

}  // namespace
