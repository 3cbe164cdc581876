// The timed work scenes over the real Scene and the in-memory engine: the
// cashier scene played to its end, with the animations off, fast with Ctrl
// held and quit in the middle; the storeroom's boxes; the PC scene cut
// short.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/system/click_map_colours.h"
#include "game/work/work_scenes.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using frameworktest::MemoryPicture;

// Sheet pixels name their sheet (tag) and their own place, so that a figure's
// pixel tells which cell it shows.
constexpr uint32_t Coded(uint32_t tag, int32_t x, int32_t y) { return tag << 24 | uint32_t(y) << 12 | uint32_t(x); }
constexpr uint32_t kCashier = 1, kRegister = 2, kMood = 3, kPartner = 4, kGuests = 5, kPc = 6, kWorker = 7, kRow0 = 8;

MemoryPicture CodedPicture(uint32_t tag, int32_t width, int32_t height) {
  MemoryPicture picture{width, height, {}};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture.pixels.push_back(Coded(tag, x, y));
  return picture;
}

// The cell column a figure layer shows, -1 when its pixel is not of `tag`.
constexpr int32_t kProbe = 40;

class WorkScenesTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\nstop\n");
    int32_t id = 0;
    context_.StepToCommand(&id);
    // Pictures and sounds are found where they are decoded; the memory video
    // copies pixels, text goes nowhere.
    Framework().search = &video_;
    Framework().surfaceRenderer = &video_;
    video_.pictures["fr_rc001.MCG"] = CodedPicture(11, 656, 236);
    video_.pictures["ch_c_z.MCG"] = CodedPicture(kCashier, 9 * 143, 165);
    video_.pictures["ch_c_opt.MCG"] = CodedPicture(kRegister, 2 * 143, 165);
    video_.pictures["ch_e_opt.MCG"] = CodedPicture(kMood, 2 * 143, 3 * 165);
    video_.pictures["ch_rc_z.MCG"] = CodedPicture(kPc, 9 * 143, 165);
    video_.pictures["ch_c_ea.MCG"] = CodedPicture(kPartner, 11 * 143, 165);
    video_.pictures["ch_gst_2.MCG"] = CodedPicture(kGuests, 4 * 143, 3 * 165);
    video_.pictures["ch_wh_z.MCG"] = CodedPicture(kWorker, 23 * 143, 165);
    video_.pictures["ch_wh_op.MCG"] = CodedPicture(kGuests, 2 * 143, 165);
    video_.pictures["ch_c_ab.MCG"] = CodedPicture(kRow0, 15 * 143, 165);
    video_.pictures["ch_c_bp1.MCG"] = CodedPicture(9, 321, 84);
    video_.pictures["ch_rc_bp.MCG"] = CodedPicture(9, 96, 51);
    video_.pictures["ch_c_bg1.MCG"] = CodedPicture(10, 600, 226);
    MemoryPicture dialogMap{294, 24, std::vector<uint32_t>(294 * 24, 0xFF000000)};
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 138; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(1);
    video_.pictures["chk_clm.MCG"] = dialogMap;
    scene_ = std::make_unique<Scene>(context_);
    Records().config->animationOn = 1;
    Records().config->animationSpeed = 2;
    video_.pumpFailsAfter = 3000;
  }

  LayerInfo Layer(const char* name) {
    LayerInfo info{};
    if (video_.GetLayerInfoByName(name, &info) != 0) info.number = 0;
    return info;
  }
  int32_t CellOf(const char* layer, uint32_t tag, int32_t row = 0) {
    const LayerInfo info = Layer(layer);
    if (!info.number) return -2;
    const uint32_t pixel = video_.PixelAt(info.shown, kProbe, kProbe);
    const int32_t x = int32_t(pixel & 0xFFF) - kProbe;
    const int32_t y = int32_t(pixel >> 12 & 0xFFF) - kProbe;
    if (pixel >> 24 != tag || x % 143 != 0 || y != 165 * row) return -1;
    return x / 143;
  }
  bool VoiceChannelExists() {
    AudioStatus status{};
    return services_.GetStatusByName("MM_CHIPVOICE", &status) == 0;
  }
  int Searched(const char* file) const {
    return int(std::count(video_.searches.begin(), video_.searches.end(), std::string(file)));
  }
  // Every layer of the scene's own is gone and the panel hidden again.
  void ExpectCleanedUp() {
    EXPECT_FALSE(VoiceChannelExists());
    for (const char* name : {"CH_CASHBGPARTS", "CH_CASHSWEAT1", "CH_CASHSWEAT2", "CH_EMOTION", "CH_RECPCPARTS"}) {
      EXPECT_EQ(Layer(name).number, 0) << name;
    }
    for (const char* name : {"CH_CHIPBACK", "CH_BGFRAME", "CH_CHIPPARTS1", "CH_CHIPPARTS4", "CH_CHIPPARTS8"}) {
      EXPECT_TRUE(video_.HiddenItself(name)) << name;
    }
    for (const char* name : {"CH_CHIPPARTS2", "CH_CHIPPARTS3"}) EXPECT_EQ(Layer(name).parent, 0) << name;
    EXPECT_EQ(video_.LiveSurfaces(), surfacesBefore_);
  }

  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
  size_t surfacesBefore_ = 0;
};

