// The screen effect over the in-memory video services, a transition
// dispatcher that records its calls, and the input device over a fake
// system: the calls each operation makes, the end of Run, and CrossDraw's
// copies frame by frame.
#include "game/system/adv_effect.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "devices/input/input_root.h"
#include "game/system/debug_output.h"
#include "game/system/exception_class.h"
#include "game/system/input_state.h"
#include "plugin/extend.h"
#include "tests/devices/input/fake_platform.h"
#include "tests/game/system/memory_video.h"

namespace {

FakePlatform* platform = nullptr;
// The fixture's constructor sets this pointer and its destructor clears it, so outside a running
// test InputStateEntries() hands out three null entries.
InputRoot* device = nullptr;

}  // namespace

InputEntries InputStateEntries() { return {device, device, device}; }
// The exception's text is read from the object itself.
void WriteDebugOutput(const char*) {}

namespace {

using frameworktest::MemoryVideo;

// Hands out one call object and writes each call as a line.
class RecordingExtend final : public _IExtend {
 public:
  int Destroy() override { return 0; }
  int Create(void** out, uint32_t key) override {
    log.push_back("create " + std::to_string(key));
    // A refused create leaves *out untouched, but its line is already in the log, so a test still
    // sees the attempt.
    if (!makes) return -1;
    *out = &object;
    return 0;
  }
  int Release(void* call) override {
    // A pointer other than the one handed out by Create is marked with "?", so that it breaks the
    // log comparison instead of passing unnoticed.
    log.push_back(call == &object ? "release" : "release ?");
    return 0;
  }
  int Call(void* call, int command, ...) override {
    va_list arguments;
    va_start(arguments, command);
    std::string line = call == &object ? "call " : "call ? ";
    line += std::to_string(command) + " ";
    // The load command carries a string and the others an int. va_arg must read the type that was
    // passed, so a command with another kind of argument needs its own branch here.
    line += command == kMaskCommandLoad ? std::string(va_arg(arguments, const char*))
                                        : std::to_string(va_arg(arguments, int));
    va_end(arguments);
    log.push_back(line);
    return 0;
  }
  int IsRunning(void*, int* out) override {
    // 0 means still running and -1 stopped. Each query uses up one count: with runningFrames at 3
    // the answers are 0, 0, 0, -1, and with the default 0 the first query already says stopped.
    const int answer = runningFrames-- > 0 ? 0 : -1;
    if (out) *out = answer;
    return answer;
  }
  int Control(void*, int code) override {
    log.push_back("control " + std::to_string(code));
    return 0;
  }

  bool makes = true;
  int runningFrames = 0;
  int object = 0;
  std::vector<std::string> log;
};

class AdvEffectTest : public ::testing::Test {
 protected:
  AdvEffectTest() {
    platform = &platform_;
    device = &device_;
    // An effect asks the framework for its transition while it is being constructed, so this has
    // to be in place before a test body builds one.
    Framework().extend = &extend_;
  }
  ~AdvEffectTest() override {
    device = nullptr;
    platform = nullptr;
  }

  // Create hands out the address of `object`, so the same address is what the video service must
  // record in its attaches.
  _IExtendCall* Call() { return reinterpret_cast<_IExtendCall*>(&extend_.object); }
  static uint32_t Number(_FILELAYER& layer) {
    LayerInfo info{};
    return layer.GetInfo(&info) ? uint32_t(info.number) : 0;
  }

