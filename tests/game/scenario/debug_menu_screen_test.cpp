// The developer start menu over the in-memory engine: the items' start
// modes, the name lists, the file jump with its hire questions and the week
// editor's plan in the registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/screens/debug_lists.h"
#include "game/screens/debug_menu.h"
#include "game/system/click_map_colours.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"

namespace {

using frameworktest::MemoryPicture;
using screentest::Coded;
using screentest::CodedPicture;
using screentest::CopyingRenderer;

MemoryPicture Plain(int32_t width, int32_t height, uint32_t colour) {
  return {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour)};
}

void FillRegion(MemoryPicture& map, int32_t region, int32_t x, int32_t y, int32_t w, int32_t h) {
  for (int32_t row = y; row < y + h; ++row)
    for (int32_t col = x; col < x + w; ++col)
      map.pixels[size_t(row) * size_t(map.width) + size_t(col)] = 0xFF000000 | ClickRegionColour(region);
}

struct Point {
  int32_t x, y;
};
Point ItemPoint(int32_t n) { return {30, (n < 13 ? 40 * (n - 1) : 550) + 10}; }
Point CharacterPoint(int32_t k) { return {410, 56 + 20 * (k - 1) + 10}; }
Point HeroinePoint(int32_t k) { return {410, 120 + 20 * (k - 1) + 10}; }
Point CellPoint(int32_t region) { return {124 + 68 * ((region - 1) % 7) + 30, 239 + 31 * ((region - 1) / 7) + 15}; }
Point JobPoint(int32_t code) { return {656, 258 + 28 * (code - 1)}; }
constexpr Point kOkPoint{650, 416};
constexpr Point kYesPoint{322, 293};

// What the player does at a poll: a left click at a point, a right click,
// a key, a press or a wheel step; after a pause of some frames.
struct Action {
  enum Kind { kClick, kRight, kKey, kPress, kMove, kWheel } kind;
  Point at{};
  int value = 0;  // the key, or the wheel step
  int wait = 3;
};
Action Click(Point at, int wait = 3) { return {Action::kClick, at, 0, wait}; }
Action Right(int wait = 3) { return {Action::kRight, {}, 0, wait}; }
Action Key(int key, int wait = 3) { return {Action::kKey, {}, key, wait}; }
Action Press(Point at) { return {Action::kPress, at, 0, 3}; }
Action Move(Point at) { return {Action::kMove, at, 0, 3}; }
Action Wheel(int step) { return {Action::kWheel, {}, step, 3}; }

class DebugMenuTest : public scenariotest::ScenarioTest {
 protected:
  // A fresh main context whose script, once past its declarations, leaves
  // `date` in register 253 and yields a command.
  void Load(int32_t date) {
    scene_.reset();
    context_ = std::make_unique<ScriptContext>();
    Framework().search = &search_;
    LoadMain(*context_, "statement declare 5000 1024\ncommand 99\nexpr r253 " + std::to_string(date) +
                            " =\ncommand 1\nstop\n");
    int32_t id = 0;
    ASSERT_EQ(context_->StepToCommand(&id), 1);
    scene_ = std::make_unique<Scene>(*context_);
    Framework().search = &video_;
    Framework().surfaceRenderer = &renderer_;
    video_.pictures["fr_bs001.MCG"] = CodedPicture(1, 660, 226);
    video_.pictures["fr_bs006.MCG"] = CodedPicture(3, 160, 160);
    video_.pictures["fr_bs012.MCG"] = CodedPicture(4, 216, 44);
    video_.pictures["fr_bs003.MCG"] = CodedPicture(5, 120, 48);
    video_.pictures["fr_bs005.MCG"] = CodedPicture(6, 54, 330);
    video_.pictures["fr_da002.MCG"] = CodedPicture(7, 64, 1200);
    video_.pictures["fr_bs015.MCG"] = CodedPicture(8, 120, 120);
    video_.pictures["fr_bs014.MCG"] = CodedPicture(9, 246, 96);
    video_.pictures["fr_bs018.MCG"] = CodedPicture(10, 128, 33);
    MemoryPicture map = Plain(800, 600, 0xFF000000);
    for (int32_t r = 1; r <= 42; ++r) FillRegion(map, r, 124 + 68 * ((r - 1) % 7), 239 + 31 * ((r - 1) / 7), 64, 31);
    for (int32_t j = 0; j < 4; ++j) FillRegion(map, 43 + j, 636, 248 + 28 * j, 40, 20);
    FillRegion(map, 47, 629, 380, 54, 22);
    FillRegion(map, 48, 629, 406, 54, 22);
    video_.pictures["shft_clm.MCG"] = map;
    MemoryPicture dialogMap = Plain(294, 24, 0xFF000000);
    FillRegion(dialogMap, 1, 0, 0, 138, 24);
    video_.pictures["chk_clm.MCG"] = dialogMap;
    Records().state->mainState = kMainStateTitle;
    Records().state->startMode = -5;
    start_ = video_.frames;
    FailAfter(kBound);
  }

