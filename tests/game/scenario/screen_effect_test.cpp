// The scene's screen effects and commands 17, 19, 20, 21 and 23's fade over
// the in-memory video services: brightness calls, layer positions, children
// and alphas as the device records them.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

#include "game/scenario/game_commands.h"
#include "game/scenario/scenario_loop.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using scenariotest::ScenarioTest;

// Pictures from the video fixture, scripts from the engine fixture.
class BothSearch final : public _ISearch {
 public:
  // Both fixtures are held by reference, so they must outlive this object; it owns neither.
  BothSearch(_ISearch& pictures, _ISearch& scripts) : pictures_(pictures), scripts_(scripts) {}
  int Destroy() override { return 0; }
  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  // An answer of 0 means found. The pictures are asked first, so a name known to both fixtures
  // resolves to the picture one, and the scripts' answer is passed on when the pictures have no
  // match.
  int FindFile(const char* name, FileInfo* out, uint32_t where) override {
    return pictures_.FindFile(name, out, where) == 0 ? 0 : scripts_.FindFile(name, out, where);
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }

 private:
  _ISearch& pictures_;
  _ISearch& scripts_;
};

class EffectTest : public ScenarioTest {
 protected:
  // The search has to be in place before a test body builds its scene or loads a script, since
  // both look files up through the framework.
  EffectTest() { Framework().search = &both_; }

  // Appends the closing "stop" itself, so a source holds just the commands and must end in a
  // newline. Every command in the source is expected to give the same answer, 1 unless the test
  // says otherwise.
  void Run(ScriptContext& context, Scene& scene, const std::string& source, int answer = 1) {
    AddScript("EFFECT.MES", source + "stop\n");
    ASSERT_EQ(context.LoadFile("EFFECT.MES"), 1);
    // StepToCommand answers 1 for as long as it halts at a command; any other answer, as at the
    // "stop", ends the loop.
    for (int32_t id = 0; context.StepToCommand(&id) == 1;) EXPECT_EQ(RunGameCommand(id, context, scene), answer) << id;
  }
  // Fills a snapshot of the layer and answers false when no layer has that name, which is how the
  // tests prove that a temporary layer is gone. Fields such as alpha must be fetched again after a
  // change.
  bool Layer(const char* name, LayerInfo* info) {
    return Framework().videoLayer->GetLayerInfoByName(name, info) == 0;
  }

  // Built from members of the base fixture, which are constructed before it and destroyed after
  // it.
  BothSearch both_{video_, search_};
};

// The colour 16777215 is 0xFFFFFF in decimal, and 3 is the number of flashes. The test rebuilds
// the flashes from the recorded brightness calls, where 170 is lit and 100 is normal.
TEST_F(EffectTest, SlowWhiteFlashLightsThreeTimesAndEndsAtNormalBrightness) {
  ScriptContext context;
  Scene scene(context);
  video_.brightness.clear();
  Run(context, scene, "command 20 16777215 3 1\n");
  const auto& calls = video_.brightness;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), std::make_pair(100, 0xFFFFFFu));
  // Three lit runs of about 166 ms: 10 frames, 9 once a period restarts a
  // frame late.
  std::vector<int> runs;
  // A step from unlit to lit opens a new run and each lit call lengthens it: 100, 170, 170, 100,
  // 170 gives runs of 2 and 1. The last call is left out because it was checked above.
  bool lit = false;
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    const bool now = calls[i].first == 170;
    if (now) EXPECT_EQ(calls[i].second, 0xFFFFFFu);
    else EXPECT_EQ(calls[i].first, 100);
    if (now && !lit) runs.push_back(0);
    if (now) ++runs.back();
    lit = now;
  }
  ASSERT_EQ(runs.size(), 3u);
  for (int run : runs) {
    EXPECT_GE(run, 9);
    EXPECT_LE(run, 10);
  }
  // Frames become milliseconds at 60 a second with integer division, so the two bounds admit 51
  // frames (850 ms) to 60 frames (1000 ms).
  EXPECT_GE(video_.frames * 1000 / 60, 850);
  EXPECT_LE(video_.frames * 1000 / 60, 1000);
  EXPECT_EQ(Records().message->sceneBusy, 0);
}