  MemoryVideo video_;
  RecordingExtend extend_;
  FakePlatform platform_;
  // Takes platform_ in its constructor and so must stay declared after it; members are built in
  // the order of declaration.
  InputRoot device_{platform_, 0};
};

using Log = std::vector<std::string>;

TEST_F(AdvEffectTest, ConstructionMakesAHiddenScreenLayerWithTheTransitionAttachedAtSpeed24) {
  {
    // The inner scope destroys the effect before the test ends, so that the release and the
    // cleared current effect can be checked after it.
    _ADV_EFFECT effect(40, "effect");
    EXPECT_EQ(CurrentAdvEffect(), &effect);
    LayerInfo info{};
    ASSERT_TRUE(effect.Layer().GetInfo(&info));
    EXPECT_EQ(info.number, 40);
    EXPECT_EQ(info.visible, 0);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(effect.Layer().GetSurface().GetSize(&width, &height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(extend_.log, (Log{"create " + std::to_string(kMaskExtendKey), "call 2 24"}));
    EXPECT_EQ(video_.attaches, (std::vector<MemoryVideo::Attach>{{40, Call(), kExtendAttach}}));

    EXPECT_EQ(effect.LoadMask("APM998O"), 1);
    EXPECT_EQ(effect.SetSpeed(6), 1);
    EXPECT_EQ(video_.attaches.size(), 1u) << "bound once while the number stays";
  }
  // The log runs on from construction: neither LoadMask nor SetSpeed creates a second call object,
  // and the one release comes from the destructor.
  EXPECT_EQ(extend_.log, (Log{"create " + std::to_string(kMaskExtendKey), "call 2 24", "call 0 APM998O",
                              "call 2 6", "release"}));
  EXPECT_EQ(CurrentAdvEffect(), nullptr);
}

TEST_F(AdvEffectTest, BindFollowsTheLayerToItsNewNumber) {
  _ADV_EFFECT effect(40, "effect");
  ASSERT_EQ(effect.Layer().SwapOrder(55), 1);
  ASSERT_EQ(Number(effect.Layer()), 55u);
  EXPECT_EQ(effect.SetSpeed(12), 1);
  // The effect leaves the number it was attached at, 40, before it attaches at 55. The second
  // SetSpeed finds the number unchanged, so the count stays at 3.
  EXPECT_EQ(video_.attaches, (std::vector<MemoryVideo::Attach>{
                                 {40, Call(), kExtendAttach}, {40, Call(), kExtendDetach}, {55, Call(), kExtendAttach}}));
  EXPECT_EQ(effect.SetSpeed(12), 1);
  EXPECT_EQ(video_.attaches.size(), 3u);
}

TEST_F(AdvEffectTest, RunEndsWhenTheTransitionStopsThenHidesAndShowsTheMaskFully) {
  _ADV_EFFECT effect(40, "effect");
  ASSERT_EQ(effect.Layer().Show(1), 1);
  // Drops the lines written by the constructor, leaving only what Run does.
  extend_.log.clear();
  extend_.runningFrames = 3;
  EXPECT_EQ(effect.Run(nullptr, 0), 1);
  // Three answers of "running" and a fourth of "stopped" go with four frames.
  EXPECT_EQ(video_.frames, 4);
  // The first pair starts the transition with Run's second argument, here 0. The last three lines
  // are the closing sequence, which the skipped run below ends with as well.
  EXPECT_EQ(extend_.log, (Log{"call 1 0", "control 0", "call 1 1", "control 0", "control 2"}));
  LayerInfo info{};
  ASSERT_TRUE(effect.Layer().GetInfo(&info));
  EXPECT_EQ(info.visible, 0);
}

TEST_F(AdvEffectTest, RightButtonOrEscReleasedFinishesTheTransitionAtOnce) {
  constexpr int kEscKey = 27, kRightButton = 2;
  for (const int key : {kEscKey, kRightButton}) {
    SCOPED_TRACE(key);
    _ADV_EFFECT effect(40, "effect");
    _INPUTSTATE input;
    extend_.log.clear();
    // Far more running answers than the test needs, so only the released key can end Run without a
    // frame.
    extend_.runningFrames = 1000;
    // video_ is shared by both passes of the loop, while the effect and the input record are new
    // in each.
    video_.frames = 0;
    platform_.Press(key);
    input.Poll();
    // The poll before this saw the key down. Releasing it only now leaves the change from down to
    // up for Run to find.
    platform_.Release(key);
    EXPECT_EQ(effect.Run(&input, 1), 1);
    EXPECT_EQ(video_.frames, 0);
    EXPECT_EQ(extend_.log, (Log{"call 1 1", "control 0", "control 2", "call 1 1", "control 0", "control 2"}));
  }
}

TEST_F(AdvEffectTest, FailedPumpOrNoExtendAnswersZero) {
  {
    _ADV_EFFECT effect(40, "effect");
    extend_.runningFrames = 1000;
    video_.pumpFailsAfter = 2;
    EXPECT_EQ(effect.Run(nullptr, 0), 0);
    // Two pumps succeed and the third fails; the failing one is counted too.
    EXPECT_EQ(video_.frames, 3);
  }
  extend_.makes = false;
  extend_.log.clear();
  _ADV_EFFECT effect(41, "plain");
  EXPECT_EQ(effect.LoadMask("APM998O"), 0);
  EXPECT_EQ(effect.SetSpeed(6), 0);
  EXPECT_EQ(effect.Run(nullptr, 0), 0);
  EXPECT_EQ(effect.Release(), 1);
  // rfind from position 0 gives 0 only for a line that begins with "create". Without a call object
  // no load, speed, run or release may reach the transition.
  for (const std::string& line : extend_.log) EXPECT_EQ(line.rfind("create", 0), 0u) << line;
  EXPECT_EQ(video_.attaches.size(), 1u) << "only the first effect's";
}

TEST_F(AdvEffectTest, CaptureFillsTheEffectLayersPicture) {
  _ADV_EFFECT effect(40, "effect");
  EXPECT_EQ(effect.Capture(), 1);
  ASSERT_EQ(video_.captures.size(), 1u);
  EXPECT_EQ(video_.captures[0].target, effect.Layer().GetSurface().GetHandle());
  EXPECT_EQ(video_.captures[0].flags, 0u);
}

// CrossDraw between two filled layers, stopped by the pump after FRAMES frames.
class CrossDrawTest : public AdvEffectTest {
 protected:
  CrossDrawTest() {
    // Black under a white source: any pixel of the target that is no longer black was copied.
    to_.GetSurface().Fill(0x000000);
    from_.GetSurface().Fill(0xFFFFFF);
  }
  bool Copied(int32_t x, int32_t y) { return (video_.PixelAt(to_.GetSurface().GetHandle(), x, y) & 0xFFFFFF) != 0; }

  // Both layers are members of the derived class, so the base's video service is built before them
  // and outlives them.
  _FILELAYER to_{40, 30, 10, "to"};
  _FILELAYER from_{40, 30, 11, "from"};
};

TEST_F(CrossDrawTest, EachFrameClosesInByItsStepsAndTheLastLeavesTheWholeRectangle) {
  // 20 x 12 at (10, 8): 6 steps, 2 a frame; the pump fails after the second frame.
  video_.pumpFailsAfter = 1;
  EXPECT_EQ(_ADV_EFFECT::CrossDraw(&to_, 10, 8, 20, 12, &from_, 10, 8, 0, 2), 0);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const int32_t rx = x - 10, ry = y - 8;
      const bool inside = rx >= 0 && ry >= 0 && rx < 20 && ry < 12;
      // Two frames of two steps make four steps, each one pixel deep from every side: a border of
      // 4 around an untouched middle of 12 x 4.
      const bool edge = inside && (rx < 4 || rx >= 16 || ry < 4 || ry >= 8);
      ASSERT_EQ(Copied(x, y), edge) << x << "," << y;
    }
  }
  video_.frames = 0;
  video_.pumpFailsAfter = 1 << 30;
  EXPECT_EQ(_ADV_EFFECT::CrossDraw(&to_, 10, 8, 20, 12, &from_, 10, 8, 0, 2), 1);
  // The second call starts again from the outermost strip: 6 steps at 2 a frame take 3 frames,
  // although the border was already copied.
  EXPECT_EQ(video_.frames, 3);
  for (int32_t y = 8; y < 20; ++y) {
    for (int32_t x = 10; x < 30; ++x) ASSERT_TRUE(Copied(x, y)) << x << "," << y;
  }
}

TEST_F(CrossDrawTest, EveryCallTakesItsOwnRectangleAndStepCount) {
  EXPECT_EQ(_ADV_EFFECT::CrossDraw(&to_, 0, 0, 4, 4, &from_, 0, 0, 0, 4), 1);
  EXPECT_TRUE(Copied(3, 3));
  EXPECT_FALSE(Copied(20, 20));
  video_.frames = 0;
  // Steps 3 divide neither side and round down to 0: one step a frame.
  EXPECT_EQ(_ADV_EFFECT::CrossDraw(&to_, 20, 20, 10, 8, &from_, 0, 0, 0, 3), 1);
  // The shorter side, 8, needs 4 steps, and at one step a frame that is 4 frames.
  EXPECT_EQ(video_.frames, 4);
  EXPECT_TRUE(Copied(20, 20));
  EXPECT_TRUE(Copied(29, 27));
  EXPECT_FALSE(Copied(30, 28));
}

TEST_F(CrossDrawTest, OddSidesThrowTheFrameworkException) {
  // One side is odd at a time, so each side's check is proved separately.
  for (const auto& [width, height] : {std::pair{21, 12}, std::pair{20, 11}}) {
    try {
      _ADV_EFFECT::CrossDraw(&to_, 0, 0, width, height, &from_, 0, 0, 0, 2);
      ADD_FAILURE() << width << "x" << height;
    } catch (ExceptionClass& exception) {
      const std::string text = exception.ComposeOutput();
      EXPECT_NE(text.find("SourceName : .\\source\\system\\Adv_Effect(204)"), std::string::npos) << text;
      EXPECT_NE(text.find("_ADV_EFFECT::CrossDraw -> "), std::string::npos) << text;
    }
  }
  // The sides are checked before the first strip is copied.
  EXPECT_EQ(video_.blits, 0);
}

}  // namespace
