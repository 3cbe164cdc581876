// The save slots over the real script engine: slot files written by the save
// writer, summaries read back, the newest save, and saving and loading the
// main context.
#include "game/screens/save_slots.h"
#include "game/screens/script_variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/system/message_log_holder.h"
#include "game/system/script_context.h"
#include "tests/game/screens/game_context_fixture.h"

namespace {

// The third field is held at 0 and shows up in no expected text: {2027, 1, 0, 2, 3, 4, 5, 0} reads
// back as "2027/01/02 03:04:05". Tests need to vary just the day and the time, since year and
// month are the same for each call.
SystemTime At(uint16_t day, uint16_t hour, uint16_t minute = 0, uint16_t second = 0) {
  return SystemTime{2026, 12, 0, day, hour, minute, second, 0};
}

// Takes six of the eight fields, leaving out the third and the last, so two times that differ only
// there give the same key.
uint32_t KeyAt(const SystemTime& t) { return SaveTimeKey({t.year, t.month, t.day, t.hour, t.minute, t.second}); }

// The value starts at -1, so a read that stores nothing shows up as -1 instead of passing for a
// stored 0.
int32_t Int(const ScriptContext& context, int bank, uint32_t index) {
  int32_t value = -1;
  context.GetInt(bank, index, &value);
  return value;
}

std::string Str(const ScriptContext& context, uint32_t slot) {
  const char* text = nullptr;
  return context.GetString(kScriptString, slot, &text) == 1 && text ? text : "<none>";
}

// Allocates the game records for each test and frees them afterwards. The reference records_ is
// bound before the constructor body runs, so it refers to the table of pointers that
// AllocateGameRecords fills later; reading a record through it in a member initializer would come
// too early.
class SaveSlotsTest : public GameContextTest {
 protected:
  SaveSlotsTest() { AllocateGameRecords(); }
  ~SaveSlotsTest() override { FreeGameRecords(); }

  // Builds the key under which the fake file store and the fake file search know a slot: slot 5
  // becomes "savedata\save05.sav". The name needs 19 characters and a terminator, well within the
  // buffer.
  static std::string Path(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "savedata\\save%02d.sav", slot);
    return name;
  }

  // A slot file as a game of this program writes it: the marker, the date,
  // the given registers and flags.
  void WriteSlot(int slot, const SystemTime& written, int32_t date,
                 std::vector<std::pair<uint32_t, int32_t>> registers = {}, std::vector<uint32_t> flags = {},
                 bool marker = true) {
    // Each slot file comes from a new context, so nothing set for one slot leaks into the next.
    ScriptContext context;
    if (marker) context.SetString(kScriptString, kMarkerString, kSaveMarker);
    context.SetInt(kScriptRegister, 253, date);
    context.SetInt(kScriptRegister, 254, 3);
    // The caller's registers are applied after the defaults, so an entry for 253 or 254 replaces
    // them. The range test relies on this to store 9 in register 254.
    for (const auto& [index, value] : registers) context.SetInt(kScriptRegister, index, value);
    for (uint32_t flag : flags) context.SetInt(kScriptFlag, flag, 1);
    // SaveState takes the bare file name, so substr(9) cuts the nine characters of "savedata\" off
    // the path. A failed assertion leaves just this helper, before the write time is recorded.
    ASSERT_EQ(context.SaveState(Path(slot).substr(9).c_str(), 7), 1);
    // The write time lives in the fake search and not in the file. Tests can therefore age a slot
    // or make two slots equally new without touching their contents.
    search_.times[Path(slot)] = written;
  }

  GameRecords& records_ = Records();
};

