// The shift screen over the in-memory engine, opened by game command 5:
// the selection's moves, the refusal's highlight and the scenario's hint
// (and a refusal without one), and a confirmed plan in the registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "game/scenario/game_commands.h"
#include "game/system/click_map_colours.h"
#include "game/work/shift_screen.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"
#include "video/blit/blit_routines.h"

namespace {

using frameworktest::MemoryPicture;
using screentest::Coded;
using screentest::CodedPicture;
using screentest::CopyingRenderer;

constexpr uint32_t kBase1 = 1, kJobs = 3;
constexpr uint32_t kStrip = 0xFF2040A0, kColumn = 0xFF60A020;

MemoryPicture Plain(int32_t width, int32_t height, uint32_t colour) {
  return {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour)};
}

void FillRegion(MemoryPicture& map, int32_t region, int32_t x, int32_t y, int32_t w, int32_t h) {
  for (int32_t row = y; row < y + h; ++row)
    for (int32_t col = x; col < x + w; ++col) map.pixels[size_t(row) * 800 + col] = 0xFF000000 | ClickRegionColour(region);
}

struct Point {
  int32_t x, y;
};
// Screen points of the click map's regions.
Point CellPoint(int32_t region) { return {124 + 68 * ((region - 1) % 7) + 30, 239 + 31 * ((region - 1) / 7) + 15}; }
Point JobPoint(int32_t code) { return {656, 258 + 28 * (code - 1)}; }
constexpr Point kOkPoint{650, 416};
constexpr Point kYesPoint{322, 293};

// What the player does: a click at a point, after a pause of some frames.
struct Action {
  Point at;
  int wait = 3;
};

class ShiftScreenTest : public scenariotest::ScenarioTest {
 protected:
  void Load(const std::string& afterOpening) {
    LoadMain(context_, "statement declare 5000 1024\ncommand 5 2\n" + afterOpening + "stop\n");
    int32_t id = 0;
    ASSERT_EQ(context_.StepToCommand(&id), 1);
    scene_ = std::make_unique<Scene>(context_);
    Framework().search = &video_;
    Framework().surfaceRenderer = &renderer_;
    video_.pictures["fr_bs001.MCG"] = CodedPicture(kBase1, 660, 226);
    video_.pictures["fr_bs002.MCG"] = CodedPicture(2, 544, 100);
    video_.pictures["fr_bs006.MCG"] = CodedPicture(kJobs, 160, 160);
    video_.pictures["fr_bs012.MCG"] = CodedPicture(4, 216, 44);
    video_.pictures["fr_bs003.MCG"] = CodedPicture(5, 120, 48);
    video_.pictures["fr_bs005.MCG"] = CodedPicture(6, 54, 330);
    video_.pictures["fr_da002.MCG"] = CodedPicture(7, 64, 1200);
    video_.pictures["fr_bs015.MCG"] = CodedPicture(8, 120, 120);
    video_.pictures["fr_bs014.MCG"] = CodedPicture(9, 246, 96);
    video_.pictures["fr_bs018.MCG"] = CodedPicture(10, 128, 33);
    video_.pictures["fr_bs020.MCG"] = Plain(64, 219, kColumn);
    video_.pictures["fr_bs021.MCG"] = Plain(544, 33, kStrip);
    MemoryPicture map = Plain(800, 600, 0xFF000000);
    for (int32_t r = 1; r <= 42; ++r) FillRegion(map, r, 124 + 68 * ((r - 1) % 7), 239 + 31 * ((r - 1) / 7), 64, 31);
    for (int32_t j = 0; j < 4; ++j) FillRegion(map, 43 + j, 636, 248 + 28 * j, 40, 20);
    FillRegion(map, 47, 629, 380, 54, 22);
    FillRegion(map, 48, 629, 406, 54, 22);
    video_.pictures["shft_clm.MCG"] = map;
    video_.pictures["SYS_SE20.wav"] = {1, 1, {0}};
    MemoryPicture dialogMap = Plain(294, 24, 0xFF000000);
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 138; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(1);
    video_.pictures["chk_clm.MCG"] = dialogMap;
    Records().buttons->windowAllowed = 1;
    Records().buttons->windowShown = 1;
  }

