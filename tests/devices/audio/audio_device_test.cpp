// The audio device's layer and buffer lists over controls that only keep
// their state, natively under the sanitizers: what goes with a layer, a
// resource and Shutdown, and the order of the calls a layer makes.
#include "devices/audio/audio_device.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Drives AudioDevice with controls that hold plain fields, so a test can read what reached a
// control with no stream or thread behind it. ListHost makes the controls the device asks for and
// lends each a counter of living ones; OpenMedia marks a control as opened by writing its source.
// The fixture's Load registers a name, takes a buffer from the device and opens it. TearDown shuts
// the device down and expects the counter at zero, so a control left behind fails the test.
class StateControl final : public _IAudioControl {
 public:
  explicit StateControl(int& live) : live_(live) { ++live_; }

  int AddRef() override { return ++references_; }
  // The count is kept in a local because the member is gone after the delete. Destroy, in
  // contrast, deletes whatever the count is.
  int Release() override {
    const int count = --references_;
    if (count == 0) delete this;
    return count;
  }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Destroy() override {
    delete this;
    return 0;
  }
  int GetSourceName(const char** out) override {
    if (!out || source.empty()) return -1;
    *out = source.c_str();
    return 0;
  }
  int GetAudioFormat(AudioFormat* out) override {
    if (!out || source.empty()) return -1;
    *out = AudioFormat{};
    // The length the device reports comes from these two: 383 blocks of 26.122449 ms are 10004.9
    // ms, cut to 10004 in the status test.
    out->msPerBlock = 26.122449f;
    out->blockCount = 383;
    out->sampleRate = 44100;
    out->bitsPerSample = 16;
    out->channels = 2;
    return 0;
  }
  int SetSource(_IAudioCodec*) override { return 0; }
  int Play(uint32_t loop) override {
    if (source.empty()) return -1;
    // Pauses nest: after two pauses the first play only lowers the count to 1 and the sound stays
    // paused, and the second play starts it. The count is touched only in the paused state.
    if (state == kAudioPaused && --pauses > 0) return 0;
    lastLoop = loop;
    state = kAudioPlaying;
    return 0;
  }
  int Stop() override {
    ++stops;
    state = kAudioStopped;
    // Without this, pauses from before a stop would be added to those made after the next play.
    pauses = 0;
    return 0;
  }
  int Pause() override {
    if (state == kAudioStopped) return -1;
    ++pauses;
    state = kAudioPaused;
    return 0;
  }
  int GetState() override { return state; }
  int GetPosition(uint32_t* ms) override {
    if (!ms) return -1;
    *ms = 1234;
    return 0;
  }
  // The comma stores the value first and then returns 0; the setters below do the same.
  int SetVolume(int value) override { return volume = value, 0; }
  int SetBalance(int value) override { return balance = value, 0; }
  int SetRate(int value) override { return rate = value, 0; }
  int GetLevel(int* out) override { return out ? (*out = 0, 0) : -1; }
  int SetUserValue(uint32_t value) override { return user = value, 0; }
  int GetUserValue(uint32_t* out) override { return out ? (*out = user, 0) : -1; }
  int StreamThread() override { return 0; }

  std::string source;
  int state = kAudioStopped;
  int pauses = 0;
  int stops = 0;
  // Differs from the 1 that a looped play hands over, so the status test can tell that Play ran
  // with the loop set.
  uint32_t lastLoop = 0xFF;
  uint32_t user = 0;
  int volume = -1, balance = -1, rate = -1;

 private:
  // Private, so a control can end only through Release or Destroy and not on the stack.
  ~StateControl() { --live_; }
  int& live_;
  int references_ = 1;
};

class ListHost final : public AudioHost {
 public:
  _IDirectSound* Sound() override { return nullptr; }
  _IAudioControl* CreateControl() override { return new StateControl(liveControls); }
  // Goes back into the device, so the device pointer must be set before the first copy is made;
  // SetUp does that.
  int CreateBuffer(_MEDIARESOURCE** out) override { return device->CreateBuffer(out); }
  // Answers 0 even for a name that is not in files. The failure shows only in the control, whose
  // empty source makes GetSourceName, GetAudioFormat and Play answer -1.
  int OpenMedia(_MEDIARESOURCE* target, const char* name) override {
    if (files.count(name)) static_cast<StateControl*>(target->control)->source = name;
    return 0;
  }
  bool OnMainThread() override { return mainThread; }

