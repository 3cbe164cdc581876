// The shift results screen over the in-memory engine: the panels' faces and
// bars, the bars growing a segment every four 100-ms ticks, the hearts, and
// the ways it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/scenario/game_commands.h"
#include "game/system/click_map_colours.h"
#include "game/work/shift_result_screen.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"

namespace {

using frameworktest::MemoryPicture;
using screentest::Coded;
using screentest::CodedPicture;
using screentest::CopyingRenderer;

constexpr uint32_t kPlate = 1, kFaces = 2, kBars = 3, kArrows = 4, kHearts = 5, kButton = 6;

// Registers and flags of a week: start and now of each staff id.
struct Staff {
  int32_t id;
  int32_t start[3], now[3];
};

class ShiftResultTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\nstop\n");
    int32_t id = 0;
    context_.StepToCommand(&id);
    scene_ = std::make_unique<Scene>(context_);
    // The screen's pictures and sounds are found where they are decoded.
    Framework().search = &video_;
    Framework().surfaceRenderer = &renderer_;
    video_.pictures["fr_re001.MCG"] = CodedPicture(7, 212, 40);
    video_.pictures["fr_re002.MCG"] = CodedPicture(8, 128, 52);
    video_.pictures["fr_re003.MCG"] = CodedPicture(kButton, 360, 24);
    video_.pictures["fr_bs014.MCG"] = CodedPicture(kPlate, 246, 96);
    video_.pictures["fr_da002.MCG"] = CodedPicture(kFaces, 64, 1200);
    video_.pictures["fr_bs015.MCG"] = CodedPicture(kBars, 120, 120);
    video_.pictures["fr_ad020.MCG"] = CodedPicture(kArrows, 140, 28);
    video_.pictures["fr_sp016.MCG"] = CodedPicture(kHearts, 256, 64);
    video_.pictures["resl_clm.MCG"] = {90, 24, std::vector<uint32_t>(90 * 24, 0xFF000000 | ClickRegionColour(1))};
    for (const char* sound : {"SYS_SE19.wav", "SYS_SE13.wav"}) video_.pictures[sound] = {1, 1, {0}};
    MemoryPicture dialogMap{294, 24, std::vector<uint32_t>(294 * 24, 0xFF000000)};
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 138; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(1);
    video_.pictures["chk_clm.MCG"] = dialogMap;
    Records().buttons->windowAllowed = 1;
    Records().buttons->windowShown = 1;
  }

  void SetWeek(int32_t date, std::vector<uint32_t> hired, const std::vector<Staff>& staff) {
    ASSERT_EQ(context_.SetInt(kScriptRegister, 253, date), 1);
    for (uint32_t flag : hired) ASSERT_EQ(context_.SetInt(kScriptFlag, flag, 1), 1);
    for (const Staff& s : staff) {
      for (int32_t k = 0; k < 3; ++k) {
        ASSERT_EQ(context_.SetInt(kScriptRegister, 600 + s.id + 15 * k, s.start[k]), 1);
        ASSERT_EQ(context_.SetInt(kScriptRegister, 115 + s.id + 15 * k, s.now[k]), 1);
      }
    }
  }

  LayerInfo Layer(const char* name) {
    LayerInfo info{};
    info.number = -1;
    if (video_.GetLayerInfoByName(name, &info) != 0) info.number = 0;
    return info;
  }
  uint32_t PixelOf(const char* layer, int32_t x, int32_t y) {
    const LayerInfo info = Layer(layer);
    return info.number ? video_.PixelAt(info.shown, x, y) : 0xDEADu;
  }
  int Plays(const char* sound) const {
    return int(std::count(video_.searches.begin(), video_.searches.end(), std::string(sound)));
  }

  CopyingRenderer renderer_{video_, services_};
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
};

// Pixels of a bar cell 12 wide at column c of parameter k: the start bar
// from the bar sheet, a grown segment from the arrow sheet's cell.
enum class Cell { Plate, Bar, Segment };
Cell CellKind(uint32_t pixel) {
  switch (pixel >> 24) {
    case kBars: return Cell::Bar;
    case kArrows: return Cell::Segment;
    default: return Cell::Plate;
  }
}

