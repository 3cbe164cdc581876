// The scene presets that stage a place, a workplace or the period's music.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/scenario/scene_presets.h"
#include "game/system/click_map_colours.h"
#include "tests/game/scenario/background_fixture.h"

namespace {

using scenariotest::BackgroundTest;

int32_t Flag(const ScriptContext& context, uint32_t index) {
  int32_t value = -1;
  context.GetInt(kScriptFlag, index, &value);
  return value;
}

TEST(PeriodMusicTest, DatesFallIntoThreePeriods) {
  const struct {
    int32_t date;
    const char* music;
  } cases[] = {{724, "BGM_04.mp2"}, {725, "BGM_05.mp2"}, {806, "BGM_05.mp2"}, {807, "BGM_05.mp2"},
               {808, "BGM_06.mp2"}, {821, "BGM_06.mp2"}, {822, "BGM_04.mp2"}, {0, "BGM_04.mp2"},
               {-1, "BGM_04.mp2"}};
  for (const auto& c : cases) EXPECT_STREQ(PeriodMusic(c.date), c.music) << c.date;
}

// Preset 7 records the period's music in slot 1 and marks it playing; with
// the music switched off nothing plays, the name is only recorded.
TEST_F(BackgroundTest, PresetSevenStartsThePeriodsMusic) {
  const struct {
    int32_t date, musicOn;
    const char* recorded;  // in slot 1 before
    const char* music;
  } cases[] = {
      {806, 0, "", "BGM_05.mp2"},
      {806, 1, "", "BGM_05.mp2"},
      {815, 0, "BGM_05.mp2", "BGM_06.mp2"},
      {901, 1, "BGM_04.mp2", "BGM_04.mp2"},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    GameRecords& records = Records();
    records.config->musicOn = c.musicOn;
    LoopSoundSlot& slot = records.loopSounds->channel[0];
    std::strcpy(slot.name, c.recorded);
    slot.playing = 0;
    const std::string source = "expr r253 " + std::to_string(c.date) + " =\ncommand 3 7\n";
    for (int answer : RunCommands(context, scene, source)) EXPECT_EQ(answer, 1) << c.date;
    EXPECT_STREQ(slot.name, c.music) << c.date;
    EXPECT_EQ(slot.playing, 1) << c.date;
  }
}

// Preset 2 wipes to its place unless it is already shown; then only the
// characters leave. Before a wipe they leave only while the effect layer is
// hidden (else the wipe takes them away with the old screen). Flag 4501 is
// set either way.
TEST_F(BackgroundTest, PresetTwoGoesToItsPlaceOnce) {
  const struct {
    const char* shown;  // the background before, null for none
    int effectShown;
    int wipes;          // decodes of the new place for its wipe
    int characterAfter;
  } cases[] = {{"BG_13D0", 1, 0, 0}, {"BG_01D0", 1, 1, 1}, {"BG_01D0", 0, 1, 0}, {nullptr, 0, 1, 0}};
  for (const auto& c : cases) {
    ScriptContext context;
    LoadMain(context, "statement declare 5000 1024\nstop\n");
    int32_t id = 0;
    context.StepToCommand(&id);
    Scene scene(context);
    GameRecords& records = Records();
    *records.background = BackgroundRecord{};
    if (c.shown) {
      ASSERT_EQ(scene.background.Show(c.shown), 1);
    }
    records.bustups->slot[1].shown = 1;
    records.bustups->slot[1].place = 2;
    scene.effect.Show(c.effectShown);
    const int decodes = int(video_.requests.size());
    EXPECT_EQ(ScenePreset2(context, scene), 1);
    EXPECT_EQ(int(video_.requests.size()) - decodes, c.wipes) << (c.shown ? c.shown : "none");
    EXPECT_STREQ(records.background->name, "BG_13D0");
    EXPECT_EQ(records.background->shown, 1);
    EXPECT_EQ(records.bustups->slot[1].shown, c.characterAfter) << (c.shown ? c.shown : "none");
    EXPECT_EQ(Flag(context, 4501), 1);
    EXPECT_EQ(records.message->sceneBusy, 0);
  }
}

}  // namespace

