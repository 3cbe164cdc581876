// The scenario loop over the in-memory engine: choices by mouse and keys,
// Ctrl skipping, auto advance, timed waits, the register commands' frames and
// commands the table does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenario/game_commands.h"
#include "game/scenario/scenario_loop.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using scenariotest::ScenarioTest;

int32_t Register(const ScriptContext& context, uint32_t index) {
  int32_t value = -1;
  context.GetInt(kScriptRegister, index, &value);
  return value;
}

float LayerY(const char* name) {
  LayerInfo info{};
  EXPECT_EQ(Framework().videoLayer->GetLayerInfoByName(name, &info), 0) << name;
  return info.position[1];
}

struct ChoiceCase {
  std::vector<int> omitted;    // flags 213-215 set
  std::vector<int> rows;       // the used rows in order
  std::vector<float> ys;       // their y
};

class ChoiceLoopTest : public ScenarioTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Down visits the used rows in order and wraps; Enter picks the hovered row.
TEST_P(ChoiceLoopTest, RowsKeysAndPick) {
  const ChoiceCase& c = GetParam();
  ScriptContext context;
  std::string source = "expr s2 \"one\" =\nexpr s3 \"two\" =\nexpr s4 \"three\" =\n";
  for (int flag : c.omitted) source += "expr f" + std::to_string(flag) + " 1 =\n";
  LoadMain(context, source + "command 1 3\ncommand 26\nstop\n");
  Scene scene(context);

  const int downs = int(c.rows.size()) + 1;
  std::vector<int32_t> mouseYs;
  std::vector<float> rowYs;
  int lastFrame = -1;
  services_.onPoll = [&](int frame) {
    // A register command runs without a frame: the loop polls twice then.
    if (frame == lastFrame) return;
    lastFrame = frame;
    if (frame == 2) {
      for (size_t i = 0; i < c.rows.size(); ++i) {
        rowYs.push_back(LayerY(("FRM_SELECTBASE" + std::to_string(c.rows[i])).c_str()));
      }
    }
    if (frame >= 2 && frame < 2 + downs) {
      if (frame > 2) mouseYs.push_back(services_.y);
      services_.Release(kInputDown);
    }
    if (frame == 2 + downs) {
      mouseYs.push_back(services_.y);
      // The hovered row's text is red (the device takes 0x00BBGGRR).
      EXPECT_EQ(video_.lastColour, 0x0000FFu);
      services_.Release(kInputEnter);
    }
  };
  video_.pumpFailsAfter = 12;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);

  EXPECT_EQ(rowYs, c.ys);
  std::vector<int32_t> expected;
  for (int i = 0; i < downs; ++i) expected.push_back(int32_t(c.ys[size_t(i) % c.ys.size()]) + 20);
  EXPECT_EQ(mouseYs, expected);
  EXPECT_EQ(services_.x, 369);
  const int picked = c.rows[size_t(downs - 1) % c.rows.size()];
  EXPECT_EQ(Register(context, 252), picked - 1);
  EXPECT_EQ(FramesOf(26).size() > 0, true);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(scene.choiceWindow.Used(row), 0) << row;
}

INSTANTIATE_TEST_SUITE_P(Choices, ChoiceLoopTest,
                         ::testing::Values(ChoiceCase{{}, {1, 2, 3}, {192, 240, 288}},
                                           ChoiceCase{{214}, {1, 3}, {216, 264}},
                                           ChoiceCase{{213}, {2, 3}, {216, 264}},
                                           ChoiceCase{{214, 215}, {1}, {240}},
                                           ChoiceCase{{213, 214}, {3}, {240}}));

TEST_F(ScenarioTest, EveryChoiceLeftOutDoesNotWait) {
  ScriptContext context;
  LoadMain(context, "expr f213 1 =\nexpr f214 1 =\ncommand 1 2\ncommand 26\nstop\n");
  Scene scene(context);
  video_.pumpFailsAfter = 3;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  ASSERT_FALSE(FramesOf(26).empty());
  EXPECT_EQ(FramesOf(26)[0], FramesOf(1)[0] + 1);
}