// Three arguments shake only the message window: its base rides on the quake
// layer, which walks the eight places a frame each, twice; the name plate
// stays the base's child.
TEST_F(EffectTest, WindowQuakeWalksTheBaseThroughTheEightPlaces) {
  ScriptContext context;
  Scene scene(context);
  std::vector<std::pair<int32_t, int32_t>> path;
  std::vector<int32_t> baseParents;
  // Runs on each video update while the command is still busy, the only time the quake layer
  // exists to be looked at.
  video_.onUpdate = [&] {
    LayerInfo quake{}, baseInfo{};
    ASSERT_TRUE(Layer("EF_QUAKEBASE", &quake));
    ASSERT_TRUE(Layer("FRM_MESBASE", &baseInfo));
    path.push_back({int32_t(quake.position[0]), int32_t(quake.position[1])});
    // A layer names its parent by layer number, so the base rides on the quake layer when the two
    // numbers agree.
    baseParents.push_back(baseInfo.parent == quake.number ? 1 : 0);
    EXPECT_EQ(Records().message->sceneBusy, 1);
  };
  Run(context, scene, "command 19 3 2\n");
  const std::vector<std::pair<int32_t, int32_t>> places = {{20, -20}, {20, 0},   {20, 20},  {0, 20},
                                                           {-20, 20}, {-20, 0}, {-20, -20}, {0, -20}};
  std::vector<std::pair<int32_t, int32_t>> expected = places;
  expected.insert(expected.end(), places.begin(), places.end());
  // Comparing the whole path also fixes the length: two rounds of eight places make exactly 16
  // updates, with no extra one before or after.
  EXPECT_EQ(path, expected);
  EXPECT_EQ(baseParents, std::vector<int32_t>(expected.size(), 1));
  LayerInfo info{}, plateInfo{};
  EXPECT_FALSE(Layer("EF_QUAKEBASE", &info));
  ASSERT_TRUE(Layer("FRM_MESBASE", &info));
  // The base must be handed back to parent 0 when the quake layer goes, or it would still name a
  // layer that no longer exists.
  EXPECT_EQ(info.parent, 0);
  ASSERT_TRUE(Layer("FRM_NAMEBASE", &plateInfo));
  EXPECT_EQ(plateInfo.parent, info.number);
  EXPECT_EQ(Records().message->sceneBusy, 0);
}

// A quake that cannot shake anything, or would never end, leaves no layer
// and no busy scene behind.
TEST_F(EffectTest, QuakesThatCannotRunEndAtOnce) {
  // The second argument is the number of rounds, so two of these ask for zero rounds. The other
  // three ask for two rounds and must be turned down for what they would shake.
  const char* sources[] = {"command 19 1 2 0\n", "command 19 7 2 1\n", "command 19 0 2\n",
                           "command 19 3 0\n", "command 19 2 0 1\n"};
  for (const char* source : sources) {
    ScriptContext context;
    Scene scene(context);
    // The video fixture is shared by all the sources, so the count restarts here; a single pumped
    // frame would then show below.
    video_.frames = 0;
    Run(context, scene, source);
    LayerInfo info{};
    EXPECT_FALSE(Layer("EF_QUAKEBASE", &info)) << source;
    EXPECT_EQ(video_.frames, 0) << source;
    EXPECT_EQ(Records().message->sceneBusy, 0) << source;
  }
}

// After a picture quake with nothing to capture, the next message waits with
// its cursor shown.
TEST_F(EffectTest, NextMessageAfterAnEmptyPictureQuakeShowsItsCursor) {
  ScriptContext context;
  LoadMain(context, "command 19 1 2 0\ncommand 0\nstop\n");
  Scene scene(context);
  // Nobody clicks in this test, so the failing pump is what gets the loop out of the message's
  // wait, with answer 0.
  video_.pumpFailsAfter = 3;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  EXPECT_EQ(Records().message->waitKind, 1);
  EXPECT_EQ(scene.messageWindow.cursorShown, 1);
  LayerInfo info{};
  EXPECT_FALSE(Layer("EF_QUAKEBASE", &info));
}

