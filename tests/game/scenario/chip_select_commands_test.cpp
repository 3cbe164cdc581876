// The chip-select commands in the scenario loop over the in-memory engine:
// the panel they show, the wait for a click on a chip, the reveal and the
// stored pick, and the commands that settle at once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/scenario/scenario_loop.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using scenariotest::ScenarioTest;

constexpr int kChipSize = 96;
constexpr int kSettled = 200;  // long after the slowest flip-in
constexpr int kNever = 1 << 20;

int32_t Variable(const ScriptContext& context, int bank, uint32_t index) {
  int32_t value = -1;
  context.GetInt(bank, index, &value);
  return value;
}

std::string ChipName(int32_t item) {
  return std::string(item < 10 ? "FRM_CHIPSEL0" : "FRM_CHIPSEL") + std::to_string(item);
}

// What one run of a chip command showed: each item's place and the chip the
// loop's hover reports for it, and the last frame before the pick in which
// item 1 was translucent.
struct PickRun {
  std::vector<std::pair<float, float>> places;
  std::vector<int32_t> hovered;
  bool panelShown = false;
  int lastFrameBelowFullAlpha = -1;
  int picked = 0;  // the frame of the click
};

class ChipSelectCommandTest : public ScenarioTest {
 protected:
  // Runs SETUP, then command COMMAND and command 26; once the panel has
  // settled the mouse visits every item and clicks item PICK (0: none).
  PickRun Run(const std::string& setup, int command, int32_t pick) {
    LoadMain(context_, "statement declare 5000 1024\n" + setup + "command " + std::to_string(command) +
                           "\ncommand 26\nstop\n");
    Scene scene(context_);
    PickRun run;
    int32_t count = 0;
    int lastFrame = -1;
    services_.onPoll = [&](int frame) {
      // The flip-in and the loop may poll in one frame.
      if (frame == lastFrame) return;
      lastFrame = frame;
      ChipSelectPanel& panel = scene.chipSelect;
      // Before the pick: the reveal fades the chips.
      if (frame < kSettled && panel.GetCount() > 0) {
        LayerInfo info{};
        if (video_.GetLayerInfoByName("FRM_CHIPSEL01", &info) == 0 && info.alpha < 255) {
          run.lastFrameBelowFullAlpha = frame;
        }
      }
      if (frame == kSettled) {
        count = panel.GetCount();
        run.panelShown = !video_.HiddenItself("FRM_CHIPSELBASE");
        for (int32_t item = 1; item <= count; ++item) {
          LayerInfo info{};
          EXPECT_EQ(video_.GetLayerInfoByName(ChipName(item).c_str(), &info), 0) << item;
          run.places.push_back({info.position[0], info.position[1]});
        }
      }
      // Item i is under the mouse in frame kSettled + i; its chip is read in
      // the next poll.
      const int visit = frame - kSettled;
      if (visit >= 2 && visit <= count + 1) run.hovered.push_back(panel.GetHoveredChip());
      if (visit >= 1 && visit <= count) {
        const auto [x, y] = run.places[size_t(visit - 1)];
        services_.x = int32_t(x) + kChipSize / 2;
        services_.y = int32_t(y) + kChipSize / 2;
      }
      if (pick && visit == count + 2) {
        const auto [x, y] = run.places[size_t(pick - 1)];
        services_.x = int32_t(x) + kChipSize / 2;
        services_.y = int32_t(y) + kChipSize / 2;
      }
      if (pick && visit == count + 3) {
        services_.Release(kInputLeftButton);
        run.picked = frame;
      }
    };
    video_.pumpFailsAfter = 400;
    EXPECT_EQ(RunScenarioLoop(context_, scene), 0);
    // The pick (or nothing) left the panel empty and hidden.
    if (pick) {
      EXPECT_EQ(scene.chipSelect.GetCount(), 0);
      EXPECT_TRUE(video_.HiddenItself("FRM_CHIPSELBASE"));
    }
    return run;
  }

  // The frame of the first command 26, or kNever.
  int NextCommandFrame() const {
    const std::vector<int> frames = FramesOf(26);
    return frames.empty() ? kNever : frames[0];
  }
  int32_t Register(uint32_t index) const { return Variable(context_, kScriptRegister, index); }
  int32_t Flag(uint32_t index) const { return Variable(context_, kScriptFlag, index); }

  ScriptContext context_;
};

TEST_F(ChipSelectCommandTest, Command6WithNoChipWritesZeroAndGoesOn) {
  const PickRun run = Run("expr r253 807 =\nexpr r169 5 =\n", 6, 0);
  EXPECT_EQ(Register(169), 0);
  EXPECT_TRUE(run.places.empty());
  EXPECT_FALSE(run.panelShown);
  // No wait: the next command runs in the next frame.
  ASSERT_EQ(FramesOf(6).size(), 1u);
  EXPECT_EQ(NextCommandFrame(), FramesOf(6)[0] + 1);
}