// Rewrites slot 5 for each date and reads its summary back. Rows 0 to 3 hold staff 2 to 5
// throughout, while rows 4 and 5 depend on the date and on the flags that were saved.
TEST_F(SaveSlotsTest, SummaryShowsStaffByDateAndPeriodHires) {
  struct Case {
    int32_t date;
    std::vector<uint32_t> flags;
    int32_t extra[2];
    int rowsShown;
  };
  // Dates are month times 100 plus day, so 725 is 25 July. On 725, flags 2601 and 2602 give staff
  // 6 and 7, flag 2601 alone gives 6 and 8, and neither gives 7 and 8. The pairs 807/808 and
  // 821/822 sit on both sides of a change of period.
  const Case cases[] = {
      {718, {}, {0, 0}, 0},          {720, {}, {0, 0}, 4},
      {725, {2601, 2602}, {6, 7}, 6}, {725, {2601}, {6, 8}, 6},
      {725, {}, {7, 8}, 6},          {807, {2604}, {7, 8}, 6},
      {808, {2604}, {9, 11}, 6},     {821, {}, {10, 11}, 6},
      {822, {2607, 2608}, {12, 13}, 6},
  };
  for (const Case& c : cases) {
    // The parameters of one staff member lie 15 registers apart: 121, 136 and 151 belong to staff
    // 6. The values 150, -5 and 30 test the upper limit, the lower limit and a value that passes
    // unchanged.
    WriteSlot(5, At(1, 9), c.date, {{121, 150}, {136, -5}, {151, 30}, {117, 55}}, c.flags);
    SaveSlotSummary summary;
    ASSERT_EQ(ReadSlotSummary(5, &summary), 1) << c.date;
    // The row count follows from the date alone. On 718 it is 0 although the summary still carries
    // staff 2 to 5, so a caller must use this count and not look for zero ids.
    EXPECT_EQ(StaffRowsShown(summary.dateCode), c.rowsShown) << c.date;
    const int32_t expected[6] = {2, 3, 4, 5, c.extra[0], c.extra[1]};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(summary.staffIds[i], expected[i]) << c.date << " row " << i;
    EXPECT_EQ(summary.staffParams[0][0], 55);  // staff 2's first parameter, register 117
    // Registers 121, 136 and 151 reach row 4 only when staff 6 stands there, which is so in the
    // two 725 cases with flag 2601.
    if (c.extra[0] == 6) {
      // Staff 6: registers 121, 136, 151, held to 0-100.
      EXPECT_EQ(summary.staffParams[4][0], 100);
      EXPECT_EQ(summary.staffParams[4][1], 0);
      EXPECT_EQ(summary.staffParams[4][2], 30);
    }
  }
}

TEST_F(SaveSlotsTest, SummaryTextsAndValuesHeldInRange) {
  // Stores values beyond their ranges: 140 in register 161 comes back as stamina 100, and 9 in
  // register 254 as weekday 7. The 99 in register 722 is not pulled to the nearest heroine but
  // becomes 0.
  WriteSlot(7, SystemTime{2027, 1, 0, 2, 3, 4, 5, 0}, 803, {{161, 140}, {162, 1000}, {254, 9}, {722, 99}});
  SaveSlotSummary summary;
  ASSERT_EQ(ReadSlotSummary(7, &summary), 1);
  EXPECT_STREQ(summary.fileName, "save07.sav");
  EXPECT_STREQ(summary.dateText, "8/3");
  EXPECT_STREQ(summary.shortTime, "27/01/02 03:04");
  EXPECT_STREQ(summary.longTime, "2027/01/02 03:04:05");
  EXPECT_EQ(summary.stamina, 100);
  EXPECT_EQ(summary.weekday, 7);
  EXPECT_EQ(summary.topHeroine, 0);  // no icon, still a used row that loads
  EXPECT_TRUE(IsUsedSlot(summary));
  EXPECT_EQ(CheckSlotForLoad("save07.sav"), SlotLoadCheck::Current);

  struct Money {
    int32_t money;
    int32_t digits[5];
    bool separator;
  };
  // Digits run from ten thousands to units, with -1 for a blank leading place. 1000 gives blank,
  // 1, 0, 0, 0 and is the first amount with a separator. 123456 is held to 99999, -40 is held to
  // 0, and 0 still shows its units digit.
  const Money money[] = {
      {1000, {-1, 1, 0, 0, 0}, true},  {999, {-1, -1, 9, 9, 9}, false}, {20000, {2, 0, 0, 0, 0}, true},
      {0, {-1, -1, -1, -1, 0}, false}, {123456, {9, 9, 9, 9, 9}, true},  {-40, {-1, -1, -1, -1, 0}, false},
  };
  for (const Money& m : money) {
    int32_t digits[5];
    EXPECT_EQ(MoneyDigits(m.money, digits), m.separator) << m.money;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(digits[i], m.digits[i]) << m.money << " digit " << i;
  }
}