// Command 23 covers the captured screen with the black effect layer in 27
// frames of 10 alpha steps; a right click covers it at once.
TEST_F(EffectTest, ReturnToTitleFadeCoversTheScreen) {
  const struct {
    int clickAt;  // -1 none
    int frames;
  } cases[] = {{-1, 27}, {5, 5}};
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    video_.frames = 0;
    std::vector<int32_t> alphas;
    video_.onUpdate = [&] {
      LayerInfo info{};
      ASSERT_TRUE(Layer("EF_BASE3", &info));
      alphas.push_back(info.alpha);
    };
    services_.onPoll = [&](int frame) {
      if (frame == c.clickAt) services_.Release(kInputRightButton);
    };
    Run(context, scene, "command 23\n");
    EXPECT_EQ(video_.frames, c.frames) << c.clickAt;
    ASSERT_FALSE(alphas.empty());
    EXPECT_EQ(alphas.front(), 0);
    if (c.clickAt < 0) {
      // Update n shows alpha 10 * n, so index 13 holds 130. Index 25 would hold 250 and index 26
      // would pass 255, where the fade stops: 27 updates in all.
      EXPECT_EQ(alphas[13], 130);
    }
    LayerInfo effect{};
    ASSERT_TRUE(Layer("EF_BASE3", &effect));
    EXPECT_EQ(effect.alpha, 255);
    EXPECT_EQ(effect.visible, 1);
    EXPECT_EQ(video_.PixelAt(effect.shown, 400, 300), 0xFF000000u);
    // The callback refers to this round's alphas, which die with the round, so it must not stay
    // installed.
    video_.onUpdate = nullptr;
  }
}

// The eyecatch slides across and back, the scene changing while the effect
// layer covers it; skipping shows the new scene at once.
TEST_F(EffectTest, EyecatchSlidesAcrossOrEndsAtOnceWhileSkipping) {
  const struct {
    int32_t skipState;
    int frames;
  } cases[] = {{0, 114}, {2, 1}};
  for (const auto& c : cases) {
    video_.pictures["fr_ic001.MCG"] = {1000, 600, std::vector<uint32_t>(1000 * 600, 0xFF102030)};
    video_.pictures["fr_ic002.MCG"] = {1000, 600, std::vector<uint32_t>(1000 * 600, 0xFF405060)};
    ScriptContext context;
    Scene scene(context);
    video_.frames = 0;
    video_.requests.clear();
    Records().message->skipState = c.skipState;
    std::vector<int32_t> effectXs;
    video_.onUpdate = [&] {
      LayerInfo info{};
      if (Layer("EF_BASE3", &info)) effectXs.push_back(int32_t(info.position[0]));
    };
    Run(context, scene, "command 17 \"BG01\" 1\n");
    EXPECT_EQ(video_.frames, c.frames) << c.skipState;
    LayerInfo info{};
    EXPECT_FALSE(Layer("EF_TAMBERLYN", &info));
    ASSERT_TRUE(Layer("EF_BASE3", &info));
    EXPECT_EQ(info.visible, 0);
    // The last update still saw the layer at x 800; it is hidden and put back to 0 after that,
    // ready for the next effect.
    EXPECT_EQ(info.position[0], 0);
    EXPECT_EQ(Records().message->sceneBusy, 0);
    if (c.skipState == 0) {
      EXPECT_EQ(video_.requests, (std::vector<std::string>{"fr_ic001.MCG", "fr_ic002.MCG"}));
      // Covered (x 0) when the pictures change, uncovered at the end.
      EXPECT_EQ(effectXs.front(), 800);
      // The 114 frames are two halves of 57, so index 57 is the first update of the way back, when
      // the layer still covers everything.
      EXPECT_EQ(effectXs[57], 0);
      EXPECT_EQ(effectXs.back(), 800);
    }
    video_.onUpdate = nullptr;
    Records().message->skipState = 0;
  }
}