  void SetWeek(int32_t week, std::vector<uint32_t> hired) {
    ASSERT_EQ(context_.SetInt(kScriptRegister, 253, week), 1);
    ASSERT_EQ(context_.SetInt(kScriptRegister, 254, 6), 1);
    for (uint32_t flag : hired) ASSERT_EQ(context_.SetInt(kScriptFlag, flag, 1), 1);
  }

  // Plays the actions from frame 30 (after the opening), one a poll.
  void Play(std::vector<Action> actions) {
    actions_.assign(actions.begin(), actions.end());
    next_ = 30;
    services_.onPoll = [this](int frame) {
      if (actions_.empty() || frame < next_) return;
      const Action a = actions_.front();
      actions_.pop_front();
      services_.x = a.at.x;
      services_.y = a.at.y;
      services_.Release(kInputLeftButton);
      next_ = frame + (actions_.empty() ? 0 : actions_.front().wait);
    };
  }

  LayerInfo Layer(const char* name) {
    LayerInfo info{};
    if (video_.GetLayerInfoByName(name, &info) != 0) info.number = 0;
    return info;
  }
  uint32_t GridPixel(int32_t x, int32_t y) {
    const LayerInfo info = Layer("FRM_SHIFTBASE1");
    return info.number ? video_.PixelAt(info.shown, x, y) : 0xDEADu;
  }
  // The job sheet's cell drawn at a grid cell.
  uint32_t CellPixel(int32_t block, int32_t day) { return GridPixel(80 + 68 * day, 38 + 31 * block); }
  int32_t Register(uint32_t index) {
    int32_t value = -1;
    context_.GetInt(kScriptRegister, index, &value);
    return value;
  }
  bool ShownText(const std::string& text) const {
    return std::find(services_.texts.begin(), services_.texts.end(), text) != services_.texts.end();
  }

  CopyingRenderer renderer_{video_, services_};
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
  std::deque<Action> actions_;
  int next_ = 0;
};

// Week 827: the selection opens on row 2's first cell; a job set in the
// second support row's day 2 (region 38) is drawn there and the selection
// wraps back to region 8; greyed row 1 cannot be selected.
TEST_F(ShiftScreenTest, Week827SelectionWrapsToRegion8) {
  Load("");
  SetWeek(827, {2607, 2608});
  std::vector<std::pair<int32_t, int32_t>> cursorAt;  // the selection cursor's places, in turn
  uint32_t set = 0, greyed = 0, exempt = 0;
  uint32_t panelColour = 0;
  video_.onUpdate = [&] {
    if (Layer("FRM_SHIFTBASE1").number) {
      set = CellPixel(5, 2);
      greyed = CellPixel(0, 1);
      exempt = CellPixel(4, 4);
      panelColour = video_.colours[uint32_t(Layer("FRM_PARAMBASE1").number)];
    }
    const LayerInfo cursor = Layer("FRM_SETCURSOR");
    if (!cursor.number || !cursor.visible) return;
    const std::pair<int32_t, int32_t> at{int32_t(cursor.position[0]), int32_t(cursor.position[1])};
    if (cursorAt.empty() || cursorAt.back() != at) cursorAt.push_back(at);
  };
  Play({{CellPoint(2)}, {CellPoint(38)}, {JobPoint(3)}});
  video_.pumpFailsAfter = 60;
  EXPECT_EQ(RunGameCommand(5, context_, *scene_), 0);
  EXPECT_EQ(cursorAt, (std::vector<std::pair<int32_t, int32_t>>{{124, 270}, {260, 394}, {124, 270}}));
  EXPECT_EQ(set, Coded(kJobs, 0, 40));
  // Row 1 greyed, the exempt days of the support rows unassigned.
  EXPECT_EQ(greyed, Coded(kJobs, 120, 120));
  EXPECT_EQ(exempt, Coded(kJobs, 0, 120));
  EXPECT_EQ(panelColour, 0xC0C0C0u);
  EXPECT_EQ(Register(171), 0);  // nothing validated
}