  AudioDevice* device = nullptr;
  std::set<std::string> files;
  int liveControls = 0;
  bool mainThread = true;
};

class AudioDeviceLists : public testing::Test {
 protected:
  void SetUp() override { host.device = &device; }
  void TearDown() override {
    // Shutdown is refused off the main thread, so a test that cleared the flag must not leave it
    // so.
    host.mainThread = true;
    EXPECT_EQ(device.Shutdown(), 0);
    EXPECT_EQ(host.liveControls, 0);
  }
  _MEDIARESOURCE* Load(const char* name) {
    host.files.insert(name);
    _MEDIARESOURCE* resource = nullptr;
    EXPECT_EQ(device.CreateBuffer(&resource), 0);
    host.OpenMedia(resource, name);
    return resource;
  }
  // The cast holds because ListHost creates no other kind of control.
  static StateControl& Control(_MEDIARESOURCE* resource) { return *static_cast<StateControl*>(resource->control); }

  ListHost host;
  // Declared after the host, so it is destroyed first, while the host and its counter still exist.
  AudioDevice device{host};
};

TEST_F(AudioDeviceLists, StatusReportsTheLayerAndItsStream) {
  _MEDIARESOURCE* bgm = Load("bgm.mp2");
  ASSERT_EQ(device.CreateLayer(3, bgm, "MM_BGM"), 0);
  ASSERT_EQ(device.Command(3, kAudioLoop | kAudioPlay), 0);
  AudioStatus status;
  ASSERT_EQ(device.GetStatusByResource(bgm, &status), 0);
  EXPECT_EQ(status.layerId, 3);
  EXPECT_EQ(status.lastCommand, kAudioLoop | kAudioPlay);
  EXPECT_EQ(status.state, kAudioPlaying);
  EXPECT_EQ(status.sampleRate, 44100u);
  EXPECT_EQ(status.channels, 2u);
  EXPECT_EQ(status.bitsPerSample, 16u);
  EXPECT_EQ(status.positionMs, 1234u);
  EXPECT_EQ(status.lengthMs, 10004u);
  EXPECT_EQ(status.resource, bgm);
  EXPECT_STREQ(status.name, "MM_BGM");
  // The control's user value gets the whole command word, while its Play gets just the loop flag,
  // as 1.
  EXPECT_EQ(Control(bgm).user, kAudioLoop | kAudioPlay);
  EXPECT_EQ(Control(bgm).lastLoop, 1u);
  // An extra bit does not stop the play and is kept in the stored command.
  EXPECT_EQ(device.Command(3, kAudioPlay | 0x100), 0);
  EXPECT_EQ(Control(bgm).user, kAudioPlay | 0x100);
}

TEST_F(AudioDeviceLists, RenderersClampOnTheWayToTheControl) {
  _MEDIARESOURCE* voice = Load("voice.wav");
  ASSERT_EQ(device.CreateLayer(1, voice, nullptr), 0);
  struct Case {
    int in, volume, pan, speed;
  };
  // One input goes to all three setters: 300 ends at 100, 100 and 200, -150 at 0, -100 and 50, and
  // 60 passes unchanged. That gives the ranges 0 to 100, -100 to 100 and 50 to 200.
  for (const Case& c : {Case{300, 100, 100, 200}, Case{-150, 0, -100, 50}, Case{60, 60, 60, 60}}) {
    EXPECT_EQ(device.SetVolume(1, c.in), 0);
    EXPECT_EQ(device.SetPan(1, c.in), 0);
    EXPECT_EQ(device.SetSpeed(1, c.in), 0);
    EXPECT_EQ(Control(voice).volume, c.volume);
    EXPECT_EQ(Control(voice).balance, c.pan);
    EXPECT_EQ(Control(voice).rate, c.speed);
  }
  // The host's Sound returns null here, which fails the master volume but not Open.
  EXPECT_EQ(device.SetMasterVolume(50), -1) << "no driver";
  EXPECT_EQ(device.Open(0), 0);
}