// 45 -> 72 shows the bar for 40 and grows three segments 24 frames (four
// 100-ms ticks) apart; 49 -> 51 grows one. Staff gaining 38 or -5 get a
// heart 150 ms after the growth ends, the one gaining 37 none; the empty
// panels before date 725 draw nothing. OK over the click map closes.
TEST_F(ShiftResultTest, BarsGrowHeartsShowAndOkCloses) {
  SetWeek(724, {}, {{2, {45, 49, 0}, {72, 51, 0}},
                    {3, {10, 20, 30}, {30, 30, 38}},
                    {4, {10, 20, 30}, {30, 30, 37}},
                    {5, {50, 50, 50}, {45, 50, 50}}});
  const size_t surfacesBefore = video_.LiveSurfaces();
  std::vector<int32_t> arrowFrames;  // the arrow frames shown before the first segment
  std::vector<int> segmentFrames;  // frames at which a new segment of id 2's parameter 0 showed
  int heartsFrame = -1, okFrame = -1, pressedFrame = -1, endFrame = -1;
  bool checkedStart = false;
  uint32_t okFace = 0;
  video_.onUpdate = [&] {
    const int frame = video_.frames;
    if (!checkedStart && Layer("FRM_RESULTBASE1").number) {
      checkedStart = true;
      EXPECT_EQ(PixelOf("FRM_RESULTBASE1", 0, 0), Coded(kPlate, 0, 0));
      EXPECT_EQ(PixelOf("FRM_RESULTBASE2", 245, 95), Coded(kPlate, 245, 95));
      EXPECT_EQ(PixelOf("FRM_RESULTBASE1", 8, 8), Coded(kFaces, 0, 80));   // id 2
      EXPECT_EQ(PixelOf("FRM_RESULTBASE4", 71, 87), Coded(kFaces, 63, 5 * 80 - 1));  // id 5
      EXPECT_EQ(PixelOf("FRM_RESULTBASE1", 118, 20), Coded(kBars, 0, 36));  // 45: the bar for 40
      EXPECT_EQ(PixelOf("FRM_RESULTBASE1", 118, 48), Coded(kBars, 0, 36));  // 49
      EXPECT_EQ(PixelOf("FRM_RESULTBASE1", 118, 76), Coded(kPlate, 118, 76));  // 0: no bar
      // Before 725 the part-time panels stay empty: no plate, no face.
      EXPECT_EQ(PixelOf("FRM_RESULTBASE5", 0, 0) >> 24, 0u);
      EXPECT_EQ(PixelOf("FRM_RESULTBASE6", 8, 8) >> 24, 0u);
      EXPECT_EQ(PixelOf("FRM_RESANIME01", 166, 20) >> 24, 0u);
      EXPECT_EQ(Records().buttons->windowShown, 0);
    }
    const size_t grown = segmentFrames.size();
    // The arrow over the next segment: its frame is the sheet column / 18.
    const uint32_t arrow = PixelOf("FRM_RESANIME01", 163 + 12 * int32_t(grown), 18);
    if (grown == 0 && arrow >> 24 == kArrows) {
      const int32_t arrowFrame = int32_t(arrow & 0xFFF) / 18;
      if (arrowFrames.empty() || arrowFrames.back() != arrowFrame) arrowFrames.push_back(arrowFrame);
    }
    if (grown < 4 && CellKind(PixelOf("FRM_RESULTBASE1", 166 + 12 * int32_t(grown), 20)) == Cell::Segment) {
      segmentFrames.push_back(frame);
    }
    if (heartsFrame < 0 && Layer("FRM_SHIFTHEART2").visible) {
      heartsFrame = frame;
      EXPECT_EQ(Layer("FRM_SHIFTHEART1").visible, 0);
      EXPECT_EQ(Layer("FRM_SHIFTHEART3").visible, 0);
      EXPECT_EQ(Layer("FRM_SHIFTHEART4").visible, 1);  // -5 compared unsigned
      EXPECT_EQ(Layer("FRM_SHIFTHEART5").visible, 0);
      EXPECT_EQ(Layer("FRM_SHIFTHEART6").visible, 0);
      EXPECT_EQ(Layer("FRM_SHIFTHEART2").parent, Layer("FRM_RESULTBASE2").number);
      EXPECT_EQ(PixelOf("FRM_SHIFTHEART2", 5, 6), Coded(kHearts, 5, 6));  // the timer's random 0
      EXPECT_EQ(Plays("SYS_SE13.wav"), 1);
    }
    if (heartsFrame > 0 && frame == heartsFrame + 9) {
      EXPECT_EQ(PixelOf("FRM_SHIFTHEART2", 5, 6), Coded(kHearts, 64 + 5, 6));  // one frame on
    }
    if (pressedFrame < 0 && okFrame > 0) okFace = PixelOf("FRM_RESULTOK", 19, 14);
    if (okFrame > 0 && pressedFrame < 0 && okFace == Coded(kButton, 270, 0)) pressedFrame = frame;
    if (endFrame < 0 && Records().buttons->windowShown == 1 && pressedFrame > 0) endFrame = frame;
  };
  services_.onPoll = [&](int frame) {
    if (heartsFrame > 0 && okFrame < 0 && frame >= heartsFrame + 12) {
      services_.x = 360;
      services_.y = 470;
      okFrame = frame;
    } else if (okFrame > 0 && frame == okFrame + 2) {
      EXPECT_EQ(PixelOf("FRM_RESULTOK", 19, 14), Coded(kButton, 90, 0));  // hover
      services_.Release(kInputLeftButton);
    }
  };
  video_.pumpFailsAfter = 400;
  EXPECT_EQ(RunGameCommand(25, context_, *scene_), 1);

  // The fourth arrow frame gives way to the segment in the same tick.
  EXPECT_EQ(arrowFrames, (std::vector<int32_t>{0, 1, 2}));
  ASSERT_EQ(segmentFrames.size(), 3u);
  EXPECT_EQ(segmentFrames[1] - segmentFrames[0], 24);
  EXPECT_EQ(segmentFrames[2] - segmentFrames[1], 24);
  // The growth ends at the tick after the last segment, the hearts come at
  // the next 150-ms tick.
  EXPECT_EQ(heartsFrame - segmentFrames[2], 6 + 9);
  EXPECT_EQ(Plays("SYS_SE19.wav"), 3);
  ASSERT_GT(pressedFrame, 0);
  EXPECT_EQ(endFrame - pressedFrame, 14);
  EXPECT_EQ(Records().buttons->windowShown, 1);
  EXPECT_FALSE(video_.HiddenItself("FRM_MESBASE"));
  for (const char* name : {"FRM_RESULTCOLOR", "FRM_RESULTNAME", "FRM_RESULTBASE1", "FRM_RESANIME06", "FRM_RESULTOK",
                           "FRM_SHIFTHEART2"}) {
    EXPECT_EQ(Layer(name).number, 0) << name;
  }
  EXPECT_EQ(video_.LiveSurfaces(), surfacesBefore);
  // The screen only reads.
  int32_t start = 0;
  context_.GetInt(kScriptRegister, 602, &start);
  EXPECT_EQ(start, 45);
}

