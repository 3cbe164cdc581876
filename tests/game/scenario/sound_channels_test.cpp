// The scene's sound channels and commands 27 and 28 over an audio device that
// records each layer's volume, state and loaded file, with sound files found
// by name and the game clock at 60 frames a second.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/scenario/game_commands.h"
#include "game/scenario/sound_channels.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using scenariotest::ScenarioTest;

// Puts a recording audio device behind the scene's sound code and checks what commands 27 and 28
// leave there. A test writes a short script, Run hands its commands to their handlers, and the
// calls that come out land in the maps and logs of the device, which the constructor has put into
// Framework(). Fades advance as SceneFrame pumps frames, unless FinishFade ends them at once, so a
// test pumps before it reads the layers. The device outlives the single cases of a looping test,
// so some loops reset a log or a slot before they run their script.
class RecordingChannels final : public _IAudioLayer,
                                public _IAudioRenderer,
                                public _IAudioBuffer,
                                public _IResource,
                                public _ISearch {
 public:
  struct Layer {
    std::string name;
    _MEDIARESOURCE* resource = nullptr;
    int32_t volume = 100;
    int32_t state = kAudioStopped;
    // Every volume set since the layer was created or a test cleared the list, in call order, so a
    // fade can be checked step by step and not just by its end.
    std::vector<int32_t> volumes;
  };

  // The search passed in must be the one installed before this object: FindFile falls back on it,
  // and after the last assignment here host.search is this object, so reading it later would make
  // FindFile call itself without end.
  explicit RecordingChannels(_ISearch* scripts) : scripts_(scripts) {
    FrameworkHost& host = Framework();
    host.audioLayer = this;
    host.audioRenderer = this;
    host.audioBuffer = this;
    host.resource = this;
    host.search = this;
  }

  int Destroy() override { return 0; }
  int Open(uint32_t) override { return 0; }
  int Reserved(int32_t, int32_t) override { return -1; }
  // erase gives the number of layers removed, so an unknown id yields -1 and a known one 0.
  int DeleteLayer(uint32_t id) override { return layers.erase(int32_t(id)) ? 0 : -1; }
  int SwapLayers(uint32_t, uint32_t) override { return -1; }
  int Update(int32_t) override { return 0; }
  int CreateLayer(int32_t id, _MEDIARESOURCE* resource, const char* name) override {
    // An id in use is refused and its layer keeps its name, volume and history.
    if (layers.count(id)) return -1;
    layers[id] = Layer{name, resource, 100, kAudioStopped, {}};
    return 0;
  }
  int GetStatusByResource(_MEDIARESOURCE*, AudioStatus*) override { return -1; }
  // Looks the name up in id order and fills in just the id and the state; on a miss the caller's
  // struct stays as it was.
  int GetStatusByName(const char* name, AudioStatus* out) override {
    for (const auto& [id, layer] : layers) {
      if (layer.name == name) {
        out->layerId = id;
        out->state = layer.state;
        return 0;
      }
    }
    return -1;
  }
  int GetStatus(int32_t, AudioStatus*) override { return -1; }
  int SetMasterVolume(int32_t) override { return 0; }
  int SetMasterPan(int32_t) override { return 0; }

  int Command(int32_t id, uint32_t command) override {
    if (!layers.count(id)) return -1;
    // The state keeps the masked bits alone, while the log below keeps the whole word, so a test
    // can still tell a looping play from a single one.
    layers[id].state = int32_t(command & kAudioCommandMask);
    commands.push_back({id, command});
    return 0;
  }
  int GetState(int32_t id, int32_t* out) override {
    if (!layers.count(id)) return -1;
    *out = layers[id].state;
    return 0;
  }
  int SetVolume(int32_t id, int32_t volume) override {
    if (!layers.count(id)) return -1;
    layers[id].volume = volume;
    // Repeated values are logged as well, so a step that sets the same volume twice shows up in a
    // comparison.
    layers[id].volumes.push_back(volume);
    return 0;
  }
  int SetPan(int32_t, int32_t) override { return 0; }
  int SetSpeed(int32_t, int32_t) override { return 0; }
  int GetPosition(int32_t, uint32_t*) override { return 0; }
  int CreateBuffer(_MEDIARESOURCE** out) override {
    // Each resource has its own allocation, so its address stays valid as the vector grows; loaded
    // and the layers use that address as their key to it.
    resources_.push_back(std::make_unique<_MEDIARESOURCE>());
    *out = resources_.back().get();
    return 0;
  }
  // The resource is kept until the fixture goes, so pointers held by layers never dangle and
  // LoadedInto still finds the last file.
  int DeleteBuffer(_MEDIARESOURCE*) override { return 0; }

  int OpenMedia(_MEDIARESOURCE* target, const char* file, void*) override {
    // A second load into the same resource replaces the name, so LoadedInto gives the latest file.
    loaded[target] = file;
    return 0;
  }
  int GetMediaInfo(const char*, MediaInfo*) override { return -1; }

  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  int FindFile(const char* name, FileInfo* out, uint32_t where) override {
    // A listed sound counts as found without anything written to out; other names, such as the
    // script files, go on to the earlier search.
    if (sounds.count(name)) return 0;
    return scripts_->FindFile(name, out, where);
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }

  // The layer that plays, and what it loaded.
  Layer& Named(const std::string& name) {
    for (auto& [id, layer] : layers)
      if (layer.name == name) return layer;
    // A missing name fails the test but still returns a usable layer, made under id -1, so the
    // checks after it can run on.
    ADD_FAILURE() << name;
    return layers[-1];
  }
  std::string LoadedInto(const std::string& name) {
    auto it = loaded.find(Named(name).resource);
    return it == loaded.end() ? std::string() : it->second;
  }

  std::map<int32_t, Layer> layers;
  std::set<std::string> sounds;
  std::map<_MEDIARESOURCE*, std::string> loaded;
  std::vector<std::pair<int32_t, uint32_t>> commands;

 private:
  _ISearch* scripts_;
  std::vector<std::unique_ptr<_MEDIARESOURCE>> resources_;
};