// Partner index 3 (row 4, speaker E) at parameter 100 with the generator's
// 0: fair. The opening line is entry 0 of the cashier's first table, the
// closing one the fair line; the mood icon sits on the partner, who ends on
// cell 9 while the cashier stands on 7; the guests show the drawn kinds.
TEST_F(WorkScenesTest, CashierPlaysToItsEndAndLeavesNothing) {
  surfacesBefore_ = video_.LiveSurfaces();
  int outcomeFrame = -1;
  int registerFrames = 0;
  bool channelDuring = false;
  video_.onUpdate = [&] {
    channelDuring = channelDuring || VoiceChannelExists();
    if (Layer("CH_CHIPPARTS2").visible) ++registerFrames;
    if (outcomeFrame < 0 && Layer("CH_EMOTION").visible) {
      outcomeFrame = video_.frames;
      EXPECT_EQ(Layer("CH_EMOTION").parent, Layer("CH_CHIPPARTS4").number);
      EXPECT_EQ(CellOf("CH_EMOTION", kMood, 1), 0);
      EXPECT_EQ(CellOf("CH_CHIPPARTS4", kPartner), 9);
      EXPECT_EQ(CellOf("CH_CHIPPARTS1", kCashier), 7);
      EXPECT_EQ(Layer("CH_CHIPPARTS1").position[0], 364);
      EXPECT_EQ(Layer("CH_CHIPPARTS2").parent, Layer("CH_CHIPPARTS1").number);
      EXPECT_EQ(Layer("CH_CHIPPARTS7").visible, 1);  // a guest with the partner
      EXPECT_EQ(Layer("CH_CHIPPARTS5").visible, 0);  // the random bit was 0
      EXPECT_EQ(Layer("CH_CHIPPARTS8").visible, 0);  // no row-0 figure
      EXPECT_FALSE(video_.HiddenItself("CH_CHIPBACK"));
    }
  };
  EXPECT_EQ(PlayCashierChips(scene_->chipPanel, context_, *scene_, 0, 3, 0, 100), 1);
  EXPECT_TRUE(channelDuring);
  EXPECT_EQ(Searched("E_00030E.wav"), 1);
  EXPECT_EQ(Searched("E_00034E.wav"), 1);
  // 161 steps of 33 ms, two frames each.
  EXPECT_GE(outcomeFrame, 300);
  EXPECT_GT(registerFrames, 0);
  ExpectCleanedUp();
  EXPECT_STREQ(scene_->chipPanel.BackgroundName(), "ch_c_bg1");
}

// Without animations the end pose shows in the first frame, the fair line
// still plays (the opening line does not) and the mood icon blinks.
TEST_F(WorkScenesTest, AnimationOffShowsTheEndPoseAtOnce) {
  surfacesBefore_ = video_.LiveSurfaces();
  Records().config->animationOn = 0;
  bool checked = false;
  int frames = 0;
  video_.onUpdate = [&] {
    ++frames;
    if (checked) return;
    checked = true;
    EXPECT_EQ(CellOf("CH_CHIPPARTS4", kPartner), 9);
    EXPECT_EQ(CellOf("CH_CHIPPARTS1", kCashier), 7);
  };
  EXPECT_EQ(PlayCashierChips(scene_->chipPanel, context_, *scene_, 0, 3, 0, 100), 1);
  EXPECT_TRUE(checked);
  EXPECT_EQ(Searched("E_00030E.wav"), 0);
  EXPECT_EQ(Searched("E_00034E.wav"), 1);
  EXPECT_LT(frames, 20);
  ExpectCleanedUp();
}

