// The in-game menu over the in-memory engine, its profiles, map and items
// pages played by fake pages that record their calls and answer as each case
// asks: the day part ending without the menu, rest, visit, the column's
// animation and looks, the pages' ways back and out, the system page's title
// and quit, and the menu's layers gone on every way out.
#include "game/screens/command_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/screens/game_records.h"
#include "game/system/click_map_colours.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"

namespace {

using frameworktest::MemoryPicture;
using screentest::CodedPicture;

constexpr uint32_t kPcTag = 6;

// The tab sheet: every pixel opaque and naming its own place.
MemoryPicture TabSheet() {
  MemoryPicture sheet{848, 510, {}};
  for (int32_t y = 0; y < 510; ++y)
    for (int32_t x = 0; x < 848; ++x) sheet.pixels.push_back(0xFF000000u | uint32_t(y) << 12 | uint32_t(x));
  return sheet;
}

// What the fake pages were asked, and how they answer.
struct FakeScript {
  std::vector<std::string> calls;  // "4 Open", "4 Back", "4 gone", ...
  std::vector<MenuStep> clicks[6];  // answers in turn, then kStay
  std::vector<MenuStep> backs[6];
  int built = 0;
};
FakeScript* script = nullptr;

class FakePage final : public MenuPage {
 public:
  FakePage(int32_t tab, MenuShared& shared) : tab_(tab), shared_(shared) { ++script->built; }
  ~FakePage() override { Log("gone"); }
  int Open() override {
    Log("Open");
    // The profiles page draws the name buttons' looks.
    if (tab_ == 1) {
      for (_FILELAYER* button : shared_.nameButtons) button->GetSurface().Blit(0, 0, 80, 30, &shared_.tabSheet, 528, 0);
    }
    return 1;
  }
  void Hover(int32_t, int32_t) override {}
  MenuStep Click(int32_t, int32_t) override {
    Log("Click");
    return Next(script->clicks[tab_]);
  }
  MenuStep Back() override {
    Log("Back");
    return Next(script->backs[tab_]);
  }
  void HideForSubScreen() override { Log("Hide"); }
  void RestoreAfterSubScreen() override { Log("Restore"); }

 private:
  void Log(const char* what) { script->calls.push_back(std::to_string(tab_) + " " + what); }
  static MenuStep Next(std::vector<MenuStep>& answers) {
    if (answers.empty()) return MenuStep::kStay;
    const MenuStep step = answers.front();
    answers.erase(answers.begin());
    return step;
  }
  int32_t tab_;
  MenuShared& shared_;
};

std::unique_ptr<MenuPage> MakeFakePage(int32_t tab, MenuShared& shared) {
  return std::make_unique<FakePage>(tab, shared);
}

struct Point {
  int32_t x, y;
};
// Tab t (1-6) once the column is spread; system button b on tab layer b + 1.
constexpr Point Tab(int32_t t) { return {74, 162 + 30 * (t - 1) + 15}; }
// Visit button b (0-10) once the buttons slid open.
constexpr Point Name(int32_t b) { return {80 * (b % 2) + 40, 192 + 30 * (b / 2) + 15}; }
constexpr Point kDialogYes{322, 293};
constexpr Point kDialogNo{322 + 156, 293};
constexpr Point WindowButton(int32_t k) { return {729, 468 + 9 + 30 * (k - 1) + 12}; }
constexpr Point kAway{500, 100};

// One input: a left click at a point, or a right click (anywhere).
struct Action {
  Point at;
  int code = kInputLeftButton;
};
Action Right() { return {kAway, kInputRightButton}; }

class CommandMenuTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\nstop\n");
    int32_t id = 0;
    context_.StepToCommand(&id);
    Framework().search = &video_;
    Framework().surfaceRenderer = &renderer_;
    video_.pictures["fr_ac001.MCG"] = TabSheet();
    video_.pictures["ch_rc_z.MCG"] = CodedPicture(kPcTag, 9 * 143, 165);
    video_.pictures["ch_rc_bp.MCG"] = CodedPicture(9, 96, 51);
    video_.pictures["fr_rc001.MCG"] = CodedPicture(11, 656, 236);
    MemoryPicture dialogMap{294, 24, std::vector<uint32_t>(294 * 24, 0xFF000000)};
    for (int32_t y = 0; y < 24; ++y) {
      for (int32_t x = 0; x < 138; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(1);
      for (int32_t x = 156; x < 294; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(2);
    }
    video_.pictures["chk_clm.MCG"] = dialogMap;
    // The message window's four buttons, at (689, 477) and below on the screen.
    MemoryPicture buttonMap{800, 132, std::vector<uint32_t>(800 * 132, 0xFF000000)};
    for (int32_t region = 1; region <= 4; ++region)
      for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 80; ++x)
          buttonMap.pixels[size_t(9 + 30 * (region - 1) + y) * 800 + 689 + x] = 0xFF000000 | ClickRegionColour(region);
    video_.pictures["mes_clm.MCG"] = buttonMap;
    video_.pictures["fr_hi001.MCG"] = {566, 600, std::vector<uint32_t>(566 * 600, 0xFF808080)};
    video_.pictures["hist_clm.MCG"] = {566, 600, std::vector<uint32_t>(566 * 600, 0xFF000000)};
    scene_ = std::make_unique<Scene>(context_);
    Records().message->commandId = 4;
    Records().buttons->windowAllowed = 1;
    Records().buttons->windowShown = 1;
    Records().config->animationOn = 1;
    Records().config->animationSpeed = 2;
    script = &fake_;
    video_.pumpFailsAfter = 20000;
  }
  void TearDown() override { script = nullptr; }

