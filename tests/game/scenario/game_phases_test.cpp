// The routines between the game phases over the in-memory engine: the return
// to the title keeps what the game unlocked and empties the scene; the
// farewell brightens the screen and takes the unlocks in.
#include <gtest/gtest.h>

#include <cstring>

#include "game/scenario/game_phases.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using scenariotest::ScenarioTest;

int32_t Flag(const ScriptContext& context, uint32_t index) {
  int32_t value = -1;
  context.GetInt(kScriptFlag, index, &value);
  return value;
}

TEST_F(ScenarioTest, ReturnToTheTitleKeepsTheGamesUnlocksAndEmptiesTheScene) {
  ScriptContext context;
  // The game's scripts declare the flags the persistent words map to.
  LoadMain(context, "statement declare 5000 1024\nstop\n");
  int32_t id = 0;
  context.StepToCommand(&id);
  Scene scene(context);
  GameRecords& records = Records();
  ASSERT_EQ(context.SetInt(kScriptFlag, 148, 1), 1);   // heroine 3
  ASSERT_EQ(context.SetInt(kScriptFlag, 3501, 1), 1);  // the first picture
  ASSERT_EQ(scene.backlog.AddEntry("line"), 1);
  records.message->waitKind = 2;
  scene.choiceWindow.SetRow(2, "two");
  std::strcpy(records.loopSounds->channel[0].name, "BGM01");
  records.loopSounds->channel[0].playing = 1;
  records.background->shown = 1;

  EXPECT_EQ(ResetSceneForTitle(scene, context), 1);
  EXPECT_EQ(records.persistent->word[2], 1);
  EXPECT_EQ(records.persistent->word[315], 1);
  // The merged state is the context's again.
  EXPECT_EQ(Flag(context, 3501), 1);
  uint32_t entries = 1;
  ASSERT_EQ(scene.backlog.GetCount(&entries), 1);
  EXPECT_EQ(entries, 0u);
  EXPECT_EQ(scene.choiceWindow.Used(2), 0);
  EXPECT_EQ(records.loopSounds->channel[0].playing, 0);
  EXPECT_EQ(records.loopSounds->channel[0].name[0], 0);
  EXPECT_EQ(records.background->shown, 0);
  EXPECT_EQ(records.buttons->windowShown, 0);

  ResetMessageState();
  EXPECT_EQ(records.message->waitKind, 0);
  EXPECT_EQ(records.buttons->windowShown, 1);
}

// With no voice to wait for, the brightness rises by 2 a frame from 100 to
// 200 and the farewell ends; a click ends it at once.
TEST_F(ScenarioTest, FarewellBrightensTheScreenUntilAClick) {
  const struct {
    int clickAt;  // 0 none
    int frames;
  } cases[] = {{0, 50}, {5, 6}};
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    video_.frames = 0;
    services_.onPoll = [&](int frame) {
      if (c.clickAt && frame == c.clickAt) services_.Release(kInputLeftButton);
    };
    EXPECT_EQ(PlayFarewell(scene, context, "SY99999B.wav"), 1);
    EXPECT_EQ(video_.frames, c.frames) << c.clickAt;
  }
}

// The choice rows' colour plates take the window density of the
// configuration; in a replay the save button is disabled and the info window
// is not allowed.
TEST_F(ScenarioTest, SceneTakesTheConfiguration) {
  ScriptContext context;
  video_.pictures["fr_ad018.MCG"] = frameworktest::MemoryPicture{544, 40, std::vector<uint32_t>(544 * 40, 0xFF808080)};
  Framework().search = &video_;
  Records().config->windowDensity = 100;
  Records().state->startMode = 4;
  Scene scene(context);
  for (const char* name : {"FRM_SELECTCO1", "FRM_SELECTCO2", "FRM_SELECTCO3"}) {
    LayerInfo info{};
    ASSERT_EQ(video_.GetLayerInfoByName(name, &info), 0) << name;
    EXPECT_EQ(info.alpha, 100) << name;
  }
  LayerInfo row{};
  ASSERT_EQ(video_.GetLayerInfoByName("FRM_SELECTBASE1", &row), 0);
  EXPECT_EQ(row.visible, 0);
  EXPECT_EQ(ApplyConfigToScene(scene), 1);
  EXPECT_EQ(Records().buttons->buttonState[3], 0);
  EXPECT_EQ(Records().buttons->infoAllowed, 0);
  EXPECT_EQ(Records().buttons->windowShown, 1);
}

}  // namespace