// Ctrl held steps every 16 ms, a step each frame; letting go of Ctrl during a
// Ctrl skip ends the skip, and the rest goes at speed 2's 33 ms: 100 steps
// of one frame and 61 of two, where speed 2 alone takes 322 frames.
TEST_F(WorkScenesTest, CtrlStepsEveryFrameAndItsReleaseEndsTheSkip) {
  Records().message->skipState = 3;
  services_.held[kInputCtrl] = true;
  int outcomeFrame = -1;
  services_.onPoll = [&](int frame) {
    if (frame == 100) {
      services_.held[kInputCtrl] = false;
      services_.Release(kInputCtrl);
    }
  };
  video_.onUpdate = [&] {
    if (outcomeFrame < 0 && Layer("CH_EMOTION").visible) outcomeFrame = video_.frames;
  };
  EXPECT_EQ(PlayCashierChips(scene_->chipPanel, context_, *scene_, 1, 3, 0, 100), 1);
  EXPECT_GE(outcomeFrame, 215);
  EXPECT_LT(outcomeFrame, 240);
  EXPECT_EQ(Records().message->skipState, 0);
  EXPECT_STREQ(scene_->chipPanel.BackgroundName(), "ch_c_bg2");
}

// The close box in the middle of the work and Yes in the quit box: 0, the
// program leaves, and no voice channel or layer of the scene is left.
TEST_F(WorkScenesTest, AConfirmedQuitMidSceneReturnsZeroAndLeavesNoVoiceChannel) {
  surfacesBefore_ = video_.LiveSurfaces();
  services_.closeAtFrame = 60;
  services_.onPoll = [&](int frame) {
    if (frame == 90) {
      services_.x = 322;
      services_.y = 293;
      services_.Release(kInputLeftButton);
    }
  };
  bool channelDuring = false;
  video_.onUpdate = [&] { channelDuring = channelDuring || VoiceChannelExists(); };
  EXPECT_EQ(PlayCashierChips(scene_->chipPanel, context_, *scene_, 0, 3, 0, 100), 0);
  EXPECT_TRUE(channelDuring);
  EXPECT_EQ(Records().state->mainState, kMainStateLeave);
  EXPECT_EQ(Searched("E_00034E.wav"), 0);  // the outcome line never came
  EXPECT_LT(video_.frames, 300);
  ExpectCleanedUp();
}

// Alone in the storeroom nobody speaks: no voice channel; the worker carries
// the three boxes to the shelf and shows the outcome until 19 toggles of the
// icon.
TEST_F(WorkScenesTest, StoreroomAloneCarriesTheBoxesSilently) {
  Records().config->animationSpeed = 3;  // 33 ms
  bool channel = false;
  int outcomeFrame = -1, endFrame = -1;
  video_.onUpdate = [&] {
    channel = channel || VoiceChannelExists();
    if (outcomeFrame < 0 && Layer("CH_CHIPPARTS7").visible) {
      outcomeFrame = video_.frames;
      EXPECT_EQ(Layer("CH_CHIPPARTS7").parent, Layer("CH_CHIPPARTS3").number);
      EXPECT_EQ(CellOf("CH_CHIPPARTS3", kWorker), 22);  // store value 60 and the draw 0: bad
      const int32_t ends[3][2] = {{495, 194}, {390, 194}, {308, 194}};
      for (int32_t box = 0; box < 3; ++box) {
        const std::string name = "CH_CHIPPARTS" + std::to_string(4 + box);
        EXPECT_EQ(Layer(name.c_str()).position[0], ends[box][0]) << box;
        EXPECT_EQ(Layer(name.c_str()).position[1], ends[box][1]) << box;
      }
    }
    if (Layer("CH_CHIPPARTS7").visible) endFrame = video_.frames;
  };
  EXPECT_EQ(PlayStoreroomChips(60, scene_->chipPanel, context_, *scene_, 0), 1);
  EXPECT_FALSE(channel);
  EXPECT_GE(outcomeFrame, 69 * 2);
  // Nineteen toggles a step apart, two frames a step.
  EXPECT_GE(endFrame - outcomeFrame, 19 * 2 - 2);
}

// The waiter's row-0 figure walks in from the left, shown only over the
// backdrop, speaks for the absent partner (station 1, speaker A) and shows
// the outcome: at store value 130 the draw 0 is fair, never bad.
TEST_F(WorkScenesTest, WaiterRow0FigureWalksInOverTheBackdropAndShowsTheOutcome) {
  surfacesBefore_ = video_.LiveSurfaces();
  float leftmost = 1000;
  int hiddenFrames = 0, outcomeFrame = -1;
  video_.onUpdate = [&] {
    const LayerInfo row0 = Layer("CH_CHIPPARTS5");
    if (outcomeFrame >= 0) return;
    if (row0.visible) leftmost = std::min(leftmost, row0.position[0]);
    else ++hiddenFrames;
    if (Layer("CH_CHIPPARTS8").visible) {
      outcomeFrame = video_.frames;
      EXPECT_EQ(Layer("CH_CHIPPARTS8").parent, row0.number);
      EXPECT_EQ(CellOf("CH_CHIPPARTS8", kMood, 1), 0);
      EXPECT_EQ(CellOf("CH_CHIPPARTS5", kRow0), 13);
      EXPECT_EQ(row0.position[0], 120);
    }
  };
  EXPECT_EQ(PlayWaiterChips(scene_->chipPanel, context_, *scene_, 0, kNoPartner, 2, 130), 1);
  ASSERT_GT(outcomeFrame, 0);
  // From -84 the figure needs 17 walking steps of six frames to show a column.
  EXPECT_GE(hiddenFrames, 16 * 6);
  EXPECT_GE(leftmost, 100);
  EXPECT_LT(leftmost, 101);
  EXPECT_EQ(Searched("A_00001A.wav"), 1);
  EXPECT_EQ(Searched("A_00005A.wav"), 1);
  ExpectCleanedUp();
}