struct EndingCase {
  const char* name;
  int32_t x, y;        // the mouse from the first frame after the opening
  int code;            // released at that poll, -1 none
  bool close;          // the close request at that poll
  int result;
  int32_t mainState;
  bool windowBack;
};

class ShiftResultEndingTest : public ShiftResultTest, public ::testing::WithParamInterface<EndingCase> {};

// A week without change: no growth sound. Only a click or Enter on OK closes
// the screen; a right click, a click beside it or a key leaves it open until
// the frame pump fails, and a confirmed quit ends it at once.
TEST_P(ShiftResultEndingTest, EndsOnlyByOkQuitOrFailure) {
  const EndingCase& c = GetParam();
  SetWeek(830, {2601, 2602}, {});
  constexpr int kActAt = 40;
  services_.onPoll = [&](int frame) {
    if (frame < kActAt) return;
    services_.x = c.x;
    services_.y = c.y;
    if (frame == kActAt) {
      if (c.code >= 0) services_.Release(c.code);
    }
    if (c.close && frame == kActAt + 30) {
      // In the quit box: Yes.
      services_.x = 322;
      services_.y = 293;
      services_.Release(kInputLeftButton);
    }
  };
  if (c.close) services_.closeAtFrame = kActAt;
  video_.pumpFailsAfter = 150;
  EXPECT_EQ(RunGameCommand(25, context_, *scene_), c.result);
  EXPECT_EQ(Records().state->mainState, c.mainState);
  EXPECT_EQ(Records().buttons->windowShown, c.windowBack ? 1 : 0);
  EXPECT_EQ(Plays("SYS_SE19.wav"), 0);
  EXPECT_EQ(Plays("SYS_SE13.wav"), 0);  // no one gained: no heart
  // OK and a confirmed quit end the screen before the pump fails.
  if (c.result == 1 || c.close) {
    EXPECT_LT(video_.frames, 150);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ShiftResultEndingTest,
    ::testing::Values(EndingCase{"left_on_ok", 360, 470, kInputLeftButton, false, 1, kMainStateScenario, true},
                      EndingCase{"enter_on_ok", 444, 489, kInputEnter, false, 1, kMainStateScenario, true},
                      EndingCase{"left_beside_ok", 354, 470, kInputLeftButton, false, 0, kMainStateScenario, false},
                      EndingCase{"right_on_ok", 360, 470, kInputRightButton, false, 0, kMainStateScenario, false},
                      EndingCase{"esc_on_ok", 360, 470, kInputEsc, false, 0, kMainStateScenario, false},
                      EndingCase{"quit_confirmed", 0, 0, -1, true, 0, kMainStateLeave, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