TEST_F(AudioDeviceLists, CopiesForSecondLayersGoWithTheirLayers) {
  _MEDIARESOURCE* se = Load("se.wav");
  ASSERT_EQ(device.CreateLayer(1, se, nullptr), 0);
  for (int id = 2; id <= 5; ++id) ASSERT_EQ(device.CreateLayer(id, se, nullptr), 0) << id;
  // Layer 1 uses the loaded resource itself; layers 2 to 5 each brought a copy with its own
  // control.
  EXPECT_EQ(host.liveControls, 5);
  AudioStatus status;
  ASSERT_EQ(device.GetStatus(4, &status), 0);
  EXPECT_NE(status.resource, se);
  EXPECT_EQ(Control(status.resource).source, "se.wav");

  EXPECT_EQ(device.DeleteLayer(4), 0);
  EXPECT_EQ(host.liveControls, 4);
  ASSERT_EQ(device.SwapLayers(5, 9), 0);
  EXPECT_EQ(device.DeleteLayer(9), 0) << "the copy moves with its layer's id";
  EXPECT_EQ(host.liveControls, 3);
  // Deleting the original leaves the copies playing on.
  ASSERT_EQ(device.Command(2, kAudioPlay), 0);
  // Takes the original and layer 1 with it; the copies of layers 2 and 3 are the two controls
  // left.
  EXPECT_EQ(device.DeleteBuffer(se), 0);
  EXPECT_EQ(host.liveControls, 2);
  int state = -1;
  ASSERT_EQ(device.GetState(2, &state), 0);
  EXPECT_EQ(state, kAudioPlaying);
  EXPECT_EQ(device.GetState(1, &state), -1);

  // Layer 2 already holds this copy, so layer 6 would need another one, opened again by name. With
  // no files the new control stays without a source and the layer is refused.
  host.files.clear();
  _MEDIARESOURCE* lost = nullptr;
  ASSERT_EQ(device.GetStatus(2, &status), 0);
  lost = status.resource;
  EXPECT_EQ(device.CreateLayer(6, lost, nullptr), -1) << "the file is gone";
  EXPECT_EQ(host.liveControls, 2) << "the failed copy was released";
}

TEST_F(AudioDeviceLists, SuspendPausesWhatPlaysAndResumeOnlyThat) {
  _MEDIARESOURCE* a = Load("a.wav");
  _MEDIARESOURCE* b = Load("b.wav");
  _MEDIARESOURCE* c = Load("c.wav");
  ASSERT_EQ(device.CreateLayer(1, a, nullptr), 0);
  ASSERT_EQ(device.CreateLayer(2, b, nullptr), 0);
  ASSERT_EQ(device.CreateLayer(3, c, nullptr), 0);
  ASSERT_EQ(device.Command(1, kAudioPlay), 0);
  ASSERT_EQ(device.Command(2, kAudioPlay), 0);
  // The game's own pause, count 1. The suspend below raises it to 2 and the resume brings it back
  // to 1, so this layer must stay paused.
  ASSERT_EQ(device.Command(2, kAudioPause), 0);
  EXPECT_EQ(device.Update(kAudioSuspend), 0);
  EXPECT_EQ(Control(a).state, kAudioPaused);
  EXPECT_EQ(Control(b).pauses, 2);
  EXPECT_EQ(Control(c).state, kAudioStopped);
  // An unknown event answers 0 and changes nothing, as the states after the resume show.
  EXPECT_EQ(device.Update(7), 0);
  EXPECT_EQ(device.Update(kAudioResume), 0);
  EXPECT_EQ(Control(a).state, kAudioPlaying);
  EXPECT_EQ(Control(b).state, kAudioPaused);
  EXPECT_EQ(Control(b).pauses, 1);
  EXPECT_EQ(Control(c).state, kAudioStopped);
  // A second resume must not take away the game's pause by lowering the count to 0.
  EXPECT_EQ(device.Update(kAudioResume), 0);
  EXPECT_EQ(Control(b).pauses, 1) << "flags are cleared by a resume";
}

TEST_F(AudioDeviceLists, ShutdownOffTheMainThreadDoesNothing) {
  _MEDIARESOURCE* a = Load("a.wav");
  ASSERT_EQ(device.CreateLayer(1, a, "A"), 0);
  ASSERT_EQ(device.CreateLayer(2, a, "B"), 0);
  host.mainThread = false;
  EXPECT_EQ(device.Shutdown(), -1);
  // Two layers on one resource mean two controls, and the refused call must leave both, with their
  // names still found.
  EXPECT_EQ(host.liveControls, 2);
  AudioStatus status;
  EXPECT_EQ(device.GetStatusByName("B", &status), 0);
  host.mainThread = true;
  // TearDown calls Shutdown once more, so a repeated call must also answer 0.
  EXPECT_EQ(device.Shutdown(), 0);
  EXPECT_EQ(host.liveControls, 0);
  EXPECT_EQ(device.GetStatusByName("B", &status), -1);
}

}  // namespace