// Week 820 with flag 1330: row 3's days 0 and 1 open locked and cannot be
// selected; the auto button fills both support rows on every day and keeps
// the lock.
TEST_F(ShiftScreenTest, AutoFillKeepsTheLock) {
  Load("");
  SetWeek(820, {2607, 2608});
  ASSERT_EQ(context_.SetInt(kScriptFlag, 1330, 1), 1);
  std::vector<uint32_t> before, after;  // cells (2, 0), (2, 1), then the support rows
  std::pair<int32_t, int32_t> cursor{};
  auto cells = [&] {
    std::vector<uint32_t> seen = {CellPixel(2, 0), CellPixel(2, 1)};
    for (int32_t b = 4; b <= 5; ++b)
      for (int32_t d = 0; d < 7; ++d) seen.push_back(CellPixel(b, d));
    return seen;
  };
  video_.onUpdate = [&] {
    if (!Layer("FRM_SHIFTBASE1").number) return;
    if (video_.frames == 29) before = cells();
    after = cells();
    const LayerInfo set = Layer("FRM_SETCURSOR");
    cursor = {int32_t(set.position[0]), int32_t(set.position[1])};
  };
  Play({{CellPoint(15)}, {{656, 391}}});
  video_.pumpFailsAfter = 50;
  EXPECT_EQ(RunGameCommand(5, context_, *scene_), 0);
  ASSERT_EQ(before.size(), 16u);
  ASSERT_EQ(after.size(), 16u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(before[i], Coded(kJobs, 120, 60)) << i;
    EXPECT_EQ(after[i], Coded(kJobs, 120, 60)) << i;
  }
  for (size_t i = 2; i < 16; ++i) {
    EXPECT_EQ(before[i], Coded(kJobs, 0, 120)) << i;
    const uint32_t sheetY = (after[i] >> 12) & 0xFFF;
    EXPECT_EQ(after[i] >> 24, kJobs) << i;
    EXPECT_LE(sheetY, 60u) << i;  // a job or a day off
  }
  EXPECT_EQ(cursor, (std::pair<int32_t, int32_t>{124, 239}));  // region 15 is locked
}

// The close request asks to quit; Yes ends the screen with 0 and nothing
// stored.
TEST_F(ShiftScreenTest, ConfirmedQuitEndsWithoutAPlan) {
  Load("");
  SetWeek(723, {2601, 2602});
  services_.closeAtFrame = 40;
  services_.onPoll = [this](int frame) {
    if (frame != 70) return;
    services_.x = kYesPoint.x;
    services_.y = kYesPoint.y;
    services_.Release(kInputLeftButton);
  };
  video_.pumpFailsAfter = 300;
  EXPECT_EQ(RunGameCommand(5, context_, *scene_), 0);
  EXPECT_LT(video_.frames, 300);
  EXPECT_EQ(Records().state->mainState, kMainStateLeave);
  EXPECT_EQ(Register(171), 0);
  EXPECT_EQ(Register(399 + 7 * 1), 0);
}

struct RefusalCase {
  const char* name;
  std::string hints;  // what the scenario keeps after the command that opened the screen
  bool hint;
};

class ShiftRefusalTest : public ShiftScreenTest, public ::testing::WithParamInterface<RefusalCase> {};