TEST_F(ChipSelectCommandTest, Command6OffersRow3AndChip18AndStoresChip18As17) {
  const PickRun run = Run("expr r253 807 =\nexpr f104 1 =\n", 6, 2);
  EXPECT_TRUE(run.panelShown);
  EXPECT_EQ(run.places, (std::vector<std::pair<float, float>>{{290, 184}, {410, 184}}));
  EXPECT_EQ(run.hovered, (std::vector<int32_t>{4, 17}));
  EXPECT_EQ(Register(169), 17);
  // The script goes on only after the click and the reveal.
  EXPECT_GT(NextCommandFrame(), run.picked);
  EXPECT_LT(NextCommandFrame(), kNever);
  EXPECT_EQ(Records().message->waitKind, 0);
}

TEST_F(ChipSelectCommandTest, Command7On719Weekday2OffersChips16_17_19AndChip19KeepsFlag211) {
  const PickRun run = Run("expr r253 719 =\nexpr r254 2 =\nexpr f211 1 =\nexpr r170 2 =\n"
                          "expr f101 1 =\nexpr f102 1 =\nexpr f104 1 =\n",
                          7, 4);
  // Chip 1 of row 0; chip 2 was the earlier choice, row 3 is never offered.
  EXPECT_EQ(run.places, (std::vector<std::pair<float, float>>{{350, 109}, {275, 184}, {425, 184}, {350, 259}}));
  EXPECT_EQ(run.hovered, (std::vector<int32_t>{1, 16, 17, 18}));
  EXPECT_EQ(Register(170), 18);
  EXPECT_EQ(Flag(211), 1);
}

TEST_F(ChipSelectCommandTest, Command7StaffPickClearsFlag211) {
  Run("expr r253 722 =\nexpr r254 6 =\nexpr f211 1 =\nexpr f101 1 =\n", 7, 1);
  EXPECT_EQ(Register(170), 1);
  EXPECT_EQ(Flag(211), 0);
}

TEST_F(ChipSelectCommandTest, Command8PickSetsTheChipsDoneFlag) {
  const PickRun run = Run("expr f223 1 =\nexpr f225 1 =\nexpr f226 1 =\n", 8, 2);
  EXPECT_EQ(run.hovered, (std::vector<int32_t>{3, 16}));
  EXPECT_EQ(Register(505), 16);
  EXPECT_EQ(Flag(227), 1);
  EXPECT_EQ(Flag(224), 0);
}

struct SettledCase {
  const char* setup;
  int command;
  int32_t result;  // register 505
  int32_t done;    // flag 228, -1 not written
};

class SettledChipSelectTest : public ChipSelectCommandTest, public ::testing::WithParamInterface<SettledCase> {};

// A command that settles its choice shows nothing and does not wait: the
// next command runs in the next frame.
TEST_P(SettledChipSelectTest, ShowsNothingAndGoesOn) {
  const SettledCase& c = GetParam();
  const PickRun run = Run(std::string(c.setup) + "expr r505 9 =\n" + "expr f228 1 =\n", c.command, 0);
  EXPECT_TRUE(run.places.empty());
  EXPECT_FALSE(run.panelShown);
  EXPECT_EQ(Register(505), c.result);
  EXPECT_EQ(Flag(228), c.done < 0 ? 1 : c.done);
  ASSERT_EQ(FramesOf(c.command).size(), 1u);
  EXPECT_EQ(NextCommandFrame(), FramesOf(c.command)[0] + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SettledChipSelectTest,
    ::testing::Values(SettledCase{"expr f223 1 =\nexpr f224 1 =\nexpr f225 1 =\nexpr f226 1 =\n"
                                  "expr f227 1 =\n",
                                  8, 0, 0},
                      SettledCase{"expr f2602 1 =\n", 9, 7, -1}, SettledCase{"", 9, 7, -1},
                      SettledCase{"expr f2601 1 =\n", 9, 6, -1}));

TEST_F(ChipSelectCommandTest, Command14WithAnEarlierChipNotSeenSettles) {
  const PickRun run = Run("expr r505 3 =\nexpr f228 1 =\nexpr f131 1 =\n", 14, 0);
  EXPECT_FALSE(run.panelShown);
  EXPECT_EQ(Register(505), 0);
  EXPECT_EQ(Flag(228), 0);
  EXPECT_EQ(NextCommandFrame(), FramesOf(14)[0] + 1);
}

// Command 16 shows its chips face-up at full alpha at once; the others open
// with the flip-in, whose chips stay translucent for many frames.
TEST_F(ChipSelectCommandTest, Command16HasNoFlipIn) {
  const PickRun run = Run("expr f1201 1 =\nexpr r117 250 =\nexpr f2614 1 =\n", 16, 3);
  EXPECT_EQ(run.hovered, (std::vector<int32_t>{1, 2, 3, 15}));
  EXPECT_EQ(run.lastFrameBelowFullAlpha, -1);
  EXPECT_EQ(Register(505), 3);
  EXPECT_EQ(Flag(2614), 0);
}

TEST_F(ChipSelectCommandTest, Command9FlipsItsChipsIn) {
  const PickRun run = Run("expr f2601 1 =\nexpr f2602 1 =\n", 9, 1);
  EXPECT_EQ(run.hovered, (std::vector<int32_t>{6, 7}));
  EXPECT_GT(run.lastFrameBelowFullAlpha, FramesOf(9)[0] + 60);
  EXPECT_EQ(Register(505), 6);
}

}  // namespace