// Four ways for a slot to be unusable, one per row: slot 1 lacks the marker, slot 2 is cut in
// half, slot 3 was not written, and slot 4 comes from a context of other sizes.
TEST_F(SaveSlotsTest, ForeignTruncatedResizedAndMissingSlotsAreEmptyRowsThatCannotLoad) {
  WriteSlot(1, At(1, 9), 725, {}, {}, false);
  WriteSlot(2, At(1, 9), 725);
  std::vector<uint8_t>& file = saves_.files.at(Path(2));
  // The write time of slot 2 stays in the fake search, so the file is still found and its contents
  // have to give the damage away.
  file.resize(file.size() / 2);
  {
    // Slot 4 from a context sized otherwise than the game's: a save loads
    // only into a context of its own sizes.
    AddScript("resize.mes", "statement declare 3000 3000\nstop\n");
    ScriptContext other;
    ASSERT_EQ(other.LoadFile("resize.mes"), 1);
    int32_t command = 0;
    // The declare statement takes effect only when the script runs, so the context must step
    // before it is filled and saved in its new sizes.
    other.StepToCommand(&command);
    other.SetString(kScriptString, kMarkerString, kSaveMarker);
    other.SetInt(kScriptRegister, 253, 725);
    ASSERT_EQ(other.SaveState("save04.sav", 7), 1);
    search_.times[Path(4)] = At(1, 9);
  }
  SaveSlotSummary rows[kSlotsPerPage];
  // Row r of page 1 belongs to slot r and is stored at rows[r - 1]. An empty row still gets its
  // file name, as slot 3 shows, while its time text stays empty.
  ScanSaveSlots(1, rows);
  for (int row = 1; row <= 4; ++row) {
    EXPECT_FALSE(IsUsedSlot(rows[row - 1])) << row;
    EXPECT_STREQ(rows[row - 1].shortTime, "") << row;
  }
  EXPECT_STREQ(rows[2].fileName, "save03.sav");
  for (const char* name : {"save01.sav", "save02.sav", "save03.sav", "save04.sav"}) {
    EXPECT_EQ(CheckSlotForLoad(name), SlotLoadCheck::Refused) << name;
    ScriptContext main;
    // No notice callback is passed, because a refused slot has to be turned away before anyone is
    // asked. A new context per name keeps one refusal from affecting the next.
    EXPECT_EQ(LoadGame(main, records_, name, nullptr), 0) << name;
  }
  // None of the four refusals may mark a load as chosen, since the flag belongs to a load that
  // went through.
  EXPECT_EQ(records_.state->loadChosen, 0);
}

// Follows the cached result of FindLatestSave through its states: none found, not yet searched,
// cached but not matching, and cached and matching.
TEST_F(SaveSlotsTest, LatestSaveFindsTheNewestAndTrustsOnlyAMatchingCache) {
  GameStateRecord& state = *records_.state;
  EXPECT_EQ(FindLatestSave(state), 0);
  // An empty search is remembered as kNoSaveFound, which differs from 0. That is why the slot
  // written next goes unnoticed until the field is set back to 0.
  EXPECT_EQ(state.lastSaveSlot, kNoSaveFound);
  EXPECT_EQ(PlaceOfSlot(0).page, 1);
  EXPECT_EQ(PlaceOfSlot(0).row, 0);
  WriteSlot(3, At(1, 9), 725);
  EXPECT_EQ(FindLatestSave(state), 0) << "a search that found none is not repeated";

  // Zero stands for "not searched yet" and makes the next call look through the slots again.
  state.lastSaveSlot = 0;
  WriteSlot(40, At(2, 9), 725);
  WriteSlot(41, At(2, 9), 725);  // as new as 40: the lower slot wins
  ASSERT_EQ(FindLatestSave(state), 40);
  EXPECT_STREQ(state.lastSaveName, "save40.sav");
  EXPECT_EQ(state.lastSaveKey, KeyAt(At(2, 9)));
  // Pages and rows count from 1, with 15 rows to a page: slot 40 is two full pages, 30 slots, plus
  // row 10.
  EXPECT_EQ(PlaceOfSlot(40).page, 3);
  EXPECT_EQ(PlaceOfSlot(40).row, 10);

  // A cached slot whose name is another slot's is searched again.
  state.lastSaveSlot = 3;
  EXPECT_EQ(FindLatestSave(state), 40);
  // Here slot and name agree with each other, but no test file exists for 90, so their agreement
  // alone must not be enough to skip the search.
  state.lastSaveSlot = 90;
  std::strcpy(state.lastSaveName, "save90.sav");
  EXPECT_EQ(FindLatestSave(state), 40);
  // A matching cache is taken as it stands.
  state.lastSaveSlot = 3;
  std::strcpy(state.lastSaveName, "save03.sav");
  // Slot, name and key all fit slot 3 now. It is returned although slot 40 is a day newer, which
  // shows that a matching cache ends the call before the other slots are compared.
  state.lastSaveKey = KeyAt(At(1, 9));
  EXPECT_EQ(FindLatestSave(state), 3);
}