// Holding Ctrl advances one message a frame with the cursor hidden; the
// message shown when it is released waits with its cursor.
TEST_F(ScenarioTest, CtrlSkipsOneMessageAFrameWhileHeld) {
  ScriptContext context;
  std::string source;
  for (int i = 0; i < 8; ++i) source += "command 0\n";
  LoadMain(context, source + "stop\n");
  Scene scene(context);
  std::vector<int32_t> cursor;
  services_.onPoll = [&](int frame) {
    services_.held[kInputCtrl] = frame >= 10 && frame <= 12;
    if (frame >= 10 && frame <= 16) cursor.push_back(scene.messageWindow.cursorShown);
  };
  video_.pumpFailsAfter = 30;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  EXPECT_EQ(FramesOf(0), (std::vector<int>{0, 10, 11, 12}));
  EXPECT_EQ(cursor, (std::vector<int32_t>{1, 0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(Records().message->skipState, 0);
}

struct AutoCase {
  int32_t speed;
  const char* voice;  // "" none; a voice name whose file is missing
  int frames;         // to the advance, 0 never
};

class AutoAdvanceLoopTest : public ScenarioTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoAdvanceLoopTest, FramesAfterTheTextCompletes) {
  const AutoCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, std::string("expr s15 \"") + c.voice + "\" =\ncommand 0\ncommand 26\nstop\n");
  Scene scene(context);
  Records().message->autoMode = 1;
  Records().config->autoSpeed = c.speed;
  video_.pumpFailsAfter = 600;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  ASSERT_EQ(FramesOf(0).size(), 1u);
  if (c.frames == 0) {
    EXPECT_TRUE(FramesOf(26).empty());
  } else {
    ASSERT_FALSE(FramesOf(26).empty());
    EXPECT_EQ(FramesOf(26)[0] - FramesOf(0)[0], c.frames);
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, AutoAdvanceLoopTest,
                         ::testing::Values(AutoCase{1, "", 180}, AutoCase{2, "", 120}, AutoCase{3, "", 60},
                                           AutoCase{0, "", 0}, AutoCase{0, "SY00001A", 120}));

// After the quit confirmation is refused the message advances 90 frames
// later, not after the speed's 180.
TEST_F(ScenarioTest, AutoModeAfterARefusedQuitWaitsNinetyFrames) {
  ScriptContext context;
  LoadMain(context, "command 0\ncommand 26\nstop\n");
  Scene scene(context);
  Records().message->autoMode = 1;
  Records().config->autoSpeed = 1;
  int lastFrame = -1;
  services_.onPoll = [&](int frame) {
    if (frame == lastFrame) return;
    lastFrame = frame;
    if (frame == 5) services_.Release(kInputF12);
    if (frame == 20) services_.Release(kInputEsc);
  };
  video_.pumpFailsAfter = 400;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  ASSERT_FALSE(FramesOf(26).empty());
  EXPECT_GT(FramesOf(26)[0], 20 + 89);
  EXPECT_LT(FramesOf(26)[0], 180);
  EXPECT_EQ(Records().state->mainState, kMainStateScenario);
}

struct WaitCase {
  int32_t forced;
  int32_t skipState;
  int clickAt;  // the frame of a left click, 0 none
  int frames;   // from command 22 (at frame 0) to the next command
};

class WaitLoopTest : public ScenarioTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitLoopTest, HalfASecond) {
  const WaitCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "command 26\ncommand 22 500 " + std::to_string(c.forced) + "\ncommand 26\nstop\n");
  Scene scene(context);
  Records().message->skipState = c.skipState;
  services_.onPoll = [&](int frame) {
    if (c.clickAt && frame == c.clickAt) services_.Release(kInputLeftButton);
  };
  video_.pumpFailsAfter = 80;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  ASSERT_EQ(FramesOf(22).size(), 1u);
  ASSERT_GE(FramesOf(26).size(), 2u);
  EXPECT_EQ(FramesOf(26)[1] - FramesOf(22)[0], c.frames);
}

