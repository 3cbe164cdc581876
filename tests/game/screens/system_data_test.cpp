/*
 * Checks that settings, unlocks and the last save survive a trip through the system data file.
 * LoadSystemData allocates the records, fills them from the file or with defaults and applies
 * cursor and window mode to the fake window. SaveSystemData asks the window for its mode, writes
 * the file and frees the records, so a test must load again before it reads them. Files with odd
 * contents are made by filling a script context directly, and results are read back either through
 * the records or through a plain context.
 */
#include "game/screens/system_data.h"

#include <gtest/gtest.h>

#include <string>

#include "game/system/script_context.h"
#include "tests/game/system/fake_window.h"
#include "tests/game/system/framework_fixture.h"

namespace {

using frameworktest::FakeWindow;

// Puts a fake window into the framework before a test loads anything, so that cursor and
// full-screen changes can be read from window_.
class SystemDataTest : public FrameworkTest {
 protected:
  SystemDataTest() { Framework().window = &window_; }

  // A system data file whose variables a test sets itself.
  void WriteFile(void (*fill)(ScriptContext&)) {
    // The context starts empty and bypasses the records, so a test can store values that
    // SaveSystemData might not write itself, such as a cursor choice of 9.
    ScriptContext context;
    fill(context);
    ASSERT_EQ(context.SaveState(kSystemDataFile, kSystemDataChunks), 1);
    context.Close();
  }