class SoundTest : public ScenarioTest {
 protected:
  // The base class and audio_ are built before this body runs, so the records can be filled here.
  // The four volumes differ, so a level taken from the wrong channel shows; music at 18 also gives
  // its fades 18 steps.
  SoundTest() {
    ConfigRecord& config = *Records().config;
    config.musicOn = config.effectsOn = config.ambientOn = config.voiceOn = 1;
    config.musicVolume = 18;
    config.effectsVolume = 50;
    config.ambientVolume = 20;
    config.voiceVolume = 40;
    audio_.sounds = {"BGM01.mp2", "BGM02.mp2", "SE01.wav", "SE02.wav", "SELOOP1.wav", "SELOOP2.wav"};
  }

  // Runs the commands of SOURCE one by one, each through its handler, then
  // pumps frames (each a SceneFrame) until the fade ends or LIMIT frames.
  void Run(ScriptContext& context, Scene& scene, const std::string& source) {
    // The added stop ends the script, which makes StepToCommand return something other than 1 and
    // so ends the loop below. Expressions on the way take effect before the next command, which is
    // how a string slot is set for command 27.
    AddScript("SOUND.MES", source + "stop\n");
    ASSERT_EQ(context.LoadFile("SOUND.MES"), 1);
    for (int32_t id = 0; context.StepToCommand(&id) == 1;) ASSERT_EQ(RunGameCommand(id, context, scene), 1) << id;
  }
  // The limit only keeps a stuck fade from hanging the test: 2000 frames are about 33 seconds,
  // while the slowest fade here, 18 steps of 500 ms, needs under 10. Hitting it reports nothing,
  // so the caller must check the outcome.
  int FramesUntilFadeEnds(Scene& scene, int limit = 2000) {
    const int start = video_.frames;
    while (Records().message->fadeKind != 0 && video_.frames - start < limit) SceneFrame(scene, 0);
    return video_.frames - start;
  }
  std::string Str(const ScriptContext& context, uint32_t slot) {
    const char* text = nullptr;
    context.GetString(kScriptString, slot, &text);
    // A null text and an empty one both come back as "".
    return text ? text : "";
  }

  // The initialiser reads the current search before the constructor replaces it.
  RecordingChannels audio_{Framework().search};
};

TEST_F(SoundTest, MusicFadesInStepByStepToItsVolume) {
  ScriptContext context;
  Scene scene(context);
  // The numbers are operation, channel and interval: operation 2 fades in, 3 fades out, 4
  // cross-fades and 1 steps the volume. The name has no extension; the handler's result carries
  // ".mp2".
  Run(context, scene, "command 28 2 1 0 \"BGM01\"\n");
  RecordingChannels::Layer& bgm = audio_.Named("MMEDIA_BGM");
  EXPECT_EQ(bgm.state, kAudioPlaying);
  EXPECT_EQ(audio_.LoadedInto("MMEDIA_BGM"), "BGM01.mp2");
  EXPECT_EQ(bgm.volume, 0);
  // Drops the volumes set while the fade was being started, so the list holds the steps alone.
  bgm.volumes.clear();
  // The last step comes on the clock of the frame before the last pump.
  const int frames = FramesUntilFadeEnds(scene) - 1;
  // 18 steps, each on the first frame past 300 ms.
  std::vector<int32_t> expected;
  for (int32_t v = 1; v <= 18; ++v) expected.push_back(v);
  EXPECT_EQ(bgm.volumes, expected);
  EXPECT_GE(frames * 1000 / 60, 5400);
  // At 60 frames a second the first frame past 300 ms is at most the 19th, about 317 ms, and 18
  // such steps make 5700 ms.
  EXPECT_LE(frames * 1000 / 60, 5700);
  EXPECT_EQ(Records().loopSounds->channel[0].playing, 1);
  EXPECT_STREQ(Records().loopSounds->channel[0].name, "BGM01.mp2");
}

