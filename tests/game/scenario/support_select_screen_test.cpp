// The support-job selection over the in-memory engine, opened by game
// command 5: the stored codes of the morning's and afternoon's choices,
// the hearts of the staff working with the player, and the locked cleaning
// of date 801.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/scenario/game_commands.h"
#include "game/system/click_map_colours.h"
#include "game/work/staff_names.h"
#include "game/work/support_select_screen.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"

namespace {

using frameworktest::MemoryPicture;
using screentest::CodedPicture;
using screentest::CopyingRenderer;

constexpr int32_t kOk = 11;

MemoryPicture Plain(int32_t width, int32_t height, uint32_t colour) {
  return {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour)};
}

struct Point {
  int32_t x, y;
};
// Screen points of the click map's regions (the map sits at (106, 420)).
Point RegionPoint(int32_t region) {
  if (region == kOk) return {693, 433};
  const int32_t s = (region - 1) % 5;
  return {106 + 136 + 68 * s + 20, region <= 5 ? 436 : 468};
}
constexpr Point kYes{322, 293};

struct SupportCase {
  const char* name;
  int32_t date;
  std::vector<int32_t> regions;  // clicked in turn, then OK and Yes
  int result;
  int32_t morning, afternoon, whole;
  bool heart1;  // row 1 (the whole day at job 2) works with the player at the end
};

class SupportSelectTest : public scenariotest::ScenarioTest, public ::testing::WithParamInterface<SupportCase> {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\ncommand 5 1\nstop\n");
    int32_t id = 0;
    ASSERT_EQ(context_.StepToCommand(&id), 1);
    scene_ = std::make_unique<Scene>(context_);
    Framework().search = &video_;
    Framework().surfaceRenderer = &renderer_;
    video_.pictures["fr_sp014.MCG"] = CodedPicture(1, 220, 168);
    video_.pictures["fr_sp016.MCG"] = CodedPicture(2, 256, 64);
    video_.pictures["fr_sp001.MCG"] = CodedPicture(3, 544, 32);
    video_.pictures["fr_sp002.MCG"] = CodedPicture(4, 544, 32);
    video_.pictures["fr_bs006.MCG"] = CodedPicture(5, 160, 160);
    MemoryPicture map = Plain(620, 66, 0xFF000000);
    auto fill = [&](int32_t region, int32_t x, int32_t y, int32_t w, int32_t h) {
      for (int32_t row = y; row < y + h; ++row)
        for (int32_t col = x; col < x + w; ++col) map.pixels[size_t(row) * 620 + col] = 0xFF000000 | ClickRegionColour(region);
    };
    for (int32_t s = 0; s < 5; ++s) {
      fill(1 + s, 136 + 68 * s, 0, 40, 32);
      fill(6 + s, 136 + 68 * s, 32, 40, 32);
    }
    fill(kOk, 560, 2, 54, 22);
    video_.pictures["sppt_clm.MCG"] = map;
    video_.pictures["SYS_SE20.wav"] = {1, 1, {0}};
    MemoryPicture dialogMap = Plain(294, 24, 0xFF000000);
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 138; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(1);
    video_.pictures["chk_clm.MCG"] = dialogMap;
    Records().buttons->windowAllowed = 1;
    Records().buttons->windowShown = 1;
  }

  int32_t Register(uint32_t index) {
    int32_t value = -1;
    context_.GetInt(kScriptRegister, index, &value);
    return value;
  }

  CopyingRenderer renderer_{video_, services_};
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
};

