// The script context wrapper over the real engine: game commands and their
// arguments by kind, variable ranges, save files, extended memory and the
// main context's read-text history.
#include "game/system/script_context.h"
#include "tests/game/system/framework_fixture.h"

namespace {

using ScriptContextTest = FrameworkTest;

// The command number counts as argument 1, so r5 is argument 2 and the joined text argument 7.
// Index 0 answers the command number too. A register or flag arrives as its value (12 and 1), not
// as its index.
TEST_F(ScriptContextTest, GameCommandArgumentsArriveByKindOneBased) {
  AddScript("args.mes", R"(
expr r5 12 =
expr f3 1 =
expr s4 "slot" =
command 9 r5 f3 s4 "text" 42 ( "jo" "ined" + )
stop
)");
  ScriptContext context;
  ASSERT_EQ(context.LoadFile("args.mes"), 1);
  int32_t command = -1;
  ASSERT_EQ(context.StepToCommand(&command), 1);
  EXPECT_EQ(command, 9);

  const std::pair<uint32_t, int32_t> ints[] = {{0, 9}, {1, 9}, {2, 12}, {3, 1}, {6, 42}};
  for (const auto& [index, expected] : ints) {
    int32_t value = -1;
    EXPECT_EQ(context.GetArgInt(index, &value), 1) << index;
    EXPECT_EQ(value, expected) << index;
  }
  const std::pair<uint32_t, const char*> texts[] = {{4, "slot"}, {5, "text"}, {7, "joined"}};
  for (const auto& [index, expected] : texts) {
    const char* text = nullptr;
    EXPECT_EQ(context.GetArgString(index, &text), 1) << index;
    EXPECT_STREQ(text, expected) << index;
  }

  // A joined text is a temporary: handed out as the pointer itself.
  const char* joined = nullptr;
  context.GetArgString(7, &joined);
  const char* again = nullptr;
  context.GetArgString(7, &again);
  EXPECT_EQ(joined, again);

  // Past the last argument: 0, out unchanged; another kind: out unchanged.
  int32_t untouched = -5;
  EXPECT_EQ(context.GetArgInt(8, &untouched), 0);
  // Argument 4 is a text, yet the call answers 1 and writes nothing. A 1 therefore means that the
  // argument exists, not that the out value was set, and a caller has to preset it.
  EXPECT_EQ(context.GetArgInt(4, &untouched), 1);
  EXPECT_EQ(untouched, -5);
  const char* noText = "keep";
  EXPECT_EQ(context.GetArgString(8, &noText), 0);
  EXPECT_EQ(context.GetArgString(2, &noText), 1);
  EXPECT_STREQ(noText, "keep");

  // The script has ended: 0, command id unchanged, and again.
  for (int i = 0; i < 2; ++i) {
    command = 77;
    EXPECT_EQ(context.StepToCommand(&command), 0);
    EXPECT_EQ(command, 77);
  }
}

// After a failed load the context has nothing to run, so stepping answers 0 just as it does at a
// script's end.
TEST_F(ScriptContextTest, LoadFileNeedsTheFileToBeFound) {
  ScriptContext context;
  EXPECT_EQ(context.LoadFile("absent.mes"), 0);
  int32_t command = 3;
  EXPECT_EQ(context.StepToCommand(&command), 0);
  EXPECT_EQ(command, 3);
}

// The bounds are inclusive, and a last of 0 turns the first into the upper bound: (9, 0) clears 0
// to 9, (5, 9) clears 5 to 9 and (0, 0) clears entry 0 alone.
TEST_F(ScriptContextTest, FillRangeClearsFromZeroOrBetweenBounds) {
  struct Case {
    uint32_t first, last;
    std::vector<int> cleared;  // of registers 0-11
  } cases[] = {{9, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {5, 9, {5, 6, 7, 8, 9}}, {0, 0, {0}}};
  for (const Case& c : cases) {
    ScriptContext context;
    for (uint32_t i = 0; i < 12; ++i) {
      // No start value is 0 or empty, so an entry that was cleared differs from one that was left
      // alone, entry 0 included.
      context.SetInt(kScriptRegister, i, 100 + int(i));
      context.SetString(kScriptString, i, "x");
    }
    EXPECT_EQ(context.FillRange(kScriptRegister, c.first, c.last), 1);
    EXPECT_EQ(context.FillRange(kScriptString, c.first, c.last), 1);
    for (uint32_t i = 0; i < 12; ++i) {
      const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), int(i)) != c.cleared.end();
      int32_t value = -1;
      ASSERT_EQ(context.GetInt(kScriptRegister, i, &value), 1);
      EXPECT_EQ(value, cleared ? 0 : 100 + int(i)) << c.first << "-" << c.last << " register " << i;
      const char* text = nullptr;
      context.GetString(kScriptString, i, &text);
      EXPECT_STREQ(text, cleared ? "" : "x") << c.first << "-" << c.last << " string " << i;
    }
  }
}