  int32_t Register(uint32_t index) {
    int32_t value = -1;
    context_.GetInt(kScriptRegister, index, &value);
    return value;
  }
  void SetRegister(uint32_t index, int32_t value) { ASSERT_EQ(context_.SetInt(kScriptRegister, index, value), 1); }
  int32_t Flag(uint32_t index) {
    int32_t value = -1;
    context_.GetInt(kScriptFlag, index, &value);
    return value;
  }
  void SetFlag(uint32_t index, int32_t value) { ASSERT_EQ(context_.SetInt(kScriptFlag, index, value), 1); }

  LayerInfo Layer(const char* name) {
    LayerInfo info{};
    if (video_.GetLayerInfoByName(name, &info) != 0) info.number = 0;
    return info;
  }
  static std::string TabName(int32_t t) { return "FRM_BASECMD0" + std::to_string(t); }
  static std::string NameButton(int32_t i) {
    return std::string("FRM_NAMECMD") + (i < 9 ? "0" : "") + std::to_string(i + 1);
  }
  // The sheet cell a menu layer shows, {-1, -1} when it is gone.
  std::pair<int32_t, int32_t> CellOf(const std::string& name) {
    const LayerInfo info = Layer(name.c_str());
    if (!info.number) return {-1, -1};
    const uint32_t pixel = video_.PixelAt(info.shown, 0, 0);
    return {int32_t(pixel & 0xFFF), int32_t(pixel >> 12 & 0xFFF)};
  }
  // Every tab and name-button layer is gone.
  void ExpectMenuGone() {
    for (int32_t t = 1; t <= 6; ++t) EXPECT_EQ(Layer(TabName(t).c_str()).number, 0) << t;
    for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(Layer(NameButton(i).c_str()).number, 0) << i;
    EXPECT_EQ(fake_.built, 3);
    for (const char* tab : {"1 gone", "4 gone", "5 gone"})
      EXPECT_EQ(std::count(fake_.calls.begin(), fake_.calls.end(), tab), 1) << tab;
  }

  // The actions in turn, WAIT frames apart (the animations take 15-30).
  void Play(std::vector<Action> actions, int wait = 80) {
    actions_ = std::move(actions);
    next_ = 0;
    at_ = wait;
    services_.onPoll = [this, wait](int frame) {
      if (next_ >= actions_.size() || frame < at_) return;
      services_.x = actions_[next_].at.x;
      services_.y = actions_[next_].at.y;
      services_.Release(actions_[next_].code);
      ++next_;
      at_ = frame + wait;
    };
  }
  int Run() { return RunCommandMenu(context_, *scene_, MakeFakePage); }

  screentest::CopyingRenderer renderer_{video_, services_};
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
  FakeScript fake_;
  std::vector<Action> actions_;
  size_t next_ = 0;
  int at_ = 0;
};