struct StationCase {
  const char* name;
  WorkSceneRequest request;
  const char* mood;      // the mood icon's layer
  const char* shower;    // the figure it sits on
  const char* lines[2];  // opening and fair line, null without a speaker
};

class WorkStationTest : public WorkScenesTest, public ::testing::WithParamInterface<StationCase> {};

// Every station at the fast rate: the mood icon sits on the figure that shows
// the fair outcome, the speaker's two lines play (or, without one, no voice
// channel is made and the icon toggles 19 times), and nothing stays behind.
TEST_P(WorkStationTest, PlaysToItsEndWithTheMoodOnTheShower) {
  const StationCase& c = GetParam();
  surfacesBefore_ = video_.LiveSurfaces();
  Records().config->animationSpeed = 3;
  bool channel = false;
  int moodFrames = 0;
  video_.onUpdate = [&] {
    channel = channel || VoiceChannelExists();
    const LayerInfo mood = Layer(c.mood);
    if (!mood.visible) return;
    if (moodFrames++ == 0) {
      EXPECT_EQ(mood.parent, Layer(c.shower).number) << c.name;
    }
  };
  EXPECT_EQ(PlayWorkScene(*scene_, context_, c.request), 1);
  EXPECT_GT(moodFrames, 0);
  EXPECT_EQ(channel, c.lines[0] != nullptr);
  if (c.lines[0]) {
    EXPECT_EQ(Searched(c.lines[0]), 1) << c.lines[0];
    EXPECT_EQ(Searched(c.lines[1]), 1) << c.lines[1];
  } else {
    EXPECT_GE(moodFrames, kSilentOutcomeToggles);
  }
  ExpectCleanedUp();
  EXPECT_EQ(Layer(c.mood).parent, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, WorkStationTest,
    ::testing::Values(
        StationCase{"waiter_partner", {WorkStation::kWaiter, 1, {13, 0, false}, 100}, "CH_CHIPPARTS8",
                    "CH_CHIPPARTS6", {"B_00005B.wav", "B_00009B.wav"}},
        StationCase{"cashier_alone", {WorkStation::kCashier, 0, {kNoPartner, 0, false}, 130}, "CH_EMOTION",
                    "CH_CHIPPARTS1", {nullptr, nullptr}},
        StationCase{"dish_partner", {WorkStation::kDish, 0, {7, 0, false}, 100}, "CH_EMOTION", "CH_CHIPPARTS5",
                    {"H_00067H.wav", "H_00071H.wav"}},
        StationCase{"dish_alone", {WorkStation::kDish, 0, {kNoPartner, 0, false}, 130}, "CH_EMOTION",
                    "CH_CHIPPARTS1", {nullptr, nullptr}},
        StationCase{"storeroom_partner", {WorkStation::kStoreroom, 0, {kNoPartner, 0, true}, 130}, "CH_CHIPPARTS7",
                    "CH_CHIPPARTS1", {"P_00269P.wav", "P_00273P.wav"}},
        StationCase{"cleaning_row0", {WorkStation::kCleaning, 1, {kNoPartner, 1, false}, 130}, "CH_CHIPPARTS8",
                    "CH_CHIPPARTS6", {"A_00018A.wav", "A_00022A.wav"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The PC scene: a right click once it runs ends it with 1.
TEST_F(WorkScenesTest, PcEndsOnARightClick) {
  surfacesBefore_ = video_.LiveSurfaces();
  services_.onPoll = [&](int frame) {
    if (frame == 10) services_.Release(kInputRightButton);
  };
  EXPECT_EQ(PlayPcChips(scene_->chipPanel, context_, *scene_, 1, 0), 1);
  EXPECT_LT(video_.frames, 15);
  EXPECT_FALSE(VoiceChannelExists());
  EXPECT_STREQ(scene_->chipPanel.BackgroundName(), "ch_rcbg2");
  ExpectCleanedUp();
}

}  // namespace