TEST_F(ScriptContextTest, CopyRangeTakesEachBankAndEmptiesUnreadableStrings) {
  ScriptContext source, target;
  source.SetInt(kScriptFlag, 20, 1);
  source.SetInt(kScriptFlag, 21, 1);
  source.SetInt(kScriptRegister, 7, -3);
  source.SetString(kScriptString, 30, "first");  // slot 31 holds nothing
  target.SetString(kScriptString, 3, "old");

  // The fields are bank, first target index, count, source and first source index: flags 20 to 22
  // go to 0 to 2, and flag 22, which was not set, arrives as 0.
  ScriptRange flags{kScriptFlag, 0, 3, {}, 20};
  flags.source.context = &source;
  ScriptRange registers{kScriptRegister, 100, 1, {}, 7};
  registers.source.context = &source;
  // Strings 30 and 31 go to 2 and 3. Slot 31 has no text, so "old" in target slot 3 has to become
  // empty rather than survive the copy.
  ScriptRange strings{kScriptString, 2, 2, {}, 30};
  strings.source.context = &source;
  EXPECT_EQ(target.CopyRange(flags), 1);
  EXPECT_EQ(target.CopyRange(registers), 1);
  EXPECT_EQ(target.CopyRange(strings), 1);

  int32_t value = -1;
  const int32_t expectedFlags[] = {1, 1, 0};
  for (uint32_t i = 0; i < 3; ++i) {
    target.GetInt(kScriptFlag, i, &value);
    EXPECT_EQ(value, expectedFlags[i]) << i;
  }
  target.GetInt(kScriptRegister, 100, &value);
  EXPECT_EQ(value, -3);
  const char* text = nullptr;
  target.GetString(kScriptString, 2, &text);
  EXPECT_STREQ(text, "first");
  target.GetString(kScriptString, 3, &text);
  EXPECT_STREQ(text, "");

  // Neither a context nor a file name is given as the source, so there is nothing to copy from and
  // the call answers 0.
  ScriptRange noSource{kScriptRegister, 0, 1, {}, 0};
  EXPECT_EQ(target.CopyRange(noSource), 0);
}

TEST_F(ScriptContextTest, LoadFromFileTriesDatThenSavExtensions) {
  // Each file holds register 0 = its number.
  auto save = [&](const char* name, int32_t number) {
    // A fresh writer for each file keeps values of an earlier save out of the next one.
    ScriptContext writer;
    writer.SetInt(kScriptRegister, 0, number);
    ASSERT_EQ(writer.SaveState(name, kChunkMaskRegisters), 1);
  };
  save("only.sav", 1);
  save("both.DAT", 2);
  save("both.sav", 3);
  save("given.dat", 4);

  // A bare "both" has two candidates and has to yield 2, from the DAT file, not 3. "only" falls
  // through to its sav file, and names that already carry an extension are found as they stand.
  const std::pair<const char*, int32_t> cases[] = {{"only", 1}, {"both", 2}, {"given.dat", 4}, {"only.sav", 1}};
  for (const auto& [name, number] : cases) {
    ScriptContext context;
    // Register 0 of the file goes to register 10 of the context, so the value checked below comes
    // from the ranged copy.
    ScriptRange range{kScriptRegister, 10, 1, {}, 0};
    range.source.fileName = name;
    EXPECT_EQ(context.LoadFromFile(range), 1) << name;
    int32_t value = -1;
    context.GetInt(kScriptRegister, 10, &value);
    EXPECT_EQ(value, number) << name;
  }
  for (const char* missing : {"none", "none.dat", "none.sav"}) {
    ScriptContext context;
    ScriptRange range{kScriptRegister, 10, 1, {}, 0};
    range.source.fileName = missing;
    EXPECT_EQ(context.LoadFromFile(range), 0) << missing;
  }
}