// OK with the support rows empty refuses with check 1: the strips over both
// support rows (y 155 and 186) and the next command 5's strings in the
// message window. The next click restores the grid without acting, and the
// grid takes jobs again. With no command 5 left the refusal shows no hint
// and the grid is editable at once.
TEST_P(ShiftRefusalTest, RefusalShowsStripsAndTheNextHint) {
  const RefusalCase& c = GetParam();
  Load(c.hints);
  SetWeek(723, {2601, 2602});
  bool stripSeen = false, windowWhileHint = false, base2Hidden = false;
  // The last frame's grid: the strips' places, two cells and the cursor.
  uint32_t strip1 = 0, strip2 = 0, set = 0, row1 = 0;
  bool cursorShown = false;
  const uint32_t struck1 = BlendPixel32(Coded(kBase1, 10, 160), kStrip);
  const uint32_t struck2 = BlendPixel32(Coded(kBase1, 10, 190), kStrip);
  video_.onUpdate = [&] {
    if (!Layer("FRM_SHIFTBASE1").number) return;
    strip1 = GridPixel(10, 160);
    strip2 = GridPixel(10, 190);
    set = CellPixel(4, 1);
    row1 = CellPixel(0, 0);
    cursorShown = Layer("FRM_SETCURSOR").visible;
    if (strip1 == struck1 && strip2 == struck2) {
      stripSeen = true;
      windowWhileHint = Records().buttons->windowShown == 1;
      base2Hidden = !Layer("FRM_SHIFTBASE2").visible;
      EXPECT_FALSE(Layer("FRM_SETCURSOR").visible);
      EXPECT_EQ(GridPixel(70, 100), Coded(kBase1, 70, 100));  // row 3 is not marked
    }
  };
  std::vector<Action> actions = {{kOkPoint}};
  if (c.hint) actions.push_back({JobPoint(2), 10});  // only ends the hint
  actions.push_back({CellPoint(30), 10});
  actions.push_back({JobPoint(2)});
  Play(actions);
  video_.pumpFailsAfter = 120;
  EXPECT_EQ(RunGameCommand(5, context_, *scene_), 0);
  EXPECT_EQ(Register(171), 1);
  EXPECT_EQ(stripSeen, c.hint);
  if (c.hint) {
    EXPECT_TRUE(windowWhileHint);
    EXPECT_TRUE(base2Hidden);
    EXPECT_TRUE(ShownText("hint one"));
    const char* voice = nullptr;
    context_.GetString(kScriptString, 15, &voice);
    EXPECT_STREQ(voice, "");
  }
  EXPECT_FALSE(ShownText("hint two"));
  // Restored: no strip, the selection cursor back, and only the last job set.
  EXPECT_EQ(strip1, Coded(kBase1, 10, 160));
  EXPECT_EQ(strip2, Coded(kBase1, 10, 190));
  EXPECT_TRUE(cursorShown);
  EXPECT_EQ(set, Coded(kJobs, 0, 20));
  EXPECT_EQ(row1, Coded(kJobs, 0, 0));  // row 1 keeps its plan (pattern A)
  EXPECT_EQ(Records().buttons->windowShown, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Hints, ShiftRefusalTest,
    ::testing::Values(RefusalCase{"next_command_5",
                                  "expr s0 \"Kei\" =\nexpr s1 \"hint one\" =\nexpr s15 \"ZZVOICEA\" =\n"
                                  "command 5 0\nexpr s1 \"hint two\" =\ncommand 5 0\n",
                                  true},
                      RefusalCase{"other_commands_only", "command 2\ncommand 31\n", false},
                      RefusalCase{"none", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A valid week 723 plan: the first support staff off on day 0, the second
// never. After Yes the plan is in 399-503, register 171 is 5, the second
// staff's value is 50 lower and the regular staff (each with a day off)
// keep theirs; the screen closes with 1 and gives the window back.
TEST_F(ShiftScreenTest, ConfirmedPlanIsStored) {
  Load("");
  SetWeek(723, {2601, 2603});  // ids 6 and 8
  ASSERT_EQ(context_.SetInt(kScriptRegister, 101 + 5, 70), 1);
  ASSERT_EQ(context_.SetInt(kScriptRegister, 101 + 7, 80), 1);
  ASSERT_EQ(context_.SetInt(kScriptRegister, 102, 60), 1);
  std::vector<Action> actions = {{CellPoint(29)}, {JobPoint(4)}};
  for (int i = 0; i < 13; ++i) actions.push_back({JobPoint(1)});
  actions.push_back({kOkPoint});
  actions.push_back({kYesPoint, 40});
  Play(actions);
  video_.pumpFailsAfter = 400;
  EXPECT_EQ(RunGameCommand(5, context_, *scene_), 1);
  EXPECT_LT(video_.frames, 400);
  EXPECT_EQ(Register(171), 5);
  const std::vector<std::vector<int32_t>> plan = {
      {0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 1, 2, 2}, {3, 4, 1, 2, 3, 1, 1}, {1, 3, 2, 1, 2, 3, 4},
      {2, 1, 1, 3, 1, 4, 3}, {4, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}};
  for (int32_t i = 0; i < int32_t(plan.size()); ++i)
    for (int32_t d = 0; d < 7; ++d) EXPECT_EQ(Register(399 + 7 * i + d), plan[size_t(i)][size_t(d)]) << i << "/" << d;
  EXPECT_EQ(Register(101 + 5), 70);
  EXPECT_EQ(Register(101 + 7), 30);
  EXPECT_EQ(Register(102), 60);
  EXPECT_EQ(Records().buttons->windowShown, 1);
  EXPECT_EQ(Records().buttons->buttonState[0], 0);
  EXPECT_EQ(Records().buttons->buttonState[1], 1);
  for (const char* name : {"FRM_SHIFTBASE1", "FRM_PARAMBASE6", "FRM_SETCURSOR", "EF_SCREENBASE5"})
    EXPECT_EQ(Layer(name).number, 0) << name;
}

}  // namespace
