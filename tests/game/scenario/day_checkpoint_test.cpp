// Game command 30 over the in-memory engine: which scripts keep a day's
// checkpoint, the copy of the three banks and the scene values written over
// it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/scenario/day_checkpoint.h"
#include "game/scenario/game_commands.h"
#include "game/screens/save_slots.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using scenariotest::ScenarioTest;

// The opening script must match in full and in case, so a lower-case or lengthened name fails.
// Other names go by position: "XM01D" passes with M second and D fifth, without an extension,
// while "AM01" ends before a fifth character and fails like the empty and null names.
TEST(DayCheckpointNames, OpeningOneOrSecondMFifthD) {
  const struct {
    const char* name;
    bool kept;
  } cases[] = {{"OPENING1.MES", true}, {"opening1.MES", false}, {"OPENING1.MES2", false}, {"OPENING2.MES", false},
               {"AM01D.MES", true},    {"AM01N.MES", false},    {"AM01d.MES", false},     {"XM01D", true},
               {"AM01", false},        {"AM", false},           {"", false},              {nullptr, false}};
  for (const auto& c : cases) EXPECT_EQ(KeepsDayCheckpoint(c.name), c.kept) << (c.name ? c.name : "null");
}

class DayCheckpointTest : public ScenarioTest {
 protected:
  // Starts at -1 so that a read that stores nothing cannot pass a check for 0.
  int32_t Int(const ScriptContext& context, int32_t bank, uint32_t index) {
    int32_t value = -1;
    context.GetInt(bank, index, &value);
    return value;
  }
  // The "<absent>" answer keeps a failed read apart from a stored empty string, which two of the
  // checks expect.
  std::string Text(const ScriptContext& context, uint32_t index) {
    const char* text = nullptr;
    return context.GetString(kScriptString, index, &text) == 1 && text ? text : "<absent>";
  }

  // Sets a few variables of each bank, then runs command 30 with SCRIPT as
  // the running script's name and the scene records filled as a shown day
  // leaves them.
  void RunCheckpoint(ScriptContext& context, const std::string& script) {
    // The first count of 10001 leaves room for flag 10000, the copy of f4999.
    LoadMain(context, "statement declare 10001 4000\n"
                      "expr f7 1 =\nexpr f4999 1 =\nexpr r5 42 =\nexpr r701 9 =\nexpr r999 7 =\n"
                      "expr s3 \"abc\" =\nexpr s11 \"" + script + "\" =\ncommand 30\nstop\n");
    Scene scene(context);
    GameRecords& records = Records();
    std::strcpy(records.background->name, "BG_05D0");
    records.background->shown = 1;
    std::strcpy(records.bustups->slot[0].name, "BU_A01");
    records.bustups->slot[0].place = 1;
    LoopSoundSlot& music = records.loopSounds->channel[0];
    std::strcpy(music.name, "BGM_01.mp2");
    music.playing = 1;
    music.volumeStep = 2;
    // The name is set but the channel is not playing, so string 309 must come out empty.
    std::strcpy(records.loopSounds->channel[1].name, "SE01.wav");  // not playing
    records.buttons->buttonState[0] = 2;
    records.buttons->windowShown = 1;
    records.buttons->windowAllowed = 1;
    records.message->commandId = 11;
    std::strcpy(records.buttons->placeName, "fr_ad605");
    int32_t id = -1;
    // Resetting id to -1 ends the loop when a step yields no new command, instead of running
    // command 30 twice.
    while (context.StepToCommand(&id) == 1 && id >= 0) {
      EXPECT_EQ(RunGameCommand(id, context, scene), 1);
      id = -1;
    }
  }
};

// Copies land at fixed distances: flags 5001 up (f7 to 5008), registers 2001 up (r5 to 2006),
// strings 201 up (s3 to 204). By that rule r701 would leave 9 in 2702, but button state 2 is
// expected there, which proves the scene is written after the copy.
TEST_F(DayCheckpointTest, CopiesTheBanksThenWritesTheScene) {
  ScriptContext context;
  RunCheckpoint(context, "AM01D.MES");
  const struct {
    int32_t bank;
    uint32_t index;
    int32_t value;
  } ints[] = {
      {kScriptFlag, 5008, 1},       {kScriptFlag, 10000, 1},      {kScriptFlag, 5001, 0},
      {kScriptRegister, 2006, 42},  {kScriptRegister, 3000, 7},   {kScriptRegister, 2702, 2},  // button 1, not r701
      {kScriptRegister, 2706, 1},   {kScriptRegister, 2707, 1},   {kScriptRegister, 2712, 1},
      {kScriptRegister, 2719, 11},  {kScriptRegister, 2720, 2},   {kScriptRegister, 2721, 0},
  };
  for (const auto& c : ints) EXPECT_EQ(Int(context, c.bank, c.index), c.value) << c.bank << " " << c.index;
  const struct {
    uint32_t index;
    std::string text;
  } texts[] = {{204, "abc"},        {350, ""},           {306, kSaveMarker}, {302, "BG_05D0"},
               {303, "BU_A01"},     {308, "BGM_01.mp2"}, {309, ""},          {311, "AM01D.MES"},
               {312, "fr_ad605"}};
  for (const auto& c : texts) EXPECT_EQ(Text(context, c.index), c.text) << c.index;
}

// One name fails on case, the other on its fifth letter. The sources r5 and f7 are nonzero here
// too, so zeros at 2006 and 5008 show that no copy ran.
TEST_F(DayCheckpointTest, OtherScriptsWriteNothing) {
  for (const char* script : {"opening1.MES", "AM01N.MES"}) {
    ScriptContext context;
    RunCheckpoint(context, script);
    EXPECT_EQ(Int(context, kScriptRegister, 2006), 0) << script;
    EXPECT_EQ(Int(context, kScriptFlag, 5008), 0) << script;
    EXPECT_NE(Text(context, 306), kSaveMarker) << script;
  }
}

}  // namespace