TEST_F(SoundTest, MusicFadeOutStopsItAndEmptiesItsName) {
  ScriptContext context;
  Scene scene(context);
  // Command 27 takes its file from string slot 11 plus the channel, so channel 1 reads s12 and
  // channel 5 reads s16.
  Run(context, scene, "expr s12 \"BGM01.mp2\" =\ncommand 27 1\n");
  ASSERT_EQ(audio_.Named("MMEDIA_BGM").state, kAudioPlaying);
  Run(context, scene, "command 28 3 1 1\n");
  EXPECT_EQ(Str(context, 12), "");
  const int frames = FramesUntilFadeEnds(scene) - 1;
  EXPECT_EQ(audio_.Named("MMEDIA_BGM").state, kAudioStopped);
  // The volume is back at the configured 18 once the music has stopped, so the next file does not
  // start silent.
  EXPECT_EQ(audio_.Named("MMEDIA_BGM").volume, 18);
  EXPECT_EQ(Records().loopSounds->channel[0].playing, 0);
  // 18 steps of 150 ms, each on the first frame past it.
  EXPECT_GE(frames * 1000 / 60, 18 * 150);
  EXPECT_LE(frames * 1000 / 60, 18 * 167);
}

// After a cross-fade the partner plays channel 1: stopping channel 1 stops it.
TEST_F(SoundTest, CrossFadeHandsTheChannelToThePartner) {
  // Letting the fade run out and cutting it short after one frame must leave the same state.
  for (const bool finishEarly : {false, true}) {
    ScriptContext context;
    Scene scene(context);
    Run(context, scene, "expr s12 \"BGM01.mp2\" =\ncommand 27 1\ncommand 28 4 1 2 \"BGM02\"\n");
    EXPECT_EQ(audio_.LoadedInto("MMEDIA_TEMP"), "BGM02.mp2");
    if (finishEarly) {
      SceneFrame(scene, 0);
      EXPECT_EQ(scene.sound.FinishFade(scene), 1);
    } else {
      FramesUntilFadeEnds(scene);
    }
    EXPECT_EQ(Records().message->fadeKind, 0) << finishEarly;
    EXPECT_EQ(audio_.Named("MMEDIA_BGM").state, kAudioStopped);
    EXPECT_EQ(audio_.Named("MMEDIA_TEMP").state, kAudioPlaying);
    EXPECT_EQ(audio_.Named("MMEDIA_TEMP").volume, 18);
    // "0.mp2" is a stop request, not a file; it has to reach MMEDIA_TEMP, which now carries the
    // music.
    Run(context, scene, "expr s12 \"0.mp2\" =\ncommand 27 1\n");
    EXPECT_EQ(audio_.Named("MMEDIA_TEMP").state, kAudioStopped) << finishEarly;
    EXPECT_EQ(Str(context, 12), "");
  }
}

TEST_F(SoundTest, VolumeStepsOnEffectsReachTheLoopsToo) {
  const struct {
    // Step 1 raises and step 2 lowers. Effects go from 50 to 74, capped at 61, or down to 26;
    // music goes from 18 to 26 and voice from 40 to 32. The second case starts from 50 again, not
    // from the 61 of the first.
    int32_t n, step;
    const char* layer;
    int32_t volume;
    const char* other;  // another layer that takes it, or null
  } cases[] = {
      {2, 1, "MMEDIA_SE", 61, "MMEDIA_SELOOP"},
      {2, 2, "MMEDIA_SE", 26, "MMEDIA_SELOOP"},
      {1, 1, "MMEDIA_BGM", 26, nullptr},
      {4, 2, "MMEDIA_VOICE", 32, nullptr},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    Run(context, scene, "command 28 1 " + std::to_string(c.n) + " " + std::to_string(c.step) + "\n");
    EXPECT_EQ(audio_.Named(c.layer).volume, c.volume) << c.n << " " << c.step;
    const char* other = c.other ? c.other : "MMEDIA_SELOOP";
    // For music and voice the loop layer must still have its configured 50.
    EXPECT_EQ(audio_.Named(other).volume, c.other ? c.volume : 50) << c.n;
  }
}