// Prepares a running game in main_ and in the shared records, to be saved in slot 18 and loaded
// into the separate context main. The log is built on main_, so main_ has to be declared before
// it. The two contexts are kept apart so that values left over from saving cannot pass for loaded
// ones.
class SaveGameTest : public SaveSlotsTest {
 protected:
  SaveGameTest() {
    // Command 42 identifies this script: a test that steps the loaded context and gets 42 knows
    // that the day script is the one running.
    AddScript("DAY0725.MES", "command 42\nstop\n");
    // This time is stored in the save as the key of the script. A test makes the script count as
    // updated by moving the time to day 5.
    search_.times["DAY0725.MES"] = At(1, 8);
    main_.SetString(kScriptString, kScriptNameSlot, "DAY0725.MES");
    main_.SetInt(kScriptRegister, 253, 725);
    main_.SetInt(kScriptRegister, 254, 5);
    main_.SetInt(kScriptRegister, 162, 20000);
    main_.SetInt(kScriptFlag, 2601, 1);
    // Heroine n has her value in register 100 + n, so the loop gives all fifteen 10, and the next
    // two lines raise heroines 3 and 5.
    for (uint32_t h = 0; h < 15; ++h) main_.SetInt(kScriptRegister, 101 + h, 10);
    main_.SetInt(kScriptRegister, 103, 40);  // heroines 3 and 5 tie: the first wins
    main_.SetInt(kScriptRegister, 105, 40);
    MessageState& message = *records_.message;
    message.effectColour = 1;
    message.effectShown = 1;
    message.bustupEffect = 6;
    message.bustupTint = 0x123456;
    message.commandId = 17;
    MenuButtonState& buttons = *records_.buttons;
    for (int i = 0; i < 4; ++i) buttons.buttonState[i] = i;
    buttons.windowAllowed = 1;
    buttons.infoTranslucent = 1;
    buttons.infoAllowed = 1;
    std::strcpy(buttons.placeName, "kitchen");
    std::strcpy(records_.background->name, "BG_SHOP");
    records_.background->shown = 1;
    std::strcpy(records_.bustups->slot[1].name, "BU_LEFT");
    records_.bustups->slot[1].place = 2;
    std::strcpy(records_.loopSounds->channel[0].name, "BGM_01.mp2");
    records_.loopSounds->channel[0].playing = 1;
    records_.loopSounds->channel[0].volumeStep = 2;
    std::strcpy(records_.loopSounds->channel[2].name, "ME011.wav");  // recorded but stopped
    log_.AddEntry("a line");
    // The write time of slot 18 is set in advance, because the summary and the cached key both
    // take it from the fake search after saving.
    search_.times[Path(18)] = At(3, 10, 30, 15);
  }

  ScriptContext main_;
  _BACKLOG log_{main_, 100};
  ScriptContext main;  // the game that loads
};