namespace {

// The workplace tables by support-job code; codes outside 1-6 are the office
// PC's (job 4), which has no place.
TEST(WorkplaceTest, JobCodesAndTheCleaningPeriods) {
  const struct {
    int32_t code, date;
    int32_t index;
    const char* places[3];  // arrival, morning work, afternoon work
  } cases[] = {
      {1, 720, 0, {"BG_02D0", "BG_02D1", "BG_02N1"}},   {2, 720, 1, {"BG_02D0", "BG_02D1", "BG_02N1"}},
      {3, 720, 2, {"BG_04D0", "BG_04D0", "BG_04D0"}},   {4, 720, 3, {"", "", ""}},
      {5, 720, 4, {"BG_05D0", "BG_05D0", "BG_05D0"}},   {6, 724, 5, {"BG_01D0", "BG_01D0", "BG_01N0"}},
      {6, 725, 6, {"BG_01D0a", "BG_01D0a", "BG_01N0a"}}, {6, 821, 7, {"BG_01D0b", "BG_01D0b", "BG_01N0b"}},
      {6, 822, 5, {"BG_01D0", "BG_01D0", "BG_01N0"}},   {0, 808, 3, {"", "", ""}},
      {7, 808, 3, {"", "", ""}},                        {-1, 808, 3, {"", "", ""}},
      {1000, 808, 3, {"", "", ""}},
  };
  const WorkplaceColumn columns[] = {kArrivalPlace, kMorningWorkPlace, kAfternoonWorkPlace};
  for (const auto& c : cases) {
    EXPECT_EQ(WorkplaceIndex(c.code, c.date), c.index) << c.code << " on " << c.date;
    for (int column = 0; column < 3; ++column) {
      EXPECT_STREQ(Workplace(columns[column], c.code, c.date), c.places[column]) << c.code << " on " << c.date;
    }
  }
}

// Preset 8 sets the workplace's flag and goes to the place of the day's
// morning job.
TEST_F(BackgroundTest, PresetEightGoesToTheMorningWorkplace) {
  for (const char* name : {"BG_02D0", "BG_04D0", "BG_01D0a", "BG_01D0b"}) AddPicture(name);
  const struct {
    int32_t code, date;
    const char* place;  // "" none
    uint32_t flag;      // 0 none
  } cases[] = {
      {2, 720, "BG_02D0", 4446}, {3, 720, "BG_04D0", 4456}, {5, 720, "BG_05D0", 4461},
      {6, 801, "BG_01D0a", 4441}, {6, 815, "BG_01D0b", 4441}, {4, 720, "", 0}, {9, 720, "", 0},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    // The morning job of weekday 3 is register 385.
    LoadMain(context, "statement declare 5000 1024\nexpr r254 3 =\nexpr r253 " + std::to_string(c.date) +
                          " =\nexpr r385 " + std::to_string(c.code) + " =\nstop\n");
    int32_t id = 0;
    context.StepToCommand(&id);
    Scene scene(context);
    GameRecords& records = Records();
    *records.background = BackgroundRecord{};
    EXPECT_EQ(ScenePreset8(context, scene), 1);
    EXPECT_STREQ(records.background->name, c.place) << c.code;
    EXPECT_EQ(records.background->shown, *c.place ? 1 : 0) << c.code;
    for (uint32_t flag : {4441u, 4446u, 4456u, 4461u}) EXPECT_EQ(Flag(context, flag), flag == c.flag) << c.code;
    EXPECT_EQ(records.message->sceneBusy, 0);
  }
}

}  // namespace

namespace {

class NextDayTest : public BackgroundTest {
 protected:
  NextDayTest() {
    for (const char* name : {"BG_07N0", "BG_07D0", "BG_27N0", "BG_27D0", "BG_02D1", "BG_02N1", "BG_04D0"}) {
      AddPicture(name);
    }
    both_.files.insert({"SE056.wav", "BGM_08.mp2"});
    GameRecords& records = Records();
    records.config->musicOn = 1;
    records.config->effectsOn = 1;
    records.config->effectsVolume = 30;
  }