// An effects fade runs on the loops; once it ended, a new loop plays at the
// effect volume.
TEST_F(SoundTest, EffectsFadeOutEndsAndLeavesTheNextLoopAlone) {
  ScriptContext context;
  Scene scene(context);
  Run(context, scene, "expr s16 \"SELOOP1.wav\" =\ncommand 27 5\ncommand 28 3 2 1\n");
  EXPECT_EQ(Str(context, 16), "");
  FramesUntilFadeEnds(scene);
  EXPECT_EQ(Records().message->fadeChannel, 0);
  EXPECT_EQ(audio_.Named("MMEDIA_SELOOP").state, kAudioStopped);
  Run(context, scene, "expr s16 \"SELOOP2.wav\" =\ncommand 27 5\n");
  // Two seconds of frames would hold a dozen steps of 150 ms, so a fade still armed would have
  // moved the volume by then.
  for (int frame = 0; frame < 120; ++frame) SceneFrame(scene, 0);
  EXPECT_EQ(audio_.Named("MMEDIA_SELOOP").state, kAudioPlaying);
  EXPECT_EQ(audio_.Named("MMEDIA_SELOOP").volume, 50);
  EXPECT_EQ(Records().loopSounds->channel[4].playing, 1);
}

// With the sound switched off a fade only records the file; no fade stays
// armed to change the volume of what plays later.
TEST_F(SoundTest, SwitchedOffFadesOnlyRecordTheFile) {
  const struct {
    int32_t operation;
    int32_t playing;
  } cases[] = {{2, 1}, {4, 0}};
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    Records().config->musicOn = 0;
    // Clears the slot so that the name and flag left by the first case cannot satisfy the second.
    Records().loopSounds->channel[0] = LoopSoundSlot{};
    Run(context, scene, "command 28 " + std::to_string(c.operation) + " 1 0 \"BGM02\"\n");
    EXPECT_STREQ(Records().loopSounds->channel[0].name, "BGM02.mp2") << c.operation;
    EXPECT_EQ(Records().loopSounds->channel[0].playing, c.playing) << c.operation;
    EXPECT_EQ(Records().message->fadeKind, 0) << c.operation;
    EXPECT_EQ(Records().message->fadeChannel, 0) << c.operation;
    EXPECT_EQ(audio_.Named("MMEDIA_BGM").state, kAudioStopped);
    EXPECT_EQ(scene.sound.UpdateFade(scene), 0);
  }
}

// Channels outside 1..5, fades at intervals outside 0..2 and unknown
// operations change nothing.
TEST_F(SoundTest, CommandsOutsideTheirRangesAreRefused) {
  const char* sources[] = {
      "command 28 2 0 0 \"BGM01\"\n", "command 28 2 6 0 \"BGM01\"\n", "command 28 2 1 3 \"BGM01\"\n",
      "command 28 3 1 5\n",          "command 28 9 1 0\n",           "command 28 1 7 1\n",
      "expr s17 \"SE01.wav\" =\ncommand 27 6\n", "command 27 0\n",
  };
  for (const char* source : sources) {
    ScriptContext context;
    Scene scene(context);
    // Set to 1 beforehand, so a refused command that still cleared the flag would be noticed.
    // Refusal is silent: Run expects the handlers to return 1 here too.
    Records().loopSounds->channel[0].playing = 1;
    audio_.commands.clear();
    Run(context, scene, source);
    EXPECT_TRUE(audio_.commands.empty()) << source;
    EXPECT_EQ(Records().message->fadeKind, 0) << source;
    EXPECT_EQ(Records().loopSounds->channel[0].playing, 1) << source;
  }
}

TEST_F(SoundTest, SoundFileCommandPlaysReplaysAndStops) {
  ScriptContext context;
  Scene scene(context);
  // Effects play once, a missing file changes nothing.
  Run(context, scene, "expr s13 \"SE01.wav\" =\ncommand 27 2\n");
  // The exact word without kAudioLoop shows that the effect plays once.
  EXPECT_EQ(audio_.commands.back().second, kAudioPlay);
  EXPECT_EQ(Records().loopSounds->channel[1].playing, 1);
  Run(context, scene, "expr s12 \"NONE.mp2\" =\ncommand 27 1\n");
  EXPECT_EQ(audio_.Named("MMEDIA_BGM").state, kAudioStopped);
  EXPECT_EQ(Records().loopSounds->channel[0].playing, 0);
  // Music loops; "2.mp2" plays the recorded file again.
  Run(context, scene, "expr s12 \"BGM01.mp2\" =\ncommand 27 1\nexpr s12 \"0.mp2\" =\ncommand 27 1\n");
  EXPECT_EQ(audio_.Named("MMEDIA_BGM").state, kAudioStopped);
  Run(context, scene, "expr s12 \"2.mp2\" =\ncommand 27 1\n");
  EXPECT_EQ(audio_.Named("MMEDIA_BGM").state, kAudioPlaying);
  EXPECT_EQ(audio_.commands.back().second, kAudioLoop | kAudioPlay);
  EXPECT_EQ(Records().loopSounds->channel[0].playing, 1);
}

}  // namespace