  // The frame pump fails after `frames` more frames.
  void FailAfter(int frames) { video_.pumpFailsAfter = video_.frames + frames; }

  // Plays the actions one a poll from frame 5; a poll with a question on
  // screen takes the next answer instead (Yes clicked, No by the right
  // button) and records the question.
  void Play(std::vector<Action> actions, std::vector<bool> answers = {}) {
    actions_.assign(actions.begin(), actions.end());
    answers_.assign(answers.begin(), answers.end());
    next_ = video_.frames + 5;
    services_.onPoll = [this](int frame) {
      services_.leftHeld = pressed_;
      if (Layer("FRM_CHECKBASE").number || Layer("FRM_ENDCHBASE").number) {
        if (answers_.empty()) return;
        questions.push_back(services_.texts.empty() ? "" : services_.texts.back());
        if (answers_.front()) {
          services_.x = kYesPoint.x;
          services_.y = kYesPoint.y;
          services_.Release(kInputLeftButton);
        } else {
          services_.Release(kInputRightButton);
        }
        answers_.pop_front();
        next_ = frame + 3;
        return;
      }
      if (actions_.empty() || frame < next_) return;
      const Action a = actions_.front();
      actions_.pop_front();
      switch (a.kind) {
        case Action::kClick:
          services_.x = a.at.x;
          services_.y = a.at.y;
          pressed_ = false;
          services_.leftHeld = false;
          services_.Release(kInputLeftButton);
          break;
        case Action::kRight:
          services_.Release(kInputRightButton);
          break;
        case Action::kKey:
          services_.Release(a.value);
          break;
        case Action::kPress:
          services_.x = a.at.x;
          services_.y = a.at.y;
          pressed_ = true;
          services_.leftHeld = true;
          break;
        case Action::kMove:
          services_.x = a.at.x;
          services_.y = a.at.y;
          break;
        case Action::kWheel:
          services_.wheel = a.value;
          break;
      }
      next_ = frame + (actions_.empty() ? 0 : actions_.front().wait);
    };
  }

  // The whole play was used: nothing waits when the menu returns.
  void ExpectPlayed() {
    EXPECT_TRUE(actions_.empty()) << actions_.size() << " actions left";
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers left";
    EXPECT_LT(video_.frames - start_, kBound);
  }

  LayerInfo Layer(const char* name) {
    LayerInfo info{};
    if (video_.GetLayerInfoByName(name, &info) != 0) info.number = 0;
    return info;
  }
  int32_t Get(int bank, uint32_t index) {
    int32_t value = -1;
    context_->GetInt(bank, index, &value);
    return value;
  }
  int32_t Register(uint32_t index) { return Get(kScriptRegister, index); }
  int32_t Flag(uint32_t index) { return Get(kScriptFlag, index); }
  std::string String(uint32_t index) {
    const char* text = nullptr;
    return context_->GetString(kScriptString, index, &text) == 1 && text ? text : "";
  }

