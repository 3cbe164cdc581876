// Game command 15 over the in-memory engine: the ending kinds, the heroine's
// ending recorded, the credits after a missing song, the grade screen's
// clicks and its end when the frame pump fails.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/screens/final_grade.h"
#include "game/screens/game_ending.h"
#include "game/screens/script_variables.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/system/fake_window.h"

namespace {

class GameEndingTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\nstop\n");
    int32_t id = 0;
    context_.StepToCommand(&id);
    scene_ = std::make_unique<Scene>(context_);
    Framework().search = &video_;
    Framework().window = &window_;
    video_.pictures["BGM_03.mp2"] = {1, 1, {0}};
  }

  void Set(int bank, uint32_t index, int32_t value) { ASSERT_EQ(context_.SetInt(bank, index, value), 1); }
  int32_t Get(int bank, uint32_t index) {
    int32_t value = -1;
    context_.GetInt(bank, index, &value);
    return value;
  }
  bool Exists(const char* layer) {
    LayerInfo info{};
    return video_.GetLayerInfoByName(layer, &info) == 0;
  }
  // Every staff row at `each` for all three parameters.
  void SetStaff(int32_t each) {
    for (uint32_t i = 1; i <= 4; ++i)
      for (uint32_t k = 0; k < 3; ++k) Set(kScriptRegister, kFirstStaffRegister + i + 15 * k, each);
  }

  frameworktest::FakeWindow window_;
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
};

TEST_F(GameEndingTest, KindsZeroAndTwoOnlyFadeToTheTitle) {
  struct Case {
    int32_t kind, showLogos;
  };
  for (const Case& c : {Case{0, 0}, Case{2, 1}}) {
    GameRecords& records = Records();
    records.state->mainState = kMainStateScenario;
    records.state->showLogos = 0;
    records.message->lastHeroine = 0;
    Set(kScriptRegister, kEndingKindRegister, c.kind);
    Set(kScriptFlag, 118, 1);
    const int before = video_.frames;
    bool credits = false;
    video_.onUpdate = [&] { credits = credits || Exists("FRM_ENDROTBASE") || Exists("FRM_GRADHEART"); };
    EXPECT_EQ(CmdGameEnding(context_, *scene_), 1) << c.kind;
    EXPECT_EQ(records.state->mainState, kMainStateTitle) << c.kind;
    EXPECT_EQ(records.state->showLogos, c.showLogos) << c.kind;
    EXPECT_FALSE(credits) << c.kind;
    EXPECT_LT(video_.frames - before, 120) << c.kind;  // a fade, no ten-second roll
    EXPECT_EQ(records.message->lastHeroine, 0) << c.kind;
    EXPECT_EQ(Get(kScriptFlag, 148), 0) << c.kind;
  }
}

// Flags 118 and 121: heroine 6 is the last, both unlock. Without its song the
// roll still ends, ten seconds later; the grade of five hearts and five stars
// turns all nine cards, and each click hurries the screen on to its end.
TEST_F(GameEndingTest, AnEndingRecordsTheHeroineRunsTheCreditsAndTheGrade) {
  GameRecords& records = Records();
  Set(kScriptRegister, kEndingKindRegister, 1);
  Set(kScriptFlag, 118, 1);
  Set(kScriptFlag, 121, 1);
  SetStaff(81);
  Set(kScriptRegister, kStoreValueRegister, 400);
  Set(kScriptRegister, kStarCounterRegister, 15);
  int creditsFrom = -1, creditsTo = -1, gradeFrom = -1, clicks = 0;
  video_.onUpdate = [&] {
    if (Exists("FRM_ENDROTBASE")) {
      if (creditsFrom < 0) creditsFrom = video_.frames;
      creditsTo = video_.frames;
    }
    if (gradeFrom < 0 && Exists("FRM_GRADHEART")) gradeFrom = video_.frames;
  };
  services_.onPoll = [&](int frame) {
    // After the grade's opening fade, which a left click does not cut short.
    if (gradeFrom >= 0 && clicks < 4 && frame > gradeFrom + 80 && frame % 10 == 0) {
      services_.Release(kInputLeftButton);
      ++clicks;
    }
  };
  video_.pumpFailsAfter = 20000;  // a screen that ignored the clicks would wait for ever
  EXPECT_EQ(CmdGameEnding(context_, *scene_), 1);
  EXPECT_EQ(records.message->lastHeroine, 6);
  EXPECT_EQ(Get(kScriptFlag, 148), 1);
  EXPECT_EQ(Get(kScriptFlag, 151), 1);
  EXPECT_EQ(Get(kScriptFlag, 147), 0);
  EXPECT_EQ(records.persistent->word[2], 1);
  EXPECT_EQ(records.persistent->word[5], 1);
  ASSERT_GE(creditsFrom, 0);
  EXPECT_GE(creditsTo - creditsFrom, 600);  // ten seconds of game clock
  ASSERT_GT(gradeFrom, creditsTo);
  EXPECT_EQ(Get(kScriptFlag, kAllCardsFlag), 1);
  // Icons, cards, the reveal, the end: four clicks, long before the cards
  // would have turned by themselves.
  EXPECT_EQ(clicks, 4);
  EXPECT_LT(video_.frames, gradeFrom + 300);
  EXPECT_EQ(records.state->mainState, kMainStateTitle);
  EXPECT_EQ(records.state->openingSeen, 1);
  EXPECT_EQ(records.state->showLogos, 1);
  EXPECT_STREQ(records.loopSounds->channel[0].name, "BGM_03.mp2");
  EXPECT_EQ(records.loopSounds->channel[0].playing, 1);
  EXPECT_FALSE(Exists("FRM_GRADHEART"));
  EXPECT_FALSE(Exists("FRM_ENDROTBASE"));
  // The roll hides the cursor and gives the configured one back.
  ASSERT_GE(window_.cursors.size(), 2u);
  EXPECT_EQ(window_.cursors.front(), "CLEAR.CUR");
  EXPECT_EQ(window_.cursor, "fr_mc001.cur");
}

// Without input the grade screen waits for the player; a failing frame pump
// ends it (and the program) instead of waiting for ever.
TEST_F(GameEndingTest, AFailingFramePumpEndsTheWaitingGradeScreen) {
  Set(kScriptRegister, kEndingKindRegister, 3);
  SetStaff(0);
  int gradeFrom = -1;
  video_.onUpdate = [&] {
    if (gradeFrom < 0 && Exists("FRM_GRADHEART")) {
      gradeFrom = video_.frames;
      video_.pumpFailsAfter = gradeFrom + 1200;  // past the one card's turns
    }
  };
  EXPECT_EQ(CmdGameEnding(context_, *scene_), 0);
  ASSERT_GE(gradeFrom, 0);
  EXPECT_GT(video_.frames, gradeFrom + 1200);
  EXPECT_EQ(Records().state->mainState, kMainStateTitle);
}

}  // namespace