  FakeWindow window_;
};

// With no file present, the load still succeeds with defaults. Saving them at once shows which
// register and flag each one is kept in.
TEST_F(SystemDataTest, AFirstStartTakesTheDefaultsAndWritesOnlyTheVariableChunks) {
  ASSERT_EQ(LoadSystemData(), 0);
  GameRecords& r = Records();
  EXPECT_EQ(r.config->musicVolume, 18);
  EXPECT_EQ(r.config->effectsVolume, 48);
  EXPECT_EQ(r.config->ambientVolume, 27);
  EXPECT_EQ(r.config->voiceVolume, 37);
  EXPECT_EQ(r.config->autoSpeed, 2);
  EXPECT_EQ(r.state->showLogos, 1);
  EXPECT_EQ(r.state->mainState, kMainStateTitle);
  EXPECT_EQ(window_.cursor, "fr_mc001.cur");
  EXPECT_EQ(window_.fullScreen, 0);
  ASSERT_EQ(SaveSystemData(), 0);
  // Saving frees the records. The reference r still names the table, but its pointers must not be
  // followed after this point.
  EXPECT_EQ(Records().state, nullptr);

  const auto chunks = Chunks(kSystemDataFile);
  std::vector<std::string> tags;
  for (const auto& [tag, body] : chunks) tags.push_back(tag);
  // The system data has neither a script chunk nor a log chunk, unlike a saved game, so reading it
  // brings in variables alone.
  EXPECT_EQ(tags, (std::vector<std::string>{".flg", ".nrg", ".reg"}));

  ScriptContext reader;
  ASSERT_EQ(reader.LoadState(kSystemDataFile, kSystemDataChunks), 1);
  // Registers 4 to 7 hold the music, effects, ambient and voice volumes, 9 the auto speed and 14
  // the window mode.
  const std::pair<uint32_t, int32_t> registers[] = {{4, 18}, {5, 48}, {6, 27}, {7, 37}, {9, 2}, {14, 0}};
  for (auto [index, value] : registers) {
    int32_t got = -1;
    reader.GetInt(kScriptRegister, index, &got);
    EXPECT_EQ(got, value) << "register " << index;
  }
  for (uint32_t flag : {15u, 16u, 17u, 18u, 20u, 36u, 40u}) {
    int32_t got = -1;
    reader.GetInt(kScriptFlag, flag, &got);
    EXPECT_EQ(got, 1) << "flag " << flag;
  }
  reader.Close();
}

// Changes fields of each kind, saves, loads into newly allocated records and compares. Some of
// them are meant to come back different.
TEST_F(SystemDataTest, SettingsAndUnlocksComeBackAndFlagsHoldOneBit) {
  ASSERT_EQ(LoadSystemData(), 0);
  GameRecords& r = Records();
  // A flag keeps a single bit, so the 2 stored here returns as 1.
  r.config->musicOn = 2;
  r.config->characterVoiceOn[14] = 0;
  r.config->musicVolume = 5;
  // The cursor file number is the choice plus one: choice 3 loads fr_mc004.cur, and the default 0
  // loads fr_mc001.cur.
  r.config->cursorChoice = 3;
  r.message->lastHeroine = 12;
  r.state->lastSaveSlot = 7;
  r.state->lastSaveKey = 3719986399u;  // past 2^31
  std::strcpy(r.state->lastSaveName, "save07.sav");
  // This field is not kept between runs and comes back 0, while openingSeen on the next line does
  // come back.
  r.state->titleVoicePlayed = 1;
  r.state->openingSeen = 1;
  r.persistent->word[3] = 1;
  r.persistent->word[59] = 1;
  r.persistent->word[607] = 1;
  r.persistent->word[620] = 1;
  r.persistent->word[631] = 1;
  // The window mode is taken from the window at saving time and not from a setting, so the fake
  // has to report full screen for the next load to apply it.
  window_.reportFullScreen = 1;
  ASSERT_EQ(SaveSystemData(), 0);

  ASSERT_EQ(LoadSystemData(), 0);
  GameRecords& back = Records();
  EXPECT_EQ(back.config->musicOn, 1);
  EXPECT_EQ(back.config->characterVoiceOn[14], 0);
  EXPECT_EQ(back.config->musicVolume, 5);
  EXPECT_EQ(back.message->lastHeroine, 12);
  EXPECT_EQ(back.state->lastSaveSlot, 7);
  EXPECT_EQ(back.state->lastSaveKey, 3719986399u);
  EXPECT_STREQ(back.state->lastSaveName, "save07.sav");
  EXPECT_EQ(back.state->titleVoicePlayed, 0);
  EXPECT_EQ(back.state->openingSeen, 1);
  for (uint32_t w : {3u, 59u, 607u, 620u, 631u}) EXPECT_EQ(back.persistent->word[w], 1) << w;
  EXPECT_EQ(window_.cursor, "fr_mc004.cur");
  EXPECT_EQ(window_.fullScreen, 1);
  // No save follows the second load, so the records have to be freed by hand here.
  FreeGameRecords();
}

// Numbers outside their range are moved to the nearest limit, while a save name that does not fit
// is dropped completely: 9 becomes 4, -4 becomes 0, 40 becomes 15 and 99 becomes 75.
TEST_F(SystemDataTest, OutOfRangeValuesAreClampedAndForeignNamesDropped) {
  WriteFile([](ScriptContext& c) {
    c.SetInt(kScriptRegister, 10, 9);    // cursorChoice
    c.SetInt(kScriptRegister, 8, -4);    // animationSpeed
    c.SetInt(kScriptRegister, 9, 7);     // autoSpeed
    c.SetInt(kScriptRegister, 11, 40);   // lastHeroine
    c.SetInt(kScriptRegister, 12, 99);   // lastSaveSlot
    c.SetInt(kScriptFlag, 40, 1);
    // 300 characters are far more than a slot's file name has. The name comes back empty and not
    // cut short, as a shortened name would point to no slot.
    c.SetString(kScriptString, 0, std::string(300, 'x').c_str());
  });
  ASSERT_EQ(LoadSystemData(), 0);
  GameRecords& r = Records();
  EXPECT_EQ(r.config->cursorChoice, 4);
  EXPECT_EQ(r.config->animationSpeed, 0);
  EXPECT_EQ(r.config->autoSpeed, 3);
  EXPECT_EQ(r.message->lastHeroine, 15);
  EXPECT_EQ(r.state->lastSaveSlot, 75);
  EXPECT_STREQ(r.state->lastSaveName, "");
  FreeGameRecords();

  WriteFile([](ScriptContext& c) {
    // 0xffff is above 75 but has a meaning of its own, so clamping must leave it alone; turned
    // into 75 it would look like a real save.
    c.SetInt(kScriptRegister, 12, 0xffff);  // "none found" stays
    c.SetString(kScriptString, 0, "..\\boot.ini");
  });
  ASSERT_EQ(LoadSystemData(), 0);
  EXPECT_EQ(Records().state->lastSaveSlot, kNoSaveFound);
  EXPECT_STREQ(Records().state->lastSaveName, "");
  FreeGameRecords();
}

// A file of 64 equal bytes cannot be read as system data and counts as a missing one: the load
// still answers 0 and uses the defaults.
TEST_F(SystemDataTest, AnUnreadableFileGivesTheDefaultsAndAFailedQueryWindowMode) {
  saves_.files[kSystemDataPath] = std::vector<uint8_t>(64, 0xEE);
  ASSERT_EQ(LoadSystemData(), 0);
  EXPECT_EQ(Records().config->musicVolume, 18);
  EXPECT_EQ(Records().config->skipMode, 1);
  window_.reportFullScreen = 1;
  // The fake reports full screen but answers the query with -1, so the save must store 0, the
  // windowed mode, instead of the reported value.
  window_.fullScreenAnswer = -1;  // the answer is not trusted
  ASSERT_EQ(SaveSystemData(), 0);
  ScriptContext reader;
  ASSERT_EQ(reader.LoadState(kSystemDataFile, kSystemDataChunks), 1);
  int32_t mode = -1;
  reader.GetInt(kScriptRegister, 14, &mode);
  EXPECT_EQ(mode, 0);
  reader.Close();
}

}  // namespace
