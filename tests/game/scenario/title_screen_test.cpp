// The title screen and the logo sequence over the in-memory engine, whose
// voices never play: the attract movie after more than a minute of the game
// clock, the buttons pressed through the trace, a failing frame pump, and
// the logos' fades through white and black.
#include "game/screens/title_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/game_records.h"
#include "game/screens/logo_sequence.h"
#include "game/screens/script_variables.h"
#include "game/screens/title_rules.h"
#include "game/system/script_context.h"
#include "plugin/script.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/system/fake_window.h"

namespace {

using scenariotest::ScenarioTest;

// The title phase's steps with the frame and the effect colour at each, and
// the button the title presses on its first frame.
class StepLog final : public ScenarioTrace {
 public:
  StepLog(const int& frames, ScenarioTrace*& active) : frames_(frames), active_(active), previous_(active) {
    active_ = this;
  }
  ~StepLog() override { active_ = previous_; }
  void Frame() override {}
  void Command(const ScriptContext&, int32_t) override {}
  void LoopStart() override {}
  void Step(const char* name) override { steps.push_back({name, frames_, Records().message->effectColour}); }
  int32_t TitleButton() override { return button; }

  struct Entry {
    std::string name;
    int frame;
    int32_t effectColour;
  };
  const Entry* Find(const std::string& name) const {
    for (const Entry& e : steps)
      if (e.name == name) return &e;
    return nullptr;
  }

  std::vector<Entry> steps;
  int32_t button = 0;

 private:
  const int& frames_;
  ScenarioTrace*& active_;
  ScenarioTrace* previous_;
};

class TitleScreenTest : public ScenarioTest {
 protected:
  TitleScreenTest() {
    AddScript("startup.mes", "statement declare 10001 4000\nstop\n");
    Framework().window = &window_;
    Records().state->mainState = kMainStateTitle;
  }

  int32_t Register(ScriptContext& context, uint32_t index) {
    int32_t value = -1;
    context.GetInt(kScriptRegister, index, &value);
    return value;
  }