// With the day part's actions used up the menu is not shown: the result is
// 6, the actions and flag 211 are cleared and the day part moves on.
TEST_F(CommandMenuTest, DayPartOverSkipsTheMenu) {
  struct Case {
    const char* name;
    int32_t date, dayPart, actions, secondAllowed;
    int32_t dayPartAfter;
  } cases[] = {
      {"two_actions", 720, 0, 2, 1, 1},
      {"two_actions_afternoon", 720, 1, 2, 0, 2},
      {"one_action_no_second_on_718", 718, 0, 1, 0, 2},
      {"one_action_no_second_on_818", 818, 0, 1, 0, 2},
      {"817_uses_the_stored_day_part", 817, 0, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetRegister(253, c.date);
    SetRegister(172, c.dayPart);
    SetRegister(174, c.actions);
    SetRegister(164, 3);
    SetFlag(2611, c.secondAllowed);
    SetFlag(211, 1);
    const int frames = video_.frames;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Register(164), 6);
    EXPECT_EQ(Register(174), 0);
    EXPECT_EQ(Flag(211), 0);
    EXPECT_EQ(Register(172), c.dayPartAfter);
    EXPECT_EQ(video_.frames, frames);  // nothing shown
    EXPECT_EQ(fake_.built, 0);
    EXPECT_EQ(Records().message->waitKind, 0);
  }
}

// Rest: the result, the day part, the stamina and the PC chip scene, which
// the evening leaves out.
struct RestCase {
  const char* name;
  int32_t date, dayPart, stamina;
  int32_t result, dayPartAfter, staminaAfter;
  const char* chipBackground;  // "" without the chip scene
  int32_t endCell;             // the PC figure's last cell, -1 without the scene
};
class RestTest : public CommandMenuTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, WritesTheResultAndPlaysThePcScene) {
  const RestCase& c = GetParam();
  SetRegister(253, c.date);
  SetRegister(172, c.dayPart);
  SetRegister(174, 0);
  SetRegister(161, c.stamina);
  Play({{Tab(2)}});
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Register(164), c.result);
  EXPECT_EQ(Register(172), c.dayPartAfter);
  EXPECT_EQ(Register(174), 0);
  EXPECT_EQ(Register(161), c.staminaAfter);
  EXPECT_STREQ(scene_->chipPanel.BackgroundName(), c.chipBackground);
  if (c.endCell >= 0) {
    const uint32_t pixel = video_.PixelAt(Layer("CH_CHIPPARTS1").shown, 40, 40);
    EXPECT_EQ(pixel >> 24, kPcTag);
    EXPECT_EQ((int32_t(pixel & 0xFFF) - 40) / 143, c.endCell);
  }
  EXPECT_EQ(Records().message->waitKind, 0);
  ExpectMenuGone();
}