  static constexpr int kBound = 3000;
  CopyingRenderer renderer_{video_, services_};
  std::unique_ptr<ScriptContext> context_;
  std::unique_ptr<Scene> scene_;
  int start_ = 0;
  std::deque<Action> actions_;
  std::deque<bool> answers_;
  std::vector<std::string> questions;
  bool pressed_ = false;
  int next_ = 0;
};

struct StartCase {
  int32_t item;
  int32_t startMode;
};

// The items that only pick a start mode begin the game with it; every item
// layer is gone afterwards.
TEST_F(DebugMenuTest, ItemsBeginWithTheirStartMode) {
  for (const StartCase& c : {StartCase{1, 0}, StartCase{3, 1}, StartCase{6, 3}, StartCase{10, 7}}) {
    Load(725);
    Play({Click(ItemPoint(c.item))});
    EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1) << c.item;
    EXPECT_EQ(Records().state->startMode, c.startMode) << c.item;
    EXPECT_EQ(Layer("DMENU_GAMESTART").number, 0u) << c.item;
    EXPECT_EQ(Layer("DMENU_GAMEEND").number, 0u) << c.item;
    ExpectPlayed();
  }
}

// Item 8 does nothing; the hovered item is red and the others white; the
// right button leaves with 0 without ending the program's state.
TEST_F(DebugMenuTest, MemoryItemDoesNothingAndRightButtonLeaves) {
  Load(725);
  uint32_t hoveredColour = 0, otherColour = 0;
  video_.onUpdate = [&] {
    const LayerInfo memory = Layer("DMENU_MEMORY"), start = Layer("DMENU_GAMESTART");
    if (memory.number && services_.x == ItemPoint(8).x && services_.y == ItemPoint(8).y) {
      hoveredColour = video_.colours[memory.number];
      otherColour = video_.colours[start.number];
    }
  };
  Play({Click(ItemPoint(8)), Right(10)});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 0);
  EXPECT_EQ(hoveredColour, 0x0000FFu);  // red in the device's byte order
  EXPECT_EQ(otherColour, 0xFFFFFFu);
  EXPECT_EQ(Records().state->startMode, -5);
  EXPECT_EQ(Records().state->mainState, kMainStateTitle);
  ExpectPlayed();
}

TEST_F(DebugMenuTest, EndItemLeavesTheProgram) {
  Load(725);
  Play({Click(ItemPoint(13))});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 0);
  EXPECT_EQ(Records().state->mainState, kMainStateLeave);
  ExpectPlayed();
}

// A failed frame ends the menu with 0: no game begins as the program ends.
TEST_F(DebugMenuTest, FailedFrameLeaves) {
  Load(725);
  FailAfter(8);
  Play({});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 0);
  EXPECT_EQ(Records().state->startMode, -5);
}

// The close request asks to quit; Yes ends the menu with 0.
TEST_F(DebugMenuTest, ConfirmedQuitLeaves) {
  Load(725);
  services_.closeAtFrame = video_.frames + 10;
  Play({}, {true});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 0);
  EXPECT_EQ(Records().state->startMode, -5);
  EXPECT_EQ(Records().state->mainState, kMainStateLeave);
  ExpectPlayed();
}

// The load item hides the items while the save list runs; leaving the list
// without a load shows them again and the menu goes on.
TEST_F(DebugMenuTest, LoadWithoutAGameGoesOn) {
  Load(725);
  bool hiddenOnce = false;
  video_.onUpdate = [&] {
    const LayerInfo item = Layer("DMENU_GAMESTART");
    if (item.number && !item.visible) hiddenOnce = true;
  };
  Play({Click(ItemPoint(4)), Right(30), Click(ItemPoint(1), 30)});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1);
  EXPECT_TRUE(hiddenOnce);
  EXPECT_EQ(Records().state->loadChosen, 0);
  EXPECT_EQ(Records().state->startMode, 0);
  ExpectPlayed();
}

struct CharacterCase {
  int32_t item;
  int32_t entry;
  uint32_t reg;
  int32_t startMode;
};

