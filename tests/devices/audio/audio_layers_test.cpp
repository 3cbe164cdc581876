// The audio device's layers, buffers and controls on the simulated sound
// device: the rules of names, ids and commands, the clamps on their way to
// the stream, and the failures the device answers.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/devices/audio/audio_test_rig.h"
#include "tests/devices/audio/fake_sound.h"

namespace {

// Checks the rules of AudioDevice over a simulated sound device. Calls go from the device through
// its host to a recorder, which passes them on to the fake; tests read the device's answers, the
// recorder's last stream or the fake's own state. SetUp links host and device and opens the sound
// device before a test plays anything. TearDown expects no open sound source at the host and no
// stream at the fake after Shutdown.
class AudioLayers : public testing::Test {
 protected:
  void SetUp() override {
    host.device = &device;
    ASSERT_EQ(device.Open(0), 0);
  }
  void TearDown() override {
    EXPECT_EQ(device.Shutdown(), 0);
    EXPECT_EQ(host.liveStreams.load(), 0);
    EXPECT_EQ(fake.LiveStreams(), 0);
  }

  _MEDIARESOURCE* Load(const char* name, const StubSound& sound = StubSound{}) {
    // Replaces an earlier sound of the same name, which lets a loop load one name with changing
    // formats.
    host.files[name] = sound;
    _MEDIARESOURCE* resource = nullptr;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(device.CreateBuffer(&resource), 0);
    EXPECT_EQ(host.OpenMedia(resource, name), 0);
    return resource;
  }
  int State(int id) {
    int state = -1;
    EXPECT_EQ(device.GetState(id, &state), 0);
    return state;
  }