// Saves once, then checks the result from three sides: the chunks in the file, the variables a
// plain context reads from it, and the summary and cache left in memory.
TEST_F(SaveGameTest, SavingKeepsTheSceneTheMarkerAndTheLog) {
  SaveSlotSummary summary;
  ASSERT_EQ(SaveGame(main_, records_, log_, 18, &summary), 1);
  const auto chunks = Chunks("save18.sav");
  for (const char* tag : {".reg", ".flg", ".nrg", ".mes", ".log"}) EXPECT_EQ(chunks.count(tag), 1u) << tag;

  ScriptContext saved;
  ASSERT_EQ(saved.LoadState("save18.sav", 7), 1);
  EXPECT_EQ(Str(saved, kMarkerString), kSaveMarker);
  EXPECT_EQ(Int(saved, kScriptRegister, kTopHeroineRegister), 3);
  // Registers are signed and the key is an unsigned 32-bit value, so the register is cast back
  // before the comparison. A key past 2^31 would otherwise look negative.
  EXPECT_EQ(uint32_t(Int(saved, kScriptRegister, kScriptKeyRegister)), KeyAt(At(1, 8)));
  EXPECT_EQ(Str(saved, kSavedScriptString), "DAY0725.MES");
  // Registers 714 to 718 hold the five message fields in the order the fixture sets them, and 701
  // to 704 the four button states.
  const int32_t scene[] = {1, 1, 6, 0x123456, 17};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Int(saved, kScriptRegister, 714 + i), scene[i]) << i;
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Int(saved, kScriptRegister, 701 + i), int32_t(i));
  EXPECT_EQ(Str(saved, kPlaceNameString), "kitchen");
  EXPECT_EQ(Str(saved, kBackgroundString), "BG_SHOP");
  // Array entries map to consecutive strings: loop channel 0 goes to string 107 and channel 2 to
  // string 109. The latter is empty because that channel had a name but was not playing, so a load
  // would not start it again.
  EXPECT_EQ(Str(saved, 103), "BU_LEFT");
  EXPECT_EQ(Int(saved, kScriptRegister, 712), 2);
  EXPECT_EQ(Str(saved, 107), "BGM_01.mp2");
  EXPECT_EQ(Int(saved, kScriptRegister, 719), 2);
  EXPECT_EQ(Str(saved, 109), "");

  EXPECT_EQ(summary.topHeroine, 3);
  EXPECT_EQ(summary.dateCode, 725);
  EXPECT_EQ(summary.staffIds[4], 6);
  EXPECT_STREQ(summary.longTime, "2026/12/03 10:30:15");
  const GameStateRecord& state = *records_.state;
  EXPECT_EQ(state.lastSaveSlot, 18);
  EXPECT_STREQ(state.lastSaveName, "save18.sav");
  EXPECT_EQ(state.lastSaveKey, KeyAt(At(3, 10, 30, 15)));
  // Slot 18 is 15 + 3, the third row of page 2. The answer comes from the cache that SaveGame has
  // just filled.
  EXPECT_EQ(PlaceOfSlot(FindLatestSave(*records_.state)).row, 3);
}

// The first save leaves a good file with date 725, and the second one fails while replacing it.
// The old file must survive, and the summary must describe it and not the game in memory.
TEST_F(SaveGameTest, AFailedSaveKeepsTheLastSaveAndShowsTheFileOnDisk) {
  SaveSlotSummary summary;
  ASSERT_EQ(SaveGame(main_, records_, log_, 18, &summary), 1);
  // With 18 still cached, a failed save that wrongly stored its own slot would go unnoticed. The
  // value 40 makes such a change visible.
  records_.state->lastSaveSlot = 40;  // as another slot's later save left it
  main_.SetInt(kScriptRegister, 253, 801);
  saves_.failReplace = true;
  EXPECT_EQ(SaveGame(main_, records_, log_, 18, &summary), 0);
  EXPECT_EQ(records_.state->lastSaveSlot, 40);
  EXPECT_EQ(summary.dateCode, 725) << "the row shows what the file holds";
}