// The close box during a wait ends it; the loop then asks whether to quit,
// and after No the script goes on.
TEST_F(ScenarioTest, CloseRequestDuringAWaitOpensTheQuitConfirmation) {
  ScriptContext context;
  LoadMain(context, "command 22 500 0\ncommand 26\nstop\n");
  Scene scene(context);
  services_.closeAtFrame = 6;
  size_t textsBeforeClose = 0;
  services_.onPoll = [&](int frame) {
    if (frame == 6) textsBeforeClose = services_.texts.size();
    if (frame > 6) services_.Release(kInputEsc);
  };
  video_.pumpFailsAfter = 120;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  ASSERT_FALSE(FramesOf(26).empty());
  EXPECT_GT(FramesOf(26)[0], 6);
  EXPECT_GT(services_.texts.size(), textsBeforeClose);  // the dialog's question
  EXPECT_EQ(Records().state->closePending, 0);
  EXPECT_EQ(Records().state->mainState, kMainStateScenario);
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitLoopTest,
                         // 30 frames of waiting, the one shown first and the loop's own.
                         ::testing::Values(WaitCase{0, 0, 0, 32}, WaitCase{0, 1, 0, 1}, WaitCase{0, 2, 0, 1},
                                           WaitCase{1, 2, 0, 32}, WaitCase{0, 0, 10, 11}));

// Register commands run without a frame between them; once the script has
// stopped after one, it runs again once a frame.
TEST_F(ScenarioTest, RegisterCommandsRunWithoutFramesUntilTheScriptStops) {
  ScriptContext context;
  LoadMain(context, "command 2 10 2 1\ncommand 26\ncommand 2 10 2 1\nstop\n");
  Scene scene(context);
  video_.pumpFailsAfter = 20;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  const std::vector<int> frames = FramesOf(2);
  ASSERT_GE(frames.size(), 10u);
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[1], 0);
  // The stopped script's step carries no arguments: the handler adds nothing.
  for (size_t i = 2; i < frames.size(); ++i) EXPECT_EQ(frames[i], int(i) - 2) << i;
  EXPECT_EQ(Register(context, 10), 2);
}

TEST_F(ScenarioTest, NumbersOutsideTheTablesDoNothing) {
  ScriptContext context;
  LoadMain(context, "command 31\ncommand ( 0 1 - )\ncommand 3 0\ncommand 3 20\ncommand 5 3\ncommand 5 0\n"
                    "command 26\nstop\n");
  Scene scene(context);
  video_.pumpFailsAfter = 10;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  ASSERT_GE(log_.commands.size(), 7u);
  const std::vector<int32_t> ids = {31, -1, 3, 3, 5, 5, 26};
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(log_.commands[i].first, ids[i]) << i;
  EXPECT_EQ(Records().state->mainState, kMainStateScenario);
}

struct MathCase {
  uint32_t r;
  uint32_t x;
  int32_t operation;
  uint32_t v;
  uint32_t result;
};

class RegisterMathCommandTest : public ScenarioTest, public ::testing::WithParamInterface<MathCase> {};

TEST_P(RegisterMathCommandTest, StoresTheResult) {
  const MathCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "command 2 " + std::to_string(c.r) + " " + std::to_string(c.operation) + " " +
                        std::to_string(c.v) + "\nstop\n");
  Scene scene(context);
  ASSERT_EQ(context.SetInt(kScriptRegister, c.r, int32_t(c.x)), 1);
  int32_t id = -1;
  ASSERT_EQ(context.StepToCommand(&id), 1);
  ASSERT_EQ(id, 2);
  EXPECT_EQ(RunGameCommand(id, context, scene), 1);
  EXPECT_EQ(uint32_t(Register(context, c.r)), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegisterMathCommandTest,
    ::testing::Values(MathCase{20, 5, 1, 7, 0}, MathCase{20, 7, 1, 5, 2}, MathCase{20, 0xFFFFFFFF, 2, 1, 0},
                      MathCase{20, 6, 3, 7, 42}, MathCase{20, 7, 4, 2, 3}, MathCase{20, 7, 4, 0, 0},
                      MathCase{20, 1, 5, 9, 9}, MathCase{20, 12, 6, 10, 8}, MathCase{20, 12, 7, 3, 15},
                      MathCase{20, 12, 8, 10, 6}, MathCase{20, 7, 9, 3, 7}, MathCase{161, 90, 2, 20, 100},
                      MathCase{161, 0, 2, 0xFFFFFFFF, 100}, MathCase{161, 50, 1, 80, 0}));

}  // namespace