INSTANTIATE_TEST_SUITE_P(Rest, RestTest,
                         ::testing::Values(RestCase{"morning_at_80", 720, 0, 80, 5, 1, 100, "ch_rcbg1", 7},
                                           RestCase{"afternoon_at_30", 720, 1, 30, 5, 2, 70, "ch_rcbg2", 8},
                                           RestCase{"evening", 720, 2, 50, 7, 3, 50, "", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Visit: an enabled target other than the last one ends the menu with 2.
struct VisitCase {
  const char* name;
  int32_t lastVisited;
  std::vector<Action> actions;
  int32_t visited;
};
class VisitTest : public CommandMenuTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(VisitTest, ChoosesAnEnabledTargetNotVisitedLast) {
  const VisitCase& c = GetParam();
  SetRegister(253, 720);
  SetRegister(172, 0);
  SetRegister(174, 0);
  SetRegister(166, c.lastVisited);
  SetFlag(1503, 1);  // target 6 enabled
  Play(c.actions);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(next_, c.actions.size());
  EXPECT_EQ(Register(164), 2);
  EXPECT_EQ(Register(166), c.visited);
  EXPECT_EQ(Register(174), 1);
  ExpectMenuGone();
}

INSTANTIATE_TEST_SUITE_P(
    Visit, VisitTest,
    ::testing::Values(VisitCase{"target_6", 0, {{Tab(3)}, {Name(1)}}, 6},
                      // Target 6 was visited last: its button does nothing; target 4 is taken.
                      VisitCase{"last_visited_is_inert", 6, {{Tab(3)}, {Name(1)}, {Name(0)}}, 4},
                      // Target 7 (flag unset) is disabled; target 16 is always there.
                      VisitCase{"disabled_is_inert", 0, {{Tab(3)}, {Name(2)}, {Name(10)}}, 16},
                      // Back to the tabs and in again.
                      VisitCase{"back_and_again", 0, {{Tab(3)}, Right(), {Tab(3)}, {Name(0)}}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The column spreads open from (14, 128) in 15 frames to tab i at
// (14, 162 + 30 i), and stays.
TEST_F(CommandMenuTest, ColumnSpreadsInFifteenFrames) {
  SetRegister(253, 720);
  std::vector<std::vector<float>> frames;
  video_.onUpdate = [&] {
    std::vector<float> ys;
    for (int32_t t = 1; t <= 6; ++t) {
      const LayerInfo info = Layer(TabName(t).c_str());
      if (!info.number) return;
      EXPECT_EQ(info.position[0], 14.0f);
      ys.push_back(info.position[1]);
    }
    frames.push_back(ys);
  };
  video_.pumpFailsAfter = 60;
  EXPECT_EQ(Run(), 0);
  size_t first = 0;
  while (first < frames.size() && frames[first][0] != 134.0f) ++first;
  ASSERT_LT(first + 20, frames.size());
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(frames[first][i], 134.0f + 2 * float(i)) << i;
    EXPECT_NE(frames[first + 13][i], 162.0f + 30 * float(i)) << i;
    EXPECT_EQ(frames[first + 14][i], 162.0f + 30 * float(i)) << i;
    EXPECT_EQ(frames[first + 20][i], 162.0f + 30 * float(i)) << i;
  }
  ExpectMenuGone();
}

// The tabs' looks: the evening rest row and tabs 3-5 unavailable in the
// evening menu (date 817 always), tabs 2 and 3 unavailable on 718; an
// unavailable tab neither lights up nor opens.
struct LooksCase {
  const char* name;
  int32_t date, dayPart;
  std::pair<int32_t, int32_t> cells[6];
};
class TabLooksTest : public CommandMenuTest, public ::testing::WithParamInterface<LooksCase> {};

TEST_P(TabLooksTest, FollowTheDayPart) {
  const LooksCase& c = GetParam();
  SetRegister(253, c.date);
  SetRegister(172, c.dayPart);
  SetRegister(174, 0);
  // The mouse clicks tab 3: unavailable, it stays as drawn and opens nothing.
  Play({{Tab(3)}}, 40);
  std::pair<int32_t, int32_t> seen[6] = {};
  bool namesShown = false;
  video_.onUpdate = [&] {
    if (Layer(NameButton(0).c_str()).visible) namesShown = true;
    if (video_.frames == 100)
      for (int32_t t = 1; t <= 6; ++t) seen[t - 1] = CellOf(TabName(t));
  };
  video_.pumpFailsAfter = 101;
  EXPECT_EQ(Run(), 0);
  const bool visitAvailable = c.cells[2].first == 0;
  for (int32_t t = 1; t <= 6; ++t) {
    if (visitAvailable && t <= 3) continue;  // the visit page shows its own looks
    EXPECT_EQ(seen[t - 1], c.cells[t - 1]) << t;
  }
  EXPECT_EQ(namesShown, visitAvailable);
  ExpectMenuGone();
}

INSTANTIATE_TEST_SUITE_P(
    Looks, TabLooksTest,
    ::testing::Values(LooksCase{"day", 720, 0, {{0, 0}, {0, 30}, {0, 60}, {0, 90}, {0, 120}, {0, 150}}},
                      LooksCase{"817_first_part", 817, 0, {{0, 0}, {0, 180}, {264, 60}, {264, 90}, {264, 120}, {0, 150}}},
                      LooksCase{"evening", 720, 2, {{0, 0}, {0, 180}, {264, 60}, {264, 90}, {264, 120}, {0, 150}}},
                      LooksCase{"718", 718, 0, {{0, 0}, {264, 30}, {264, 60}, {0, 90}, {0, 120}, {0, 150}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The map and items pages: opened after the column collapsed, their answers
// to a back action and to a click each handled.
struct PageCase {
  const char* name;
  int32_t tab;
  std::vector<MenuStep> backs, clicks;
  std::vector<Action> actions;
  int result;
  std::vector<std::string> calls;  // the page's, in order, before "gone"
  int32_t menuResult;              // register 164 afterwards
};
class PageStepTest : public CommandMenuTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageStepTest, AnswersAreHandled) {
  const PageCase& c = GetParam();
  SetRegister(253, 720);
  SetRegister(172, 1);
  SetRegister(174, 0);
  SetRegister(164, 0);
  fake_.backs[c.tab] = c.backs;
  fake_.clicks[c.tab] = c.clicks;
  Play(c.actions);
  EXPECT_EQ(Run(), c.result);
  EXPECT_EQ(next_, c.actions.size());
  std::vector<std::string> calls;
  for (const std::string& call : fake_.calls) {
    if (call.rfind(std::to_string(c.tab) + " ", 0) == 0 && call.find("gone") == std::string::npos) calls.push_back(call);
  }
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(Register(164), c.menuResult);
  if (c.result == 1) {
    EXPECT_EQ(Records().message->waitKind, 0);
  }
  ExpectMenuGone();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageStepTest,
    ::testing::Values(
        PageCase{"map_leave", 4, {MenuStep::kLeave}, {}, {{Tab(4)}, Right()}, 1, {"4 Open", "4 Back"}, 0},
        PageCase{"items_quit", 5, {MenuStep::kQuit}, {}, {{Tab(5)}, Right()}, 0, {"5 Open", "5 Back"}, 0},
        PageCase{"items_click_leave", 5, {}, {MenuStep::kLeave}, {{Tab(5)}, {kAway}}, 1, {"5 Open", "5 Click"}, 0},
        // Back to the tabs, then the rest tab ends the menu.
        PageCase{"map_back_to_tabs", 4, {MenuStep::kBackToTabs}, {}, {{Tab(4)}, Right(), {Tab(2)}}, 1,
                 {"4 Open", "4 Back"}, 5},
        // A click asks for the back action; the page answers it by leaving.
        PageCase{"map_back_request", 4, {MenuStep::kLeave}, {MenuStep::kBackRequest}, {{Tab(4)}, {kAway}}, 1,
                 {"4 Open", "4 Click", "4 Back"}, 0},
        // Profiles: a profile closes first, then the page goes back; the rest
        // tab then ends the menu.
        PageCase{"profiles_back_twice", 1, {MenuStep::kStay, MenuStep::kBackToTabs}, {},
                 {{Tab(1)}, Right(), Right(), {Tab(2)}}, 1, {"1 Open", "1 Back", "1 Back"}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The profiles page hides the message window while its names show; going
// back shows it again.
TEST_F(CommandMenuTest, ProfilesHideTheMessageWindow) {
  SetRegister(253, 720);
  fake_.backs[1] = {MenuStep::kBackToTabs};
  Play({{Tab(1)}, Right()});
  std::vector<int32_t> shownAt;  // windowShown at the frames 70 and 150
  bool namesShown = false;
  video_.onUpdate = [&] {
    if (video_.frames == 70 || video_.frames == 150 || video_.frames == 230) {
      shownAt.push_back(Records().buttons->windowShown);
      namesShown = namesShown || Layer(NameButton(14).c_str()).visible;
    }
  };
  video_.pumpFailsAfter = 240;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(shownAt, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_TRUE(namesShown);
  ExpectMenuGone();
}

// The system page: back to the title with Yes ends the menu with 1 and
// mainState 1; a confirmed quit ends it with 0.
struct SystemCase {
  const char* name;
  int32_t button;  // 4 title, 5 quit
  int result;
  int32_t mainState;
};
class SystemPageTest : public CommandMenuTest, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(SystemPageTest, TitleAndQuit) {
  const SystemCase& c = GetParam();
  SetRegister(253, 720);
  SetRegister(174, 0);
  SetRegister(164, 0);
  Play({{Tab(6)}, {Tab(c.button + 1)}, {kDialogYes}});
  EXPECT_EQ(Run(), c.result);
  EXPECT_EQ(next_, 3u);
  EXPECT_EQ(Records().state->mainState, c.mainState);
  EXPECT_EQ(Register(164), 0);
  ExpectMenuGone();
}

INSTANTIATE_TEST_SUITE_P(System, SystemPageTest,
                         ::testing::Values(SystemCase{"title", 4, 1, kMainStateTitle},
                                           SystemCase{"quit", 5, 0, kMainStateLeave}),
                         [](const auto& info) { return std::string(info.param.name); });

// The close request asks whether to quit: Yes ends the menu with 0, No
// leaves it open (here for a rest).
struct CloseCase {
  const char* name;
  std::vector<Action> actions;
  int result;
  int32_t menuResult;
};
class CloseRequestTest : public CommandMenuTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequestTest, AsksWhetherToQuit) {
  const CloseCase& c = GetParam();
  SetRegister(253, 720);
  SetRegister(174, 0);
  SetRegister(164, 0);
  services_.closeAtFrame = 40;
  Play(c.actions);
  EXPECT_EQ(Run(), c.result);
  EXPECT_EQ(next_, c.actions.size());
  EXPECT_EQ(Register(164), c.menuResult);
  ExpectMenuGone();
}

INSTANTIATE_TEST_SUITE_P(Close, CloseRequestTest,
                         ::testing::Values(CloseCase{"quit", {{kDialogYes}}, 0, 0},
                                           CloseCase{"go_on", {{kDialogNo}, {Tab(2)}}, 1, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The system page's back action brings the six tabs back in their looks.
TEST_F(CommandMenuTest, SystemPageBackRestoresTheTabs) {
  SetRegister(253, 720);
  Play({{Tab(6)}, Right()});
  std::pair<int32_t, int32_t> onPage[6], after[6];
  video_.onUpdate = [&] {
    if (video_.frames != 150 && video_.frames != 230) return;
    auto& cells = video_.frames == 150 ? onPage : after;
    for (int32_t t = 1; t <= 6; ++t) cells[t - 1] = CellOf(TabName(t));
  };
  video_.pumpFailsAfter = 240;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(onPage[0], (std::pair<int32_t, int32_t>{396, 150}));
  // The mouse stayed where tab 6 was: on system button 5, lit.
  for (int32_t b = 1; b <= 5; ++b)
    EXPECT_EQ(onPage[b], (std::pair<int32_t, int32_t>{b == 5 ? 132 : 0, 180 + 30 * b})) << b;
  for (int32_t t = 1; t <= 6; ++t) EXPECT_EQ(after[t - 1], (std::pair<int32_t, int32_t>{0, 30 * (t - 1)})) << t;
  ExpectMenuGone();
}

// The system page's save button: the tabs hide while the list is open and
// come back once it closes.
TEST_F(CommandMenuTest, SystemPageSaveListHidesTheTabs) {
  SetRegister(253, 720);
  Play({{Tab(6)}, {Tab(3)}, Right()});
  auto tabsShown = [&] {
    int shown = 0;
    for (int32_t t = 1; t <= 6; ++t) shown += Layer(TabName(t).c_str()).visible ? 1 : 0;
    return shown;
  };
  int duringList = -1, after = -1;
  video_.onUpdate = [&] {
    if (video_.frames == 200) duringList = tabsShown();
    if (video_.frames == 300) after = tabsShown();
  };
  video_.pumpFailsAfter = 320;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(next_, 3u);
  EXPECT_EQ(duringList, 0);
  EXPECT_EQ(after, 6);
  EXPECT_EQ(Records().state->loadChosen, 0);
  ExpectMenuGone();
}

// The message window's skip button switches skipping on (automatic
// advance off) and off again; PgUp opens the history, around which the
// open page hides and restores its objects; on the profiles page the window
// is hidden and PgUp does nothing.
struct WindowCase {
  const char* name;
  std::vector<Action> actions;
  int32_t skipState;
  int32_t autoMode;
  std::vector<std::string> pageCalls;  // hide and restore calls
};
class WindowButtonTest : public CommandMenuTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowButtonTest, ActWhileTheWindowIsShown) {
  const WindowCase& c = GetParam();
  SetRegister(253, 720);
  SetRegister(174, 0);
  Records().config->skipMode = 2;
  Records().message->autoMode = 1;
  Play(c.actions);
  video_.pumpFailsAfter = 80 * int(c.actions.size()) + 120;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(next_, c.actions.size());
  EXPECT_EQ(Records().message->skipState, c.skipState);
  EXPECT_EQ(Records().message->autoMode, c.autoMode);
  std::vector<std::string> calls;
  for (const std::string& call : fake_.calls) {
    if (call.find("Hide") != std::string::npos || call.find("Restore") != std::string::npos) calls.push_back(call);
  }
  EXPECT_EQ(calls, c.pageCalls);
  ExpectMenuGone();
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowButtonTest,
    ::testing::Values(
        WindowCase{"skip_on", {{WindowButton(1)}}, 2, 0, {}},
        WindowCase{"skip_on_and_off", {{WindowButton(1)}, {WindowButton(1)}}, 0, 0, {}},
        WindowCase{"history_on_items", {{Tab(5)}, {kAway, kInputPageUp}, Right()}, 0, 1, {"5 Hide", "5 Restore"}},
        WindowCase{"save_list_on_items", {{Tab(5)}, {WindowButton(4)}, Right()}, 0, 1, {"5 Hide", "5 Restore"}},
        // The map page leaves the window's buttons alone.
        WindowCase{"buttons_inert_on_map", {{Tab(4)}, {WindowButton(1)}}, 0, 1, {}},
        WindowCase{"no_history_on_profiles", {{Tab(1)}, {kAway, kInputPageUp}}, 0, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
