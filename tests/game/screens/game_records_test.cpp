/*
 * Checks the fixed default settings, the mapping from voice file names to switches, the ordering
 * of save times and the life of the shared records. The first three call functions on plain
 * values. The last works on one global set reached through Records(), which has to be allocated
 * before use and is freed at the end.
 */
#include "game/screens/game_records.h"

#include <gtest/gtest.h>

namespace {

TEST(GameRecords, AFirstStartTakesTheDefaultSettings) {
  const ConfigRecord config = DefaultConfig();
  EXPECT_EQ(config.musicVolume, 18);
  EXPECT_EQ(config.effectsVolume, 48);
  EXPECT_EQ(config.ambientVolume, 27);
  EXPECT_EQ(config.voiceVolume, 37);
  EXPECT_EQ(config.autoSpeed, 2);
  EXPECT_EQ(config.windowDensity, 128);
  EXPECT_EQ(config.characterVoiceOn[16], 1);
  EXPECT_STREQ(CursorFileFor(config), "fr_mc001.cur");
  ConfigRecord arrow = config;
  arrow.customCursor = 0;
  EXPECT_EQ(CursorFileFor(arrow), nullptr);
  arrow.customCursor = 1;
  arrow.cursorChoice = 4;
  EXPECT_STREQ(CursorFileFor(arrow), "fr_mc005.cur");
}

// The letter counts from A, so N gives 13, but later letters share switches: O and U both give 14,
// Q and Z both 16. A digit in that position, or a name too short to have one, gives -1.
TEST(GameRecords, AVoiceFilesEighthCharacterPicksItsSwitch) {
  struct Case {
    const char* file;
    int32_t index;
  };
  const Case cases[] = {{"V0101__A001.wav", 0}, {"V01010_A01", 0},  {"V01010_N01", 13},
                        {"V01010_O01", 14},      {"V01010_U01", 14}, {"V01010_P01", 15},
                        {"V01010_Q01", 16},      {"V01010_Z01", 16}, {"V01010_701", -1},
                        {"short", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(VoiceSwitchIndex(c.file), c.index) << c.file;
  }
}

TEST(GameRecords, SaveTimeKeysOrderFileTimes) {
  const FileTime earlier{2026, 12, 31, 23, 59, 59};
  const FileTime later{2027, 1, 1, 0, 0, 0};
  EXPECT_LT(SaveTimeKey(earlier), SaveTimeKey(later));
  // Past 2^31 from 2058 on, and still ordered up to the last second of 2099.
  EXPECT_LT(SaveTimeKey({2057, 12, 31, 23, 59, 59}), SaveTimeKey({2058, 1, 1, 0, 0, 0}));
  // Here (99 * 12 + 11) * 31 + 30 = 37199 days, times 100000, plus 86399 seconds. That fits 32
  // bits only unsigned. A day has 86400 seconds, below 100000, so the time never carries into the
  // day.
  EXPECT_EQ(SaveTimeKey({2099, 12, 31, 23, 59, 59}), 3719986399u);
  EXPECT_EQ(SaveTimeKey({2026, 1, 1, 0, 0, 1}), ((26u * 12) * 31) * 100000 + 1);
  EXPECT_EQ(SaveTimeKey({2026, 3, 5, 1, 2, 3}), ((26u * 12 + 2) * 31 + 4) * 100000 + 3723);
}

TEST(GameRecords, TheStartStateAndTheTitleResetKeepWhatTheyMust) {
  // The fields are dirtied first, so that a value found later was really kept or reset by the two
  // calls.
  AllocateGameRecords();
  GameRecords& r = Records();
  r.message->effectShown = 1;
  r.message->lastHeroine = 7;
  r.message->skipState = 2;
  r.buttons->buttonState[2] = 0;
  r.bustups->slot[1].shown = 1;
  r.bustups->slot[1].place = 3;
  r.bustups->slot[1].name[0] = 'x';
  r.background->shown = 1;
  SetStartState(r);
  EXPECT_EQ(r.state->mainState, kMainStateTitle);
  EXPECT_EQ(r.state->showLogos, 1);
  EXPECT_EQ(r.message->bustupTint, 0xFFFFFF);
  EXPECT_EQ(r.buttons->buttonState[2], 1);
  ResetRecordsForTitle(r);
  EXPECT_EQ(r.message->skipState, 0);
  EXPECT_EQ(r.message->effectShown, 1);
  EXPECT_EQ(r.message->lastHeroine, 7);
  EXPECT_EQ(r.bustups->slot[1].shown, 0);
  EXPECT_EQ(r.bustups->slot[1].name[0], 0);
  // The reset hides the slot and empties its name but leaves its place alone.
  EXPECT_EQ(r.bustups->slot[1].place, 3);
  EXPECT_EQ(r.background->shown, 0);
  FreeGameRecords();
  EXPECT_EQ(Records().state, nullptr);
}

}  // namespace