// The two character tests store the chosen entry and begin; a cancelled
// list leaves the menu going (the later start keeps the register 0).
TEST_F(DebugMenuTest, CharacterTests) {
  for (const CharacterCase& c : {CharacterCase{9, 3, 559, 6}, CharacterCase{11, 24, 560, 8}}) {
    Load(725);
    Play({Click(ItemPoint(c.item)), Click(CharacterPoint(c.entry))});
    EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1) << c.item;
    EXPECT_EQ(Register(c.reg), c.entry) << c.item;
    EXPECT_EQ(Records().state->startMode, c.startMode) << c.item;
    EXPECT_EQ(Layer("DSELECT_TEXT01").number, 0u);
    ExpectPlayed();

    Load(725);
    Play({Click(ItemPoint(c.item)), Right(), Click(ItemPoint(1))});
    EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1) << c.item;
    EXPECT_EQ(Register(c.reg), 0) << c.item;
    EXPECT_EQ(Records().state->startMode, 0) << c.item;
    ExpectPlayed();
  }
}

// The lists' answers: an entry, -1 for Esc or the right button, 0 when the
// frame pump failed.
TEST_F(DebugMenuTest, CharacterListAnswers) {
  struct Case {
    std::vector<Action> play;
    int pumpFails;
    int answer;
  };
  const Case cases[] = {{{Click(CharacterPoint(5))}, kBound, 5},
                        {{Click(CharacterPoint(16))}, kBound, 16},
                        {{Key(kInputEsc)}, kBound, -1},
                        {{Right()}, kBound, -1},
                        {{Click({200, 200})}, 30, 0}};
  for (const Case& c : cases) {
    Load(725);
    Play(c.play);
    FailAfter(c.pumpFails);
    EXPECT_EQ(DebugCharacterList(*context_, *scene_), c.answer);
    EXPECT_EQ(Layer("DSELECT_TEXT24").number, 0u);
    EXPECT_TRUE(actions_.empty());
  }
}

// The heroine list keeps the chosen heroine, 0 when cancelled; a failed
// frame answers 0 with the hovered heroine kept.
TEST_F(DebugMenuTest, HeroineListAnswers) {
  struct Case {
    std::vector<Action> play;
    int pumpFails;
    int answer;
    int32_t heroine;
  };
  const Case cases[] = {{{Click(HeroinePoint(15))}, kBound, 1, 15},
                        {{Click(HeroinePoint(1))}, kBound, 1, 1},
                        {{Right()}, kBound, 1, 0},
                        {{Move(HeroinePoint(2))}, 30, 0, 2}};
  for (const Case& c : cases) {
    Load(725);
    Records().state->replayHeroine = 9;
    Play(c.play);
    FailAfter(c.pumpFails);
    EXPECT_EQ(DebugHeroineList(*context_, *scene_), c.answer);
    EXPECT_EQ(Records().state->replayHeroine, c.heroine);
    EXPECT_EQ(Layer("DEXTRA_TEXT01").number, 0u);
  }
}

TEST_F(DebugMenuTest, ExtraItem) {
  Load(725);
  Play({Click(ItemPoint(7)), Click(HeroinePoint(4))});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1);
  EXPECT_EQ(Register(507), 4);
  EXPECT_EQ(Records().state->startMode, 4);
  ExpectPlayed();

  Load(725);
  context_->SetInt(kScriptRegister, 507, 6);
  Play({Click(ItemPoint(7)), Right(), Click(ItemPoint(3))});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1);
  EXPECT_EQ(Register(507), 0);
  EXPECT_EQ(Records().state->startMode, 1);
  ExpectPlayed();
}

struct JumpCase {
  const char* name;
  int32_t date;
  std::vector<bool> answers;  // the jump question, then the hire questions
  std::vector<Action> editor;  // after the item's click
  int32_t date253, weekday;
  const char* script;
  std::vector<uint32_t> hired, notHired;
};

class DebugJumpTest : public DebugMenuTest, public ::testing::WithParamInterface<JumpCase> {};

