// The scene presets that stage a place, a workplace or the period's music.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/scenario/scene_presets.h"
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