// The temp layer moves only to its six orders, once each; a missing picture
// loads nothing.
TEST_F(EffectTest, TempLayerParksAtItsSixOrders) {
  ScriptContext context;
  Scene scene(context);
  TempLayer& temp = scene.tempLayer;
  LayerInfo info{};
  // Answer 0 covers two cases that both leave the layer alone: an index outside 0 to 5, such as 6
  // or -1, and the order it already has, such as 0 at the start or the second 5.
  const struct {
    int32_t index;
    int answer;
    int32_t number;  // the layer's number afterwards
  } steps[] = {{6, 0, 10003}, {-1, 0, 10003}, {0, 0, 10003}, {5, 1, 3000001}, {5, 0, 3000001}, {2, 1, 901}};
  for (const auto& step : steps) {
    EXPECT_EQ(temp.SetOrder(step.index), step.answer) << step.index;
    ASSERT_TRUE(Layer("EF_TEMPLAYER", &info));
    EXPECT_EQ(info.number, step.number) << step.index;
  }
  EXPECT_EQ(temp.Load(0, "NOPICTURE"), 0);
  video_.pictures["BG01.MCG"] = {800, 600, std::vector<uint32_t>(800 * 600, 0xFF112233)};
  EXPECT_EQ(temp.Load(0, "BG01"), 1);
  // The snapshot dates from the last step above, so this holds only if Load draws into the picture
  // the layer already shows.
  EXPECT_EQ(video_.PixelAt(info.shown, 10, 10), 0xFF112233u);
  // Gives Reset a visible layer with an alpha other than 255 to undo.
  temp.Show(128);
  temp.Reset();
  ASSERT_TRUE(Layer("EF_TEMPLAYER", &info));
  EXPECT_EQ(info.visible, 0);
  EXPECT_EQ(info.alpha, 255);
  EXPECT_EQ(video_.PixelAt(info.shown, 10, 10), 0xFF000000u);
}

// A mask extend whose one call object runs for `frames` pumps once started,
// recording its commands and controls.
class RecordingMask final : public _IExtend {
 public:
  explicit RecordingMask(frameworktest::MemoryVideo& video) : video_(video) {}
  int Destroy() override { return 0; }
  // Every call hands out the same object, whose address serves as a mere handle.
  int Create(void** out, uint32_t key) override {
    keys.push_back(key);
    *out = &object_;
    return 0;
  }
  int Release(void*) override {
    ++released;
    return 0;
  }
  // The argument's type depends on the command: a string for the load, an int for all others.
  // Reading it as the wrong type would be undefined behaviour, so a new command with another
  // argument needs its own branch.
  int Call(void*, int command, ...) override {
    va_list arguments;
    va_start(arguments, command);
    if (command == kMaskCommandLoad) masks.push_back(va_arg(arguments, const char*));
    else calls.push_back({command, va_arg(arguments, int)});
    va_end(arguments);
    return 0;
  }
  // Answers 0 while running and 1 when done. Started at frame 0 with frames at 10, it runs through
  // frame 9 and is done at frame 10.
  int IsRunning(void*, int*) override { return video_.frames - startedAt_ < frames ? 0 : 1; }
  int Control(void*, int code) override {
    controls.push_back(code);
    if (code == int(kTransitionStart)) startedAt_ = video_.frames;
    // A start far in the past makes the elapsed count exceed any run used here, so the object
    // counts as done at once. It begins in that same state.
    if (code == int(kTransitionFinish)) startedAt_ = -1000;
    return 0;
  }
  _IExtendCall* Object() { return reinterpret_cast<_IExtendCall*>(&object_); }

  int frames = 10;
  std::vector<uint32_t> keys;
  std::vector<std::string> masks;
  std::vector<std::pair<int, int>> calls;
  std::vector<int> controls;
  int released = 0;

 private:
  frameworktest::MemoryVideo& video_;
  int object_ = 0;
  int startedAt_ = -1000;
};