// A jump lands on the day, sets its file and weekday, and the hire questions
// set exactly two hire flags.
TEST_P(DebugJumpTest, LandsOnTheDay) {
  const JumpCase& c = GetParam();
  Load(c.date);
  std::vector<Action> play = {Click(ItemPoint(2))};
  play.insert(play.end(), c.editor.begin(), c.editor.end());
  Play(play, c.answers);
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1);
  EXPECT_EQ(Records().state->startMode, 2);
  EXPECT_EQ(Register(202), 2);
  EXPECT_EQ(Flag(232), 1);
  EXPECT_EQ(Register(253), c.date253);
  EXPECT_EQ(Register(254), c.weekday);
  EXPECT_EQ(String(11), c.script);
  for (uint32_t flag : c.hired) EXPECT_EQ(Flag(flag), 1) << flag;
  for (uint32_t flag : c.notHired) EXPECT_EQ(Flag(flag), 0) << flag;
  EXPECT_EQ(Layer("FRM_SHIFTBASE1").number, 0u);
  ExpectPlayed();
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DebugJumpTest,
    ::testing::Values(
        JumpCase{"opening_715", 715, {true}, {}, 710, 7, "OPENING1", {}, {2601, 2602, 2603}},
        JumpCase{"opening_650", 650, {true}, {}, 710, 7, "OPENING1", {}, {2601, 2602, 2603}},
        JumpCase{"day_720", 720, {true}, {}, 720, 3, "7M20D_01", {}, {2601, 2602, 2603}},
        JumpCase{"hire_723_yes_yes", 723, {true, true, true}, {}, 723, 6, "7M23D_01", {2601, 2602}, {2603}},
        JumpCase{"hire_723_yes_no", 723, {true, true, false}, {}, 723, 6, "7M23D_01", {2601, 2603}, {2602}},
        JumpCase{"hire_723_no", 723, {true, false}, {}, 723, 6, "7M23D_01", {2602, 2603}, {2601}},
        JumpCase{"week_725", 725, {true, true, true}, {Click(kOkPoint, 10)}, 725, 1, "7M25D_01", {2601, 2602},
                 {2603}},
        JumpCase{"week_801", 801, {true, false}, {Click(kOkPoint, 10)}, 801, 1, "8M01D_01", {2602, 2603},
                 {2601}},
        // The eve of the second period asks its questions after the week.
        JumpCase{"week_806", 806, {true, true, false, false}, {Click(kOkPoint, 10)}, 806, 6, "8M06D_01",
                 {2601, 2603, 2605, 2606}, {2602, 2604}}),
    [](const auto& info) { return std::string(info.param.name); });

// No to the jump question: flag 232 is 0, register 202 is 2 and nothing else
// is set.
TEST_F(DebugMenuTest, JumpRefused) {
  Load(725);
  Play({Click(ItemPoint(2))}, {false});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1);
  EXPECT_EQ(Flag(232), 0);
  EXPECT_EQ(Register(202), 2);
  EXPECT_EQ(Register(254), 0);
  EXPECT_EQ(String(11), "");
  ExpectPlayed();
}

// The hire questions name the staff's given names, in order.
TEST_F(DebugMenuTest, HireQuestionsNameTheStaff) {
  Load(808);
  Play({Click(ItemPoint(2)), Click(kOkPoint, 10)}, {true, true, false});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1);
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0], "起点ファイルにジャンプしますか？");
  EXPECT_EQ(questions[1], "奈々の採用フラグを立てますか？");  // id 9
  EXPECT_EQ(questions[2], "彩の採用フラグを立てますか？");    // id 10
  EXPECT_EQ(Flag(2604), 1);
  EXPECT_EQ(Flag(2606), 1);
  EXPECT_EQ(Flag(2605), 0);
  ExpectPlayed();
}

class DebugWeekTest : public DebugMenuTest {
 protected:
  // Jumps to `date` with the first two of the period hired, edits and OKs.
  void Run(int32_t date, std::vector<Action> edits, int expected = 1) {
    Load(date);
    std::vector<Action> play = {Click(ItemPoint(2))};
    play.insert(play.end(), edits.begin(), edits.end());
    play.push_back(Click(kOkPoint, 10));
    Play(play, {true, true, true});
    EXPECT_EQ(RunDebugMenu(*context_, *scene_), expected);
  }
  int32_t NextWeek(int32_t row, int32_t d) { return Register(399 + 7 * row + d); }
  int32_t ThisWeek(int32_t row, int32_t d) { return Register(255 + 8 * row + d); }
};