// The day script keeps its write time here, so the load takes the saved state as it is, without a
// notice and without running the day again.
TEST_F(SaveGameTest, LoadingAtTheSameScriptKeepsTheStateAndNamesTheLogFile) {
  SaveSlotSummary summary;
  ASSERT_EQ(SaveGame(main_, records_, log_, 18, &summary), 1);
  // A file may hold a longer place name than the record's field.
  ScriptContext edited;
  ASSERT_EQ(edited.LoadState("save18.sav", 15), 1);
  // 100 characters go in and 63 come out, the most the record's field can hold with its
  // terminator.
  edited.SetString(kScriptString, kPlaceNameString, std::string(100, 'q').c_str());
  ASSERT_EQ(edited.SaveState("save18.sav", 15), 1);

  // The flag is set in the loading context and not in the save, so it survives only if the load
  // merges it and does not simply overwrite the flags.
  main.SetInt(kScriptFlag, 3501, 1);
  // Saving and loading share the same records, so the field is cleared first; otherwise the old 17
  // would pass without being restored.
  records_.message->commandId = 0;
  bool asked = false;
  // The comma expression notes the call and still answers 1, which means go on. A notice shown by
  // mistake is thus reported by the next check and not as a refused load.
  ASSERT_EQ(LoadGame(main, records_, "save18.sav", [&] { return asked = true, 1; }), 1);
  EXPECT_FALSE(asked);
  EXPECT_EQ(records_.state->loadChosen, 1);
  EXPECT_EQ(Str(main, kLogFileString), "save18.sav");
  EXPECT_EQ(Int(main, kScriptRegister, 253), 725);
  EXPECT_EQ(Int(main, kScriptFlag, 3501), 1) << "a picture earned before the load is kept";
  EXPECT_EQ(records_.message->commandId, 17);
  EXPECT_EQ(records_.buttons->buttonState[3], 3);
  EXPECT_EQ(std::strlen(records_.buttons->placeName), 63u);
}

// When the script on disk differs in time from the one recorded in the save, its saved position no
// longer fits. The load then asks, restores the checkpoint taken at the start of the day, runs the
// start script and begins the day script anew.
TEST_F(SaveGameTest, AnUpdatedScriptRestartsTheDayFromTheCheckpoint) {
  AddScript("SYSINIT.MES", "expr r900 7 =\ncommand 1\nstop\n");
  // Checkpoint copies lie at fixed distances: register 5 at 2001 + 5, flag 10 at 5001 + 10, string
  // 3 at 201 + 3. The live register 5 holds 66, so reading 55 after the load proves that the copy
  // was used.
  main_.SetInt(kScriptRegister, 2006, 55);  // the checkpoint of register 5, flag 10, string 3
  main_.SetInt(kScriptRegister, 5, 66);
  main_.SetInt(kScriptFlag, 5011, 1);
  main_.SetInt(kScriptFlag, 3100, 1);
  main_.SetString(kScriptString, 204, "morning");
  SaveSlotSummary summary;
  ASSERT_EQ(SaveGame(main_, records_, log_, 18, &summary), 1);
  search_.times["DAY0725.MES"] = At(5, 8);

  main.SetInt(kScriptFlag, 3501, 1);
  EXPECT_EQ(CheckSlotForLoad("save18.sav"), SlotLoadCheck::Updated);
  // An answer of 0 from the notice ends the load before the context is touched, which is why
  // register 5 still reads 0.
  EXPECT_EQ(LoadGame(main, records_, "save18.sav", [] { return 0; }), 0) << "a quit in the notice";
  EXPECT_EQ(Int(main, kScriptRegister, 5), 0);
  EXPECT_EQ(records_.state->loadChosen, 0);

  int notices = 0;
  // The first call returns 1 and so accepts. The counter then proves that the player was asked
  // exactly once.
  ASSERT_EQ(LoadGame(main, records_, "save18.sav", [&] { return ++notices; }), 1);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(Int(main, kScriptRegister, 5), 55);
  EXPECT_EQ(Int(main, kScriptFlag, 10), 1);
  // Flag 2601 was set in the running game, but its checkpoint copy was not, so the restart clears
  // it.
  EXPECT_EQ(Int(main, kScriptFlag, 2601), 0) << "flags below 3001 come from the checkpoint";
  EXPECT_EQ(Int(main, kScriptFlag, 3100), 1) << "flags from 3001 on are the save's";
  EXPECT_EQ(Int(main, kScriptFlag, 3501), 1);
  EXPECT_EQ(Str(main, 3), "morning");
  // The log file name stays empty, unlike in a load that keeps the state, because the day starts
  // over without its earlier lines.
  EXPECT_EQ(Str(main, kLogFileString), "");
  EXPECT_EQ(Int(main, kScriptRegister, 900), 7) << "the start script ran after the checkpoint";
  int32_t command = 0;
  ASSERT_EQ(main.StepToCommand(&command), 1);
  EXPECT_EQ(command, 42) << "the saved script runs next";
}