// The choices land in the weekday's slots and the latest slots; the
// whole-day slot takes the code only when both parts are equal.
TEST_P(SupportSelectTest, ChoicesAreStored) {
  const SupportCase& c = GetParam();
  constexpr int32_t wd = 3;
  ASSERT_EQ(context_.SetInt(kScriptRegister, 253, c.date), 1);
  ASSERT_EQ(context_.SetInt(kScriptRegister, 254, wd), 1);
  ASSERT_EQ(context_.SetInt(kScriptRegister, 262 + 8 * 1, 2), 1);  // row 1 at job 2 today
  ASSERT_EQ(context_.SetInt(kScriptRegister, 262 + 8 * 2, 4), 1);  // row 2 off
  std::vector<std::pair<Point, int>> actions;  // point, frames to wait before it
  for (int32_t region : c.regions) actions.push_back({RegionPoint(region), 4});
  actions.push_back({RegionPoint(kOk), 4});
  actions.push_back({kYes, 40});
  size_t next = 0;
  int at = 40;
  services_.onPoll = [&](int frame) {
    if (next >= actions.size() || frame < at) return;
    services_.x = actions[next].first.x;
    services_.y = actions[next].first.y;
    services_.Release(kInputLeftButton);
    ++next;
    if (next < actions.size()) at = frame + actions[next].second;
  };
  // The hearts as the screen last showed them; row 2 (off) never gets one.
  bool heart1 = false, heart2 = false;
  video_.onUpdate = [&] {
    LayerInfo info{};
    if (video_.GetLayerInfoByName("FRM_SHIFTHEART1", &info) == 0) heart1 = info.visible != 0;
    if (video_.GetLayerInfoByName("FRM_SHIFTHEART2", &info) == 0 && info.visible) heart2 = true;
  };
  video_.pumpFailsAfter = 300;
  EXPECT_EQ(RunGameCommand(5, context_, *scene_), c.result);
  EXPECT_EQ(Register(374 + wd), c.whole);
  EXPECT_EQ(Register(382), c.whole);
  EXPECT_EQ(Register(382 + wd), c.morning);
  EXPECT_EQ(Register(390), c.morning);
  EXPECT_EQ(Register(390 + wd), c.afternoon);
  EXPECT_EQ(Register(398), c.afternoon);
  EXPECT_EQ(heart1, c.heart1);
  EXPECT_FALSE(heart2);  // off today
  EXPECT_EQ(Records().buttons->windowShown, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SupportSelectTest,
    ::testing::Values(SupportCase{"both_cashier", 802, {2, 7}, 1, 2, 2, 2, true},
                      SupportCase{"waiter_and_storeroom", 802, {1, 9}, 1, 1, 5, 0, false},
                      SupportCase{"changed_choice", 802, {2, 10, 4, 6}, 1, 5, 1, 0, false},
                      SupportCase{"cleaning_on_801", 801, {5, 9}, 1, 6, 5, 0, false},
                      SupportCase{"locked_cleaning_on_801", 801, {3, 10}, 0, 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The help window follows the mouse: the prompt, a row's text, a staff
// panel's name, hours and job, and the choices once made.
TEST_F(SupportSelectTest, HelpTextFollowsTheMouse) {
  ASSERT_EQ(context_.SetInt(kScriptRegister, 253, 802), 1);
  ASSERT_EQ(context_.SetInt(kScriptRegister, 262 + 8 * 1, 2), 1);
  const std::vector<std::pair<Point, bool>> steps = {
      {{30, 300}, false}, {{150, 100}, false}, {{300, 440}, false}, {RegionPoint(3), true}, {{30, 300}, false}};
  size_t next = 0;
  services_.onPoll = [&](int frame) {
    if (next >= steps.size() || frame < 40 + 5 * int(next)) return;
    services_.x = steps[next].first.x;
    services_.y = steps[next].first.y;
    if (steps[next].second) services_.Release(kInputLeftButton);
    ++next;
  };
  video_.pumpFailsAfter = 80;
  EXPECT_EQ(RunGameCommand(5, context_, *scene_), 0);
  const std::vector<std::string> expected = {
      "サポートする職種を選択して下さい",
      std::string(StaffFullName(1)) + "\n出勤時間：午前・午後\n今日のシフト：キャッシャー",
      "午前に入るサポートの職種を選択します",
      "午前：厨房\n午後：\n"};
  std::vector<std::string> shown;
  for (const std::string& text : services_.texts) {
    if (std::find(expected.begin(), expected.end(), text) != expected.end() &&
        (shown.empty() || shown.back() != text)) {
      shown.push_back(text);
    }
  }
  EXPECT_EQ(shown, expected);
}

}  // namespace