// Weekday 1: the random jobs (the fixture's random source gives job 1) and
// the edits go to the next-week plan of rows 1-4 and the two hired staff;
// the current week stays as it was. The edits: job 3 on cell 1 (the
// selection moves to 2); off the buttons, Left twice selects day 6; Tab puts
// the mouse on job 1, Down steps it to job 2, and Enter sets day 6.
TEST_F(DebugWeekTest, WeekdayOneFillsTheNextWeek) {
  Run(725, {Click(JobPoint(3), 10), Move({300, 100}), Key(kInputLeft), Key(kInputLeft), Key(kInputTab),
            Key(kInputDown), Key(kInputEnter)});
  EXPECT_EQ(NextWeek(1, 0), 3);
  for (int32_t d = 1; d < 6; ++d) EXPECT_EQ(NextWeek(1, d), 1) << d;
  EXPECT_EQ(NextWeek(1, 6), 2);
  for (int32_t row : {2, 3, 4, 5, 6})
    for (int32_t d = 0; d < 7; ++d) EXPECT_EQ(NextWeek(row, d), 1) << row << "/" << d;
  for (int32_t d = 0; d < 7; ++d) EXPECT_EQ(NextWeek(7, d), 0) << d;  // id 8 not hired
  EXPECT_EQ(ThisWeek(1, 0), 0);
  EXPECT_EQ(Flag(1123), 0);
  ExpectPlayed();
}

// Another weekday: the current week's plan, days before today 0, today's
// job words cleared.
TEST_F(DebugWeekTest, OtherDaysFillTheCurrentWeek) {
  Load(817);
  for (int32_t row : {1, 8}) context_->SetInt(kScriptRegister, 262 + 8 * row, 3);
  context_->SetInt(kScriptRegister, 255 + 8 * 1, 4);
  Play({Click(ItemPoint(2)), Click(CellPoint(5), 10), Click(JobPoint(4)), Click(kOkPoint)}, {true, true, true});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1);
  EXPECT_EQ(Register(254), 3);
  for (int32_t row : {1, 8}) {
    EXPECT_EQ(ThisWeek(row, 0), 0) << row;
    EXPECT_EQ(ThisWeek(row, 1), 0) << row;
    EXPECT_EQ(Register(262 + 8 * row), 0) << row;
  }
  // Days 1-3 of the week of 815 keep 0; cell 5 (day 4) took job 4.
  EXPECT_EQ(ThisWeek(1, 2), 0);
  EXPECT_EQ(ThisWeek(1, 3), 0);
  EXPECT_EQ(ThisWeek(1, 4), 4);
  EXPECT_EQ(ThisWeek(1, 5), 1);
  EXPECT_EQ(ThisWeek(9, 5), 1);  // id 10, the second hired
  EXPECT_EQ(ThisWeek(10, 5), 0);
  EXPECT_EQ(NextWeek(1, 5), 0);
  ExpectPlayed();
}

// The week of 829: row 1 and days 3-6 keep 0, the selection starts on cell
// 8, and flag 1123 is set.
TEST_F(DebugWeekTest, ShortWeek) {
  Run(829, {Click(JobPoint(4), 10), Click(CellPoint(3)), Click(JobPoint(2))});
  for (int32_t d = 0; d < 7; ++d) EXPECT_EQ(NextWeek(1, d), 0) << d;
  EXPECT_EQ(NextWeek(2, 0), 4);  // cell 8, then the fixed cell 3 was not taken
  EXPECT_EQ(NextWeek(2, 1), 2);
  EXPECT_EQ(NextWeek(2, 2), 1);
  for (int32_t d = 3; d < 7; ++d) EXPECT_EQ(NextWeek(2, d), 0) << d;
  EXPECT_EQ(Flag(1123), 1);
  ExpectPlayed();
}