  frameworktest::FakeWindow window_;
  StepLog steps_{video_.frames, ActiveScenarioTrace()};
};

// The game clock runs at 60 frames a second: a minute is 3600 frames.
constexpr int kMinuteOfFrames = 3600;
constexpr int kFadeFrames = 27;  // alpha 0, 10, ..., 260

TEST_F(TitleScreenTest, MoreThanAMinuteIdleTurnsTheScreenWhiteForTheMovieAndAFailedPumpLeaves) {
  video_.pumpFailsAfter = 3 * kMinuteOfFrames;
  ScriptContext context;
  Scene scene(context);
  EXPECT_EQ(RunTitleScreen(context, scene), 0);
  EXPECT_EQ(Records().state->mainState, kMainStateLeave);
  const StepLog::Entry* title = steps_.Find("title");
  const StepLog::Entry* attract = steps_.Find("attract");
  const StepLog::Entry* back = steps_.Find("attract end");
  ASSERT_TRUE(title && attract && back);
  // More than 60000 ms, then the white fade.
  EXPECT_GT(attract->frame - title->frame, kMinuteOfFrames + kFadeFrames);
  EXPECT_LE(attract->frame - title->frame, kMinuteOfFrames + kFadeFrames + 2);
  EXPECT_EQ(attract->effectColour, 0xFFFFFF);
  // Without a movie the request ends at once; black opens onto the title.
  EXPECT_EQ(back->effectColour, 0);
  EXPECT_EQ(back->frame - attract->frame, kFadeFrames);
  // The idle time starts again: the next attract after another minute.
  int attracts = 0;
  for (const StepLog::Entry& e : steps_.steps) attracts += e.name == "attract";
  EXPECT_EQ(attracts, 2);
}

TEST_F(TitleScreenTest, PressedButtons) {
  struct Case {
    const char* what;
    int32_t button;
    int32_t openingSeen;
    int32_t lastSaveSlot;
    int answer;
    int32_t mainState;
    bool quitRaised;
  } cases[] = {
      {"start", kTitleStart, 0, 0, 1, kMainStateScenario, false},
      {"start, opening seen, question refused", kTitleStart, 1, 0, 1, kMainStateScenario, false},
      {"exit", kTitleExit, 0, 0, 0, kMainStateLeave, true},
      // The title stays: only the failing pump ends it.
      {"configuration", kTitleConfig, 0, 0, 0, kMainStateLeave, false},
      {"load without a save", kTitleLoad, 0, kNoSaveFound, 0, kMainStateLeave, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    video_.frames = 0;
    video_.pumpFailsAfter = 1000;
    services_.raised.clear();
    // Esc answers the opening question with No.
    services_.onPoll = [](int) { scenariotest::SceneServices::Active()->Release(kInputEsc); };
    GameStateRecord& state = *Records().state;
    state.mainState = kMainStateTitle;
    state.openingSeen = c.openingSeen;
    state.lastSaveSlot = c.lastSaveSlot;
    Records().message->lastHeroine = 4;
    steps_.button = c.button;
    ScriptContext context;
    Scene scene(context);
    context.SetInt(kScriptRegister, kStartModeRegister, 9);
    EXPECT_EQ(RunTitleScreen(context, scene), c.answer);
    EXPECT_EQ(state.mainState, c.mainState);
    EXPECT_EQ(!services_.raised.empty() && services_.raised.back() == 1, c.quitRaised);
    if (c.mainState == kMainStateScenario) {
      // A new game: start mode 0 into register 202, no heroine, music off.
      EXPECT_EQ(Register(context, kStartModeRegister), 0);
      EXPECT_EQ(Records().message->lastHeroine, 0);
      EXPECT_EQ(Records().loopSounds->channel[0].playing, 0);
      EXPECT_EQ(Records().message->effectColour, 0);
      EXPECT_LT(video_.frames, 1000);
    } else {
      // New-game registers were set up on entry.
      EXPECT_EQ(Register(context, kStartModeRegister), 0);
    }
  }
}

TEST_F(TitleScreenTest, AFailedPumpDuringTheOpeningFadesLeaves) {
  for (int failAfter : {0, 10, 60}) {
    SCOPED_TRACE(failAfter);
    video_.frames = 0;
    video_.pumpFailsAfter = failAfter;
    Records().state->mainState = kMainStateTitle;
    ScriptContext context;
    Scene scene(context);
    EXPECT_EQ(RunTitleScreen(context, scene), 0);
    EXPECT_EQ(Records().state->mainState, kMainStateLeave);
    EXPECT_FALSE(steps_.Find("title"));
  }
}

TEST_F(TitleScreenTest, TheFirstRunGreetsOnceWithItsOwnVoice) {
  video_.pumpFailsAfter = 200;
  GameStateRecord& state = *Records().state;
  ASSERT_EQ(state.titleVoicePlayed, 0);
  ScriptContext context;
  Scene scene(context);
  RunTitleScreen(context, scene);
  EXPECT_EQ(state.titleVoicePlayed, 1);
}

TEST_F(TitleScreenTest, LogosFadeThroughWhiteAndBlackAndClearTheFlag) {
  struct Case {
    const char* what;
    int pumpFailsAfter;
    int answer;
    int32_t showLogos;
  } cases[] = {
      // Missing voices end each wait at once: four fades.
      {"whole", 1000, 1, 0},
      {"pump fails in the first fade", 5, 0, 1},
      {"pump fails in the last fade", 3 * kFadeFrames + 5, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    steps_.steps.clear();
    video_.frames = 0;
    video_.pumpFailsAfter = c.pumpFailsAfter;
    Records().state->showLogos = 1;
    ScriptContext context;
    Scene scene(context);
    EXPECT_EQ(RunLogoSequence(scene, context), c.answer);
    EXPECT_EQ(Records().state->showLogos, c.showLogos);
    if (c.answer) {
      EXPECT_EQ(video_.frames, 4 * kFadeFrames);
      const StepLog::Entry* first = steps_.Find("logo1");
      const StepLog::Entry* second = steps_.Find("logo2");
      ASSERT_TRUE(first && second);
      EXPECT_EQ(first->frame, kFadeFrames);
      EXPECT_EQ(first->effectColour, 0);
      EXPECT_EQ(second->frame, 2 * kFadeFrames);
      EXPECT_EQ(second->effectColour, 0xFFFFFF);
      EXPECT_EQ(Records().message->effectColour, 0);
    }
  }
}

}  // namespace