  // Each member is built on the one before it and they are destroyed in reverse, so this order
  // must stay.
  FakeSound fake{64};
  RecordingSound sound{fake};
  TestAudioHost host{sound};
  AudioDevice device{host};
};

TEST_F(AudioLayers, OpenActivatesTheSoundDeviceAndMastersAreClamped) {
  EXPECT_EQ(fake.Activations(), 1);
  // Master volume is held to 0 to 100 and master pan to -100 to 100: 130 arrives as 100, -5 as 0
  // and -150 as -100.
  EXPECT_EQ(device.SetMasterVolume(130), 0);
  EXPECT_EQ(fake.MasterVolume(), 100);
  EXPECT_EQ(device.SetMasterVolume(-5), 0);
  EXPECT_EQ(fake.MasterVolume(), 0);
  EXPECT_EQ(device.SetMasterPan(-150), 0);
  EXPECT_EQ(fake.MasterPan(), -100);
  EXPECT_EQ(device.SetMasterPan(40), 0);
  EXPECT_EQ(fake.MasterPan(), 40);
}

TEST_F(AudioLayers, CreateLayerRefusesBadIdsNamesKindsAndDuplicates) {
  _MEDIARESOURCE* voice = Load("voice.wav");
  _MEDIARESOURCE* other = Load("other.wav");
  // Lives on the stack and is no sound; the device must refuse it and keep no pointer to it.
  _MEDIARESOURCE picture{kMediaPicture, nullptr, nullptr, nullptr};
  // Sixteen characters are one too many; the fifteen of the name used below are accepted.
  EXPECT_EQ(device.CreateLayer(1, voice, "SIXTEEN_CHARS_16"), -1);
  EXPECT_EQ(device.CreateLayer(0, voice, nullptr), -1);
  EXPECT_EQ(device.CreateLayer(1, nullptr, nullptr), -1);
  EXPECT_EQ(device.CreateLayer(1, &picture, nullptr), -1);
  ASSERT_EQ(device.CreateLayer(1, voice, "FIFTEEN_CHARS15"), 0);
  EXPECT_EQ(device.CreateLayer(1, other, nullptr), -1) << "id taken";
  EXPECT_EQ(device.CreateLayer(2, other, "FIFTEEN_CHARS15"), -1) << "name taken";
  // The refused tries must leave id 2 free and the resource without a layer, so the lookup by
  // resource further down finds layer 2 with the original and not a copy.
  EXPECT_EQ(device.CreateLayer(2, other, "MM_BGM"), 0);

  AudioStatus status;
  ASSERT_EQ(device.GetStatusByName("FIFTEEN_CHARS15", &status), 0);
  EXPECT_EQ(status.layerId, 1);
  EXPECT_EQ(device.GetStatusByName("MISSING", &status), -1);
  EXPECT_EQ(device.GetStatusByName("MM_BGM", nullptr), -1);
  EXPECT_EQ(device.GetStatusByResource(other, &status), 0);
  EXPECT_EQ(status.layerId, 2);
}

TEST_F(AudioLayers, SwapExchangesIdsAndDeleteIgnoresUnknownOnes) {
  ASSERT_EQ(device.CreateLayer(1, Load("a.wav"), "A"), 0);
  ASSERT_EQ(device.CreateLayer(2, Load("b.wav"), "B"), 0);
  // Id 0 is refused on either side, as in CreateLayer.
  EXPECT_EQ(device.SwapLayers(0, 2), -1);
  EXPECT_EQ(device.SwapLayers(1, 0), -1);
  // Only the ids change places; name and sound stay with their layer, so id 1 now answers with
  // "B".
  EXPECT_EQ(device.SwapLayers(1, 2), 0);
  AudioStatus status;
  ASSERT_EQ(device.GetStatus(1, &status), 0);
  EXPECT_STREQ(status.name, "B");
  ASSERT_EQ(device.GetStatus(2, &status), 0);
  EXPECT_STREQ(status.name, "A");
  EXPECT_EQ(device.SwapLayers(2, 9), 0) << "a missing layer takes the other's id";
  ASSERT_EQ(device.GetStatus(9, &status), 0);
  EXPECT_STREQ(status.name, "A");
  // The layer moved from 2 to 9, so nothing answers to 2 any more.
  EXPECT_EQ(device.GetStatus(2, &status), -1);
  // Unlike a swap with 0 or a command to an unknown id, deleting an unknown layer counts as done.
  EXPECT_EQ(device.DeleteLayer(77), 0);
  EXPECT_EQ(device.DeleteLayer(9), 0);
  EXPECT_EQ(device.GetStatus(9, &status), -1);
  EXPECT_EQ(device.GetStatusByName("A", &status), -1);
}

TEST_F(AudioLayers, UnknownIdsAndNullOutputsAreRefused) {
  ASSERT_EQ(device.CreateLayer(1, Load("voice.wav"), nullptr), 0);
  int state = 0;
  uint32_t ms = 0;
  AudioStatus status;
  EXPECT_EQ(device.Command(5, kAudioPlay), -1);
  EXPECT_EQ(device.GetState(5, &state), -1);
  EXPECT_EQ(device.SetVolume(5, 50), -1);
  EXPECT_EQ(device.SetPan(5, 0), -1);
  EXPECT_EQ(device.SetSpeed(5, 100), -1);
  EXPECT_EQ(device.GetPosition(5, &ms), -1);
  EXPECT_EQ(device.GetStatus(5, &status), -1);
  // Layer 1 exists, so these refusals come from the null pointer and not from the id.
  EXPECT_EQ(device.GetState(1, nullptr), -1);
  EXPECT_EQ(device.GetPosition(1, nullptr), -1);
  EXPECT_EQ(device.GetStatus(1, nullptr), -1);
  EXPECT_EQ(device.Reserved(1, 2), -1);
  _MEDIARESOURCE** noOut = nullptr;
  EXPECT_EQ(device.CreateBuffer(noOut), -1);
  // Deleting null is accepted, while creating into null is refused.
  EXPECT_EQ(device.DeleteBuffer(nullptr), 0);
}

TEST_F(AudioLayers, CommandsStoreTheLastCommandAndRefuseThree) {
  _MEDIARESOURCE* voice = Load("voice.wav");
  ASSERT_EQ(device.CreateLayer(1, voice, nullptr), 0);
  // Refused, yet stored: the status below reports 3 as the last command. A caller cannot read
  // lastCommand as the last one that worked.
  EXPECT_EQ(device.Command(1, 3), -1);
  AudioStatus status;
  ASSERT_EQ(device.GetStatus(1, &status), 0);
  EXPECT_EQ(status.lastCommand, 3u);
  EXPECT_EQ(status.state, kAudioStopped);
  EXPECT_EQ(device.Command(1, kAudioPause), -1) << "a stopped sound does not pause";

  _MEDIARESOURCE* silent = nullptr;
  // A buffer that was never opened may still have a layer; only the play fails.
  ASSERT_EQ(device.CreateBuffer(&silent), 0);
  ASSERT_EQ(device.CreateLayer(2, silent, nullptr), 0);
  EXPECT_EQ(device.Command(2, kAudioPlay), -1) << "no stream attached";
}

TEST_F(AudioLayers, ClampedSettingsReachThePlayingStream) {
  StubSound looping;
  looping.blockCount = 10;
  ASSERT_EQ(device.CreateLayer(1, Load("music.wav", looping), nullptr), 0);
  // There is no stream yet, so the control keeps the clamped 100 and hands it to the stream the
  // play below makes.
  EXPECT_EQ(device.SetVolume(1, 120), 0) << "kept for the next stream";
  ASSERT_EQ(device.Command(1, kAudioLoop | kAudioPlay), 0);
  EXPECT_EQ(sound.Last().volume, 100);
  EXPECT_EQ(sound.Last().speed, 100u);
  EXPECT_EQ(device.SetSpeed(1, 300), 0);
  EXPECT_EQ(device.SetPan(1, -150), 0);
  EXPECT_EQ(device.SetVolume(1, 35), 0);
  // A copy taken after all three settings. It does not follow later changes, so the last speed is
  // read from the recorder again.
  const StreamRecord stream = sound.Last();
  EXPECT_EQ(stream.speed, 200u);
  EXPECT_EQ(stream.pan, -100);
  EXPECT_EQ(stream.volume, 35);
  // Speed is held to 50 to 200: 300 became 200 above, and 10 becomes 50.
  EXPECT_EQ(device.SetSpeed(1, 10), 0);
  EXPECT_EQ(sound.Last().speed, 50u);
}

TEST_F(AudioLayers, PlayWithoutADriverStreamFailsAndLeavesItStopped) {
  _MEDIARESOURCE* voice = Load("voice.wav");
  ASSERT_EQ(device.CreateLayer(1, voice, nullptr), 0);
  // The play fails at creating the stream, and the layer must fall back to stopped, or the later
  // play could not start it.
  fake.RefuseStreams(true);
  EXPECT_EQ(device.Command(1, kAudioPlay), -1);
  EXPECT_EQ(State(1), kAudioStopped);
  AudioStatus status;
  ASSERT_EQ(device.GetStatus(1, &status), 0);
  EXPECT_EQ(status.state, kAudioStopped);
  fake.RefuseStreams(false);
  EXPECT_EQ(device.Command(1, kAudioPlay), 0) << "a later play tries again";
  EXPECT_EQ(State(1), kAudioPlaying);
}

TEST_F(AudioLayers, LayoutsTheMeterDoesNotKnowReadLevelZero) {
  struct Case {
    uint16_t bits, channels;
    bool measured;
  };
  // Of these layouts only 16-bit with one or two channels is measured; the others must answer 0
  // with success and not an error.
  for (const Case& c : {Case{16, 1, true}, Case{16, 2, true}, Case{24, 1, false}, Case{16, 3, false},
                        Case{16, 6, false}, Case{32, 2, false}}) {
    StubSound loud;
    loud.bitsPerSample = c.bits;
    loud.channels = c.channels;
    loud.blockCount = 10;
    // Makes each 16-bit sample 0x7F7F, or 32639. In hundredths of a decibel that is 2000 *
    // log10(32639), about 9027, well above the 8000 asked for.
    loud.fill = [](uint32_t, uint8_t* data, uint32_t bytes) { memset(data, 0x7F, bytes); };
    _MEDIARESOURCE* resource = Load("loud.wav", loud);
    ASSERT_EQ(device.CreateLayer(1, resource, nullptr), 0);
    // A sound that is not playing reads 0 too, so without this play the unmeasured cases would
    // prove nothing.
    ASSERT_EQ(device.Command(1, kAudioLoop | kAudioPlay), 0);
    // Starts at -1 so that an output left unwritten cannot pass for level 0.
    int level = -1;
    ASSERT_EQ(resource->control->GetLevel(&level), 0);
    if (c.measured) EXPECT_GT(level, 8000) << c.bits << " bits, " << c.channels << " channels";
    else EXPECT_EQ(level, 0) << c.bits << " bits, " << c.channels << " channels";
    // Takes layer 1 along, which frees the id for the next case.
    EXPECT_EQ(device.DeleteBuffer(resource), 0);
  }
}

TEST_F(AudioLayers, SecondLayerFailsWhenTheFileCannotBeOpenedAgain) {
  _MEDIARESOURCE* voice = Load("voice.wav");
  ASSERT_EQ(device.CreateLayer(1, voice, nullptr), 0);
  // A second layer needs its own copy, opened again by name. The failed try must leave neither a
  // layer nor an open source, so the count stays at 1.
  host.files.clear();
  EXPECT_EQ(device.CreateLayer(2, voice, nullptr), -1);
  AudioStatus status;
  EXPECT_EQ(device.GetStatus(2, &status), -1);
  EXPECT_EQ(host.liveStreams.load(), 1);

  _MEDIARESOURCE* silent = nullptr;
  ASSERT_EQ(device.CreateBuffer(&silent), 0);
  // The first layer takes the resource itself and opens nothing, so it works without a file.
  ASSERT_EQ(device.CreateLayer(3, silent, nullptr), 0);
  EXPECT_EQ(device.CreateLayer(4, silent, nullptr), -1) << "no file to open again";
}

TEST_F(AudioLayers, DeleteBufferTakesItsLayerAndShutdownOnlyOnTheMainThread) {
  StubSound looping;
  looping.blockCount = 10;
  _MEDIARESOURCE* music = Load("music.wav", looping);
  ASSERT_EQ(device.CreateLayer(1, music, "MM_BGM"), 0);
  ASSERT_EQ(device.CreateLayer(2, music, "MM_BGM2"), 0);
  ASSERT_EQ(device.Command(1, kAudioLoop | kAudioPlay), 0);
  ASSERT_EQ(device.Command(2, kAudioLoop | kAudioPlay), 0);
  // One stream for each layer, as layer 2 plays a copy.
  EXPECT_EQ(fake.LiveStreams(), 2);

  int offThread = 0;
  // Joined at once, so the answer is written before it is read and the thread cannot outlive the
  // local it refers to.
  std::thread([&] { offThread = device.Shutdown(); }).join();
  EXPECT_EQ(offThread, -1);
  EXPECT_EQ(State(1), kAudioPlaying);

  EXPECT_EQ(device.DeleteBuffer(music), 0);
  AudioStatus status;
  EXPECT_EQ(device.GetStatus(1, &status), -1);
  EXPECT_EQ(State(2), kAudioPlaying) << "the second layer plays its own copy";
  EXPECT_EQ(host.liveStreams.load(), 1);
  // Layer 2 is still playing here; Shutdown must end its stream as well as its copy.
  EXPECT_EQ(device.Shutdown(), 0);
  EXPECT_EQ(device.GetStatus(2, &status), -1);
  EXPECT_EQ(host.liveStreams.load(), 0);
  EXPECT_EQ(fake.LiveStreams(), 0);
}

}  // namespace