// A held job: pressed on job 4, one wheel step up makes it 3, painted onto
// cells 10 and 11 by clicks; Esc drops it, and OK then confirms.
TEST_F(DebugWeekTest, HeldJobPaintsCells) {
  bool heldShown = false, heldAtEnd = true;
  video_.onUpdate = [&] {
    const LayerInfo held = Layer("FRM_MOUSEPARTS");
    if (held.number && held.visible) heldShown = true;
    if (held.number) heldAtEnd = held.visible;
  };
  Run(725, {Press(JobPoint(4)), Wheel(1), Click(CellPoint(10)), Click(CellPoint(11)), Key(kInputEsc)});
  EXPECT_TRUE(heldShown);
  EXPECT_FALSE(heldAtEnd);
  EXPECT_EQ(NextWeek(2, 1), 1);
  EXPECT_EQ(NextWeek(2, 2), 3);
  EXPECT_EQ(NextWeek(2, 3), 3);
  EXPECT_EQ(NextWeek(2, 4), 1);
  ExpectPlayed();
}

// The panel: the plate in all six cells, each line's face, and the gauges
// with values above 100 held to the last bar.
TEST_F(DebugWeekTest, PanelShowsPlatesFacesAndGauges) {
  Load(725);
  context_->SetInt(kScriptRegister, 116 + 1, 150);           // row 1, parameter 0
  context_->SetInt(kScriptRegister, 116 + 2 + 15, 35);       // row 2, parameter 1
  context_->SetInt(kScriptRegister, 116 + 6 + 30, 9);        // row 6 (id 7), parameter 2: no bar
  std::vector<uint32_t> plates, seen;
  video_.onUpdate = [&] {
    const LayerInfo panel = Layer("DEBUG_PARAMBASE");
    if (!panel.number) return;
    plates.clear();
    for (int32_t cell = 0; cell < 6; ++cell)
      plates.push_back(video_.PixelAt(panel.shown, 246 * (cell % 3) + 100, 96 * (cell / 3) + 90));
    seen = {video_.PixelAt(panel.shown, 8, 8),     video_.PixelAt(panel.shown, 254 + 63, 104 + 79),
            video_.PixelAt(panel.shown, 118, 20),  video_.PixelAt(panel.shown, 364, 48),
            video_.PixelAt(panel.shown, 492 + 118, 96 + 20 + 56)};
  };
  Play({Click(ItemPoint(2)), Click(kOkPoint, 10)}, {true, true, true});
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 1);
  ASSERT_EQ(plates.size(), 6u);
  for (uint32_t pixel : plates) EXPECT_EQ(pixel, Coded(9, 100, 90));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], Coded(7, 0, 80 * 1));        // row 1's face
  EXPECT_EQ(seen[1], Coded(7, 63, 80 * 5 + 79));  // line 4: id 6's face
  EXPECT_EQ(seen[2], Coded(8, 0, 108));           // 150 held to 100
  EXPECT_EQ(seen[3], Coded(8, 0, 24));            // 35
  EXPECT_EQ(seen[4], Coded(9, 118, 20 + 56));     // below 10: the plate
  ExpectPlayed();
}

// A failed frame in the editor writes nothing and ends with 0.
TEST_F(DebugWeekTest, FailedFrameWritesNothing) {
  Load(725);
  Play({Click(ItemPoint(2))}, {true, true, true});
  // The pump fails a few frames after the last question closed.
  bool failing = false;
  video_.onUpdate = [&] {
    if (answers_.empty() && !Layer("FRM_CHECKBASE").number && !failing) {
      failing = true;
      FailAfter(10);
    }
  };
  EXPECT_EQ(RunDebugMenu(*context_, *scene_), 0);
  EXPECT_TRUE(failing);
  for (int32_t d = 0; d < 7; ++d) EXPECT_EQ(NextWeek(1, d), 0) << d;
  EXPECT_EQ(Flag(2601), 1);
  EXPECT_EQ(Flag(2602), 1);
}

}  // namespace