  int Requests(const std::string& file) const {
    int count = 0;
    for (const std::string& request : video_.requests) count += request == file;
    return count;
  }
};

// The night falls and the morning comes; an event morning (718) stops after
// the morning picture, 818 opens on its own picture and music with no
// wipe, any other day chimes, wipes to "BG_13D0" and starts its music.
TEST_F(NextDayTest, TheMorningOfEachKindOfDay) {
  const struct {
    int32_t date;
    const char* morning;  // the picture the day opens on
    int chimes, wipes;    // plays of the chime, decodes of "BG_13D0"
    const char* music;    // slot 1 afterwards
    int32_t playing;
    uint32_t nightFlag;
  } cases[] = {
      {718, "BG_07D0", 0, 0, "BGM_05.mp2", 0, 4471},
      {720, "BG_13D0", 1, 1, "BGM_01.mp2", 1, 4471},
      {818, "BG_27D0", 1, 0, "BGM_08.mp2", 1, 4571},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    LoadMain(context, "statement declare 5000 1024\nstop\n");
    int32_t id = 0;
    context.StepToCommand(&id);
    Scene scene(context);
    GameRecords& records = Records();
    *records.background = BackgroundRecord{};
    ASSERT_EQ(scene.background.Show("BG_01D0"), 1);
    LoopSoundSlot& slot = records.loopSounds->channel[0];
    std::strcpy(slot.name, "BGM_05.mp2");
    slot.playing = 1;
    records.loopSounds->channel[2].volumeStep = 3;
    const int chimes = Requests("SE056.wav"), wipes = Decodes("BG_13D0"), frames = video_.frames;
    const int musicBefore = Requests(c.music);
    EXPECT_EQ(NextDayTransition(scene, context, c.date, 3), 1) << c.date;
    EXPECT_EQ(Requests("SE056.wav") - chimes, c.chimes) << c.date;
    EXPECT_EQ(Decodes("BG_13D0") - wipes, c.wipes) << c.date;
    EXPECT_STREQ(records.background->name, c.morning) << c.date;
    EXPECT_STREQ(slot.name, c.music) << c.date;
    EXPECT_EQ(slot.playing, c.playing) << c.date;
    EXPECT_EQ(Requests(c.music) - musicBefore, c.playing) << c.date;
    EXPECT_EQ(records.loopSounds->channel[2].volumeStep, 0) << c.date;
    EXPECT_EQ(Flag(context, c.nightFlag), 1) << c.date;
    EXPECT_EQ(Flag(context, 4501), c.wipes) << c.date;
    EXPECT_EQ(Layer("EF_TEMPLAYER").visible, 0) << c.date;
    // Night in and out by 5, the morning by 2.
    EXPECT_GE(video_.frames - frames, 51 + 51 + 127) << c.date;
  }
}

// Preset 1 takes the planned week on weekday 1, sets today's jobs and the
// works-today flags, clears the daily flag and passes into the morning.
TEST_F(NextDayTest, PresetOneStartsThePlannedWeek) {
  ScriptContext context;
  Scene scene(context);
  const std::vector<int> answers = RunCommands(
      context, scene,
      "statement declare 5000 1024\nexpr r253 724 =\nexpr r254 1 =\nexpr r406 2 =\nexpr r413 4 =\n"
      "expr f2611 1 =\ncommand 3 1\n");
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(answers.back(), 1);
  auto reg = [&](uint32_t index) {
    int32_t value = -1;
    context.GetInt(kScriptRegister, index, &value);
    return value;
  };
  EXPECT_EQ(reg(263), 2);  // row 1, day 0 of the current week
  EXPECT_EQ(reg(270), 2);  // row 1 today
  EXPECT_EQ(reg(278), 4);  // row 2 today: off
  EXPECT_EQ(reg(406), 0);  // the next-week plan is cleared
  EXPECT_EQ(Flag(context, 102), 1);
  EXPECT_EQ(Flag(context, 103), 0);
  EXPECT_EQ(Flag(context, 2611), 0);
  EXPECT_STREQ(Records().background->name, "BG_13D0");
}

// Presets 9 and 11 go to the workplace of the day's job and play its chip
// scene; the office PC and unknown codes have neither. Preset 11 stops before
// both on weekday 4, after the staff's gains.
TEST_F(NextDayTest, WorkPresetsPlayTheJobsScene) {
  Records().config->animationOn = 0;
  const struct {
    int preset;
    int32_t code, weekday;
    const char* place;     // "" none
    const char* backdrop;  // of the chip scene, "" none played
  } cases[] = {
      {9, 1, 2, "BG_02D1", "ch_w_bg1"},  {9, 2, 2, "BG_02D1", "ch_c_bg1"}, {9, 3, 2, "BG_04D0", "ch_d_bg1"},
      {9, 5, 2, "BG_05D0", "ch_wh_bg"},  {9, 6, 2, "BG_01D0", "ch_clbg1"}, {9, 4, 2, "", ""},
      {9, 9, 2, "", ""},                 {11, 1, 2, "BG_02N1", "ch_w_bg2"}, {11, 2, 2, "BG_02N1", "ch_c_bg2"},
      {11, 6, 2, "BG_01N0", "ch_clbg2"}, {11, 4, 2, "", ""},                {11, 0, 2, "", ""},
      {11, 2, 4, "BG_01D0", ""},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    Records().background->shown = 0;
    const std::string code = std::to_string(c.code), wd = std::to_string(c.weekday);
    // Row 1 waits at the cashier's with parameter 40.
    const std::vector<int> answers = RunCommands(
        context, scene,
        "statement declare 5000 1024\nexpr r253 720 =\nexpr r254 " + wd + " =\nexpr r" +
            std::to_string(382 + c.weekday) + " " + code + " =\nexpr r" + std::to_string(390 + c.weekday) + " " +
            code + " =\nexpr r270 2 =\nexpr f102 1 =\nexpr r132 40 =\ncommand 10 \"BG_01D0\"\ncommand 3 " +
            std::to_string(c.preset) + "\n");
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), 1) << c.preset << " " << c.code;
    EXPECT_EQ(Records().background->shown, *c.place ? 1 : 0) << c.preset << " " << c.code;
    if (*c.place) {
      EXPECT_STREQ(Records().background->name, c.place) << c.preset << " " << c.code;
    }
    EXPECT_STREQ(scene.chipPanel.BackgroundName(), c.backdrop) << c.preset << " " << c.code;
    if (c.preset == 11) {
      int32_t param = 0;
      context.GetInt(kScriptRegister, 132, &param);
      EXPECT_EQ(param, 45 + (c.code == 2 && c.weekday != 4 ? 2 : 0)) << c.code;
    }
  }
}