// The transition follows the effect layer to its orders and wipes it away:
// to its end, at once on a right click, or not at all while skipping.
TEST_F(EffectTest, MaskTransitionFollowsTheLayerAndEndsEarly) {
  RecordingMask mask(video_);
  // Set before the scene is built, because the scene creates its mask object while being
  // constructed.
  Framework().extend = &mask;
  const struct {
    int clickAt;  // -1 none
    int32_t skipState;
    int frames;
    std::vector<int> controls;
  } cases[] = {
      {-1, 0, 10, {0, 0, 2}},
      {3, 0, 3, {0, 2, 0, 2}},
      {-1, 2, 0, {0, 2}},
  };
  for (const auto& c : cases) {
    // The mask outlives each round's scene, so its records are emptied here. The keys and masks
    // pile up instead, which is why just their last entries are checked.
    mask.controls.clear();
    mask.calls.clear();
    video_.attaches.clear();
    {
      ScriptContext context;
      Scene scene(context);
      EXPECT_EQ(mask.keys.back(), kMaskExtendKey);
      const auto attached = frameworktest::MemoryVideo::Attach{1110001, mask.Object(), kExtendAttach};
      EXPECT_EQ(video_.attaches, (std::vector<frameworktest::MemoryVideo::Attach>{attached}));
      EXPECT_EQ(scene.effect.PrepareMask(1, "MASK01", 0xFFFFFF), 1);
      EXPECT_EQ(mask.masks.back(), "MASK01");
      EXPECT_EQ(Records().message->effectColour, 0xFFFFFF);
      EXPECT_EQ(Records().message->effectOrder, 1);
      // One attach from building the scene, then a detach from the old layer number and an attach
      // to the new one. The detach has to name the old number, so it comes before the move is
      // recorded.
      ASSERT_EQ(video_.attaches.size(), 3u);
      EXPECT_EQ(video_.attaches[1], (frameworktest::MemoryVideo::Attach{1110001, mask.Object(), kExtendDetach}));
      EXPECT_EQ(video_.attaches[2], (frameworktest::MemoryVideo::Attach{10001, mask.Object(), kExtendAttach}));
      Records().message->skipState = c.skipState;
      video_.frames = 0;
      services_.onPoll = [&](int frame) {
        if (frame == c.clickAt) services_.Release(kInputRightButton);
      };
      EXPECT_EQ(scene.effect.RunMaskTransition(scene.inputRecord, 8, 0), 1);
      EXPECT_EQ(video_.frames, c.frames) << c.clickAt << " " << c.skipState;
      EXPECT_EQ(mask.controls, c.controls) << c.clickAt << " " << c.skipState;
      // The direction and speed passed in come first, then direction 1 once more; the order is the
      // same however the transition ends.
      EXPECT_EQ(mask.calls, (std::vector<std::pair<int, int>>{{kMaskCommandDirection, 0}, {kMaskCommandSpeed, 8},
                                                               {kMaskCommandDirection, 1}}));
      LayerInfo info{};
      ASSERT_TRUE(Layer("EF_BASE3", &info));
      EXPECT_EQ(info.visible, 0);
      EXPECT_EQ(Records().message->effectShown, 0);
      EXPECT_EQ(video_.PixelAt(info.shown, 5, 5), 0xFFFFFFFFu);
      Records().message->skipState = 0;
      services_.onPoll = nullptr;
    }
    // The scene went out of scope with the block above, so its release of the mask object has been
    // counted by now.
    EXPECT_GE(mask.released, 1);
  }
  // The mask is local to this test, and the framework must not keep a pointer to it.
  Framework().extend = nullptr;
}

// Mode 1 sets the effect and turns the tint white, but only when the effect changes: 3 over 3
// keeps 0x123456. Mode 2 sets the tint and clears the effect. Mode 3 changes neither, yet still
// answers 1.
TEST_F(EffectTest, DisplayEffectCommandSetsEffectOrTint) {
  const struct {
    int32_t mode, value, effectBefore;
    int32_t effect, tint;
  } cases[] = {
      {1, 3, 0, 3, 0xFFFFFF}, {1, 3, 3, 3, 0x123456}, {2, 0x336699, 5, 0, 0x336699}, {3, 4, 2, 2, 0x123456},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    Records().message->bustupEffect = c.effectBefore;
    Records().message->bustupTint = 0x123456;
    Run(context, scene, "command 21 " + std::to_string(c.mode) + " " + std::to_string(c.value) + "\n");
    EXPECT_EQ(Records().message->bustupEffect, c.effect) << c.mode << " " << c.value;
    EXPECT_EQ(Records().message->bustupTint, c.tint) << c.mode << " " << c.value;
  }
}

}  // namespace