TEST_F(ScriptContextTest, ExtendedMemorySizeSucceedsAlsoWithoutABlock) {
  ScriptContext context;
  uint32_t size = 99;
  EXPECT_EQ(context.GetExtMemorySize(&size), 1);
  EXPECT_EQ(size, 0u);
  ASSERT_EQ(device_.AllocateExtMemory(context.GetHandle(), 64), 0);
  EXPECT_EQ(context.GetExtMemorySize(&size), 1);
  EXPECT_EQ(size, 64u);

  const uint8_t written[4] = {1, 2, 3, 4};
  EXPECT_EQ(context.WriteExtMemory(written, 60, 4), 1);
  // Bytes 62 to 65 would pass the end of the 64-byte block, so the write is refused as a whole.
  // The read below still finds 3 and 4 in bytes 62 and 63, which a partial write would have
  // replaced with 1 and 2.
  EXPECT_EQ(context.WriteExtMemory(written, 62, 4), 0);
  uint8_t read[4] = {};
  EXPECT_EQ(context.ReadExtMemory(read, 60, 4), 1);
  EXPECT_EQ(std::memcmp(read, written, 4), 0);
  EXPECT_EQ(context.ZeroExtMemory(), 1);
  context.ReadExtMemory(read, 60, 4);
  EXPECT_EQ(read[0] | read[1] | read[2] | read[3], 0);
}

// Close drops the handle, so neither a second Close nor the destructor at the end of the block
// hands it back again. A context that was not closed by hand is closed by its destructor, as the
// plain one shows.
TEST_F(ScriptContextTest, ClosedContextIsHandedBackOnce) {
  SHELL* handle = nullptr;
  {
    ScriptContext context(ContextRole::Main);
    handle = context.GetHandle();
    ASSERT_NE(handle, nullptr);
    context.Close();
    EXPECT_EQ(context.GetHandle(), nullptr);
    context.Close();
  }
  EXPECT_EQ(script_.closed, std::vector<SHELL*>{handle});
  SHELL* plain = nullptr;
  {
    ScriptContext context;
    plain = context.GetHandle();
  }
  EXPECT_EQ(script_.closed, (std::vector<SHELL*>{handle, plain}));
}

// Read flags seen by the running main context, one per command 1.
std::vector<int32_t> readFlags;

// A main context steps "SYSINIT.MES", when found, to its end and closes,
// recording the read flag of each command 1.
int RunMainContext(bool record) {
  ScriptContext context(ContextRole::Main);
  if (context.LoadFile("SYSINIT.MES")) {
    // The command is set back to 0 before each step, and a step that answers 0 ends the loop.
    // Argument 1 is the command number, so the flag is read from argument 2.
    for (int32_t command = 0; context.StepToCommand(&command); command = 0) {
      int32_t flag = -1;
      if (record && command == 1 && context.GetArgInt(2, &flag)) readFlags.push_back(flag);
    }
  }
  context.Close();
  return 0;
}

// Both messages report through flag 10, which the following command passes out. The first run sees
// 0 twice; the second, in a new context, sees 1 twice, which it can know only from the history
// file that the first run left in saves_.
TEST_F(ScriptContextTest, MainContextKeepsTheReadTextHistoryAcrossRuns) {
  AddScript("SYSINIT.MES", R"(
message 0 10 "first"
command 1 f10
message 0 10 "second"
command 1 f10
stop
)");
  readFlags.clear();
  EXPECT_EQ(RunMainContext(true), 0);
  EXPECT_EQ(readFlags, (std::vector<int32_t>{0, 0}));
  const std::vector<uint8_t>& history = saves_.files.at("savedata\\history.dat");
  ASSERT_GE(history.size(), 16u);
  EXPECT_EQ(std::string(history.begin(), history.begin() + 4), "save");
  const auto chunks = Chunks("history.dat");
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks.begin()->first, ".his");

  readFlags.clear();
  EXPECT_EQ(RunMainContext(true), 0);
  EXPECT_EQ(readFlags, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(script_.closed.size(), size_t(script_.created));
}

// No start script is added, so LoadFile fails and no command is stepped. The history file then
// comes from opening and closing the main context alone.
TEST_F(ScriptContextTest, MainRunWithoutStartScriptStillWritesTheHistory) {
  EXPECT_EQ(RunMainContext(false), 0);
  EXPECT_EQ(saves_.files.count("savedata\\history.dat"), 1u);
}

}  // namespace