// The close box in the middle of the work scene and Yes in the quit box: the
// preset answers 0 and the game leaves.
TEST_F(NextDayTest, QuittingInsideTheWorkSceneEndsThePreset) {
  frameworktest::MemoryPicture dialogMap{294, 24, std::vector<uint32_t>(294 * 24, 0xFF000000)};
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 138; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(1);
  video_.pictures["chk_clm.MCG"] = dialogMap;
  Records().config->animationOn = 1;
  Records().config->animationSpeed = 2;
  const struct {
    int preset;
    const char* backdrop;
  } cases[] = {{9, "ch_c_bg1"}, {11, "ch_c_bg2"}};
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    Records().state->mainState = kMainStateScenario;
    int closeFrame = -1;
    video_.onUpdate = [&] {
      if (closeFrame < 0 && !video_.HiddenItself("CH_CHIPBACK")) {
        closeFrame = video_.frames + 20;
        services_.closeAtFrame = closeFrame;
      }
    };
    services_.onPoll = [&](int frame) {
      if (closeFrame > 0 && frame == closeFrame + 30) {
        services_.x = 322;
        services_.y = 293;
        services_.Release(kInputLeftButton);
      }
    };
    const std::vector<int> answers = RunCommands(
        context, scene,
        "statement declare 5000 1024\nexpr r253 720 =\nexpr r254 2 =\nexpr r384 2 =\nexpr r392 2 =\ncommand 3 " +
            std::to_string(c.preset) + "\n");
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), 0) << c.preset;
    EXPECT_GT(closeFrame, 0) << c.preset;
    EXPECT_EQ(Records().state->mainState, kMainStateLeave) << c.preset;
    EXPECT_STREQ(scene.chipPanel.BackgroundName(), c.backdrop) << c.preset;
    video_.onUpdate = nullptr;
    services_.onPoll = nullptr;
  }
}

}  // namespace