// Covers two failures at different moments: a script name that is refused before loading starts,
// and a file that breaks after the first check has accepted it.
TEST_F(SaveGameTest, LoadRefusesAPathInTheScriptSlotAndAFileThatFailsToLoad) {
  SaveSlotSummary summary;
  ASSERT_EQ(SaveGame(main_, records_, log_, 18, &summary), 1);
  {
    ScriptContext edited;
    ASSERT_EQ(edited.LoadState("save18.sav", 15), 1);
    edited.SetString(kScriptString, kSavedScriptString, "..\\x");
    ASSERT_EQ(edited.SaveState("save19.sav", 15), 1);
  }
  EXPECT_EQ(CheckSlotForLoad("save19.sav"), SlotLoadCheck::Refused);
  EXPECT_EQ(LoadGame(main, records_, "save19.sav", nullptr), 0);

  // The file breaks while the update notice is shown: the load answers 0.
  search_.times["DAY0725.MES"] = At(5, 8);
  EXPECT_EQ(LoadGame(main, records_, "save18.sav",
                     [&] {
                       // The callback cuts the file while the load waits for the answer. Success
                       // of the first check therefore cannot stand in for the result of the actual
                       // read.
                       saves_.files.at(Path(18)).resize(20);
                       return 1;
                     }),
            0);
  EXPECT_EQ(records_.state->loadChosen, 0);
}

// Checks which voice is picked for a heroine, a state and a draw. Heroine 0 and the impossible 99
// share one voice, so a damaged value still yields a name.
TEST_F(SaveGameTest, TopHeroineAndQuestionVoices) {
  EXPECT_EQ(FindTopHeroine(main_, kMainStateScenario), 3);
  // The title has no running game to rank heroines from, so the answer is 0 although main_ still
  // holds the tied values.
  EXPECT_EQ(FindTopHeroine(main_, kMainStateTitle), 0);
  PersistentFlags& persistent = *records_.persistent;
  EXPECT_STREQ(PickSaveVoice(0, main_, 0), "SY00493Z.wav");
  EXPECT_STREQ(PickSaveVoice(99, main_, 0), "SY00493Z.wav");
  EXPECT_STREQ(PickLoadVoice(15, main_, kMainStateScenario, persistent, 0), "SY01526O.wav");
  EXPECT_STREQ(PickSaveVoice(12, main_, 2), "SY01345L.wav");
  EXPECT_STREQ(PickLoadVoice(12, main_, kMainStateScenario, persistent, 3), "SY01341L.wav");
  // The eighth heroine: her route flags in the scenario, her unlock in the title.
  EXPECT_STREQ(PickSaveVoice(8, main_, 0), "SY01828H.wav");
  main_.SetInt(kScriptFlag, 2104, 1);
  EXPECT_STREQ(PickSaveVoice(8, main_, 0), "SY01827H.wav");
  EXPECT_STREQ(PickLoadVoice(8, main_, kMainStateScenario, persistent, 0), "SY01821H.wav");
  // Word 7 belongs to heroine 8. It goes in as 1 and comes out as 0 because flag 153 is not set,
  // and once the flag is set it becomes 1. The title pick thus brings the word in line with the
  // script flag before choosing.
  persistent.word[7] = 1;
  EXPECT_STREQ(PickLoadVoice(8, main_, kMainStateTitle, persistent, 0), "SY01822H.wav");
  EXPECT_EQ(persistent.word[7], 0);
  main_.SetInt(kScriptFlag, 153, 1);
  EXPECT_STREQ(PickLoadVoice(8, main_, kMainStateTitle, persistent, 0), "SY01821H.wav");
  EXPECT_EQ(persistent.word[7], 1);
}

}  // namespace
