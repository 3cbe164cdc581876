/*
 * Checks that a script context saved under a chunk mask can be taken up by another context. A
 * typical test assembles a small script, steps it to a command, saves the context and loads the
 * file into a new one. It then compares single values, the serialised chunks or the next results
 * of Run. Save and Load each take their own mask, so a load may use fewer chunks than the file
 * holds. The fixture keeps the files in storage_, outside any context, so what one context saves
 * another can load.
 */
#include <cstring>

#include "tests/script/state/save_state_fixture.h"

namespace {

// Copies the header out of the byte vector instead of casting the pointer, so alignment does not
// matter. The file must hold at least sizeof(SaveHeader) bytes; nothing here checks that.
SaveHeader HeaderOf(const Bytes& file) {
  SaveHeader header;
  std::memcpy(&header, file.data(), sizeof(header));
  return header;
}

TEST_F(SaveStateTest, FreshContextWithMask7IsCodedAndRepeatable) {
  ASSERT_EQ(Save(Shell(), "sys.sav", kSystemDataChunks), 0);
  const Bytes first = File("sys.sav");
  SaveHeader header = HeaderOf(first);
  EXPECT_EQ(std::memcmp(first.data(), "save", 4), 0);
  EXPECT_EQ(header.totalSize, first.size());
  // The parts add up to 4260 bytes before coding. The stored size must come out smaller, which
  // shows that the payload was coded and not just copied.
  EXPECT_EQ(header.payloadSize, 4108u + 140 + 12);
  EXPECT_LT(header.storedSize, header.payloadSize);

  // Saving the unchanged context again must give the same bytes under the same name: the file is
  // replaced, not added to, so storage still holds one file.
  ASSERT_EQ(Save(Shell(), "sys.sav", kSystemDataChunks), 0);
  EXPECT_EQ(File("sys.sav"), first);
  EXPECT_EQ(storage_.files.size(), 1u);
}

// Every chunk's part of a context comes back in another context.
TEST_F(SaveStateTest, EveryChunkRoundTrips) {
  ScriptAssembler script;
  script.Message(1, 20, {"first"}).Message(1, 20, {"second"}).Command({Arg::Int(9)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  SHELL& from = Shell();
  ASSERT_EQ(Step().kind, kStepCommand);  // both messages read
  from.SetRegister(3, -5);
  from.SetRegister(1023, 77);
  from.SetFlag(0, 1);
  from.SetFlag(1021, 1);
  from.SetString(0, "speaker", 0);
  // The middle one of these three two-byte characters, 81 5E, reads back as a single newline, so
  // the text expected below is five bytes long, not six.
  from.SetString(511, "\x82\xA0\x81\x5E\x82\xA2", 0);
  ASSERT_EQ(from.log.SetCapacity(3), 0);
  const char extra[] = {1, 2, 3};
  // With capacity 3 the fourth entry pushes out the oldest, "a". Index 0 is the newest, so after
  // loading "dddd" is at 0, "ccc" at 1 and "bb" at 2.
  for (const char* text : {"a", "bb", "ccc", "dddd"}) from.log.AddEntry(text, extra, 3);
  ASSERT_EQ(from.AllocateExtMemory(64), 0);
  ASSERT_EQ(from.WriteExtMemory("memory", 10, 6), 0);
  ASSERT_EQ(Save(from, "all.sav", kAllChunks), 0);

  SHELL& to = NewShell();
  ASSERT_EQ(Load(to, "all.sav", kAllChunks), 0);
  // Comparing the serialised form of both contexts covers state that the single checks below do
  // not reach; those checks show that the loaded values also work through the normal accessors.
  EXPECT_EQ(WriteChunks(to, kAllChunks), WriteChunks(from, kAllChunks));
  int32_t value;
  to.GetRegister(3, &value);
  EXPECT_EQ(value, -5);
  to.GetFlag(1021, &value);
  EXPECT_EQ(value, 1);
  const char* text;
  ASSERT_EQ(to.GetString(511, &text), 0);
  EXPECT_STREQ(text, "\x82\xA0\n\x82\xA2");
  char* entry;
  void* entryExtra;
  uint32_t extraBytes;
  ASSERT_EQ(to.log.GetEntry(0, &entry, &entryExtra, &extraBytes), 0);
  EXPECT_STREQ(entry, "dddd");
  EXPECT_EQ(extraBytes, 3u);
  EXPECT_EQ(to.log.GetEntry(2, &entry, nullptr, nullptr), 0);
  EXPECT_STREQ(entry, "bb");
  char memory[6];
  ASSERT_EQ(to.ReadExtMemory(memory, 10, 6), 0);
  EXPECT_EQ(std::memcmp(memory, "memory", 6), 0);
  uint32_t firstBit;
  // The lookup uses upper case although the script is main.mes, so the restored index must still
  // ignore case. The script's two messages own two consecutive bits, both read before the save.
  ASSERT_EQ(to.readText.Find("MAIN.MES", &firstBit), 0);
  EXPECT_TRUE(to.readText.IsRead(firstBit));
  EXPECT_TRUE(to.readText.IsRead(firstBit + 1));
}

// The main script loads "sub.mes" into slot 1 and calls it; the sub-script
// shows a message, issues command 12 and returns, then main issues 13.
ScriptAssembler PendingMain() {
  ScriptAssembler main;
  main.ExpressionStatement(AssignRegister(5, 7))
      .Statement(Opcode::Call, {Arg::Text("sub.mes"), Arg::Int(1)})
      .Statement(Opcode::Call, {Arg::Int(1)})
      .Command({Arg::Int(13)})
      .End();
  return main;
}

ScriptAssembler PendingSub() {
  ScriptAssembler sub;
  // With register 5 at 7 and string 3 at "slot three", the command carries 12, 7, "abc", "slot
  // three" and "temp". The last text is joined from two pieces at run time, so it stands nowhere
  // in the script as a whole.
  sub.Message(0, 10, {"hello"})
      .Command({Arg::Int(12), Arg::Register(5), Arg::Text("abc"), Arg::String(3),
                Arg::Expr(Expression().Text("te").Text("mp").Op(Operator::Add))})
      .Statement(Opcode::FarReturn)
      .End();
  return sub;
}

// A command argument detached from its context. Text is held by content and value stays 0 for it,
// so the defaulted comparison never compares the addresses of two contexts' texts.
struct SeenArg {
  int32_t kind;
  std::string text;  // kind 4: the text
  intptr_t value;    // other kinds
  bool operator==(const SeenArg&) const = default;
};

std::vector<SeenArg> ArgsOf(const StepResult& result) {
  std::vector<SeenArg> args;
  for (uint32_t i = 0; i < result.argumentCount; ++i) {
    const CommandArg& arg = result.arguments[i];
    if (arg.kind == kCommandArgText) {
      args.push_back({arg.kind, reinterpret_cast<const char*>(arg.value), 0});
    } else {
      args.push_back({arg.kind, "", arg.value});
    }
  }
  return args;
}

// The save is made while the sub-script's command 12 is outstanding. The new context must issue
// that command again with equal arguments, not skip it, because its effect is not known to be
// finished. The next Run must then return through the call into main.mes and issue 13, so the call
// stack has to survive as well.
TEST_F(SaveStateTest, APendingCommandIsHandedAgainAfterLoading) {
  AddFile("sub.mes", PendingSub());
  ASSERT_EQ(LoadMain(PendingMain()), 0);
  Shell().SetString(3, "slot three", 0);
  const StepResult pending = Step();
  ASSERT_EQ(pending.kind, kStepCommand);
  const std::vector<SeenArg> args = ArgsOf(pending);
  ASSERT_EQ(args.size(), 5u);
  ASSERT_EQ(args[4].text, "temp");
  ASSERT_EQ(Save(Shell(), "slot.sav", kSlotChunks), 0);

  // No script is loaded by hand here: loading the state alone has to make both main.mes and
  // sub.mes runnable.
  SHELL& to = NewShell();
  ASSERT_EQ(Load(to, "slot.sav", kSlotChunks), 0);
  StepResult again{};
  ASSERT_EQ(to.Run(&again), 0);
  EXPECT_EQ(again.kind, kStepCommand);
  EXPECT_EQ(ArgsOf(again), args);
  EXPECT_STREQ(again.scriptName, "sub.mes");

  StepResult next{};
  ASSERT_EQ(to.Run(&next), 0);
  ASSERT_EQ(next.argumentCount, 1u);
  EXPECT_EQ(next.arguments[0].value, 13);
  EXPECT_STREQ(next.scriptName, "main.mes");
  EXPECT_EQ(to.Run(&next), -1);
  EXPECT_EQ(next.code, StopEndOfScript);
}

// Macro 3 issues command 20 from inside its chain and the main script issues 21 after the call.
// Getting 20 and then 21 shows that both the place in the macro and the way back out of it were
// restored.
TEST_F(SaveStateTest, APendingCommandInsideAMacroResumes) {
  ScriptAssembler main;
  main.Statement(Opcode::DefineMacro, {Arg::Int(3)}).BeginChain().Command({Arg::Int(20)}).EndChain();
  main.Statement(Opcode::Macro, {Arg::Int(3)}).Command({Arg::Int(21)}).End();
  ASSERT_EQ(LoadMain(main), 0);
  ASSERT_EQ(Step().kind, kStepCommand);
  ASSERT_EQ(Save(Shell(), "macro.sav", kSlotChunks), 0);

  SHELL& to = NewShell();
  ASSERT_EQ(Load(to, "macro.sav", kSlotChunks), 0);
  for (int32_t expected : {20, 21}) {
    StepResult result{};
    ASSERT_EQ(to.Run(&result), 0);
    EXPECT_EQ(result.arguments[0].value, expected);
  }
}

// The history alone (mask 16) moves read messages to a context whose index
// gave the same script other bits; its running script reads them there.
TEST_F(SaveStateTest, TheHistoryChunkRebasesTheRunningScript) {
  ScriptAssembler main;
  main.Message(0, 20, {"one"}).Message(0, 21, {"two"}).Command({Arg::Int(1)}).End();
  ASSERT_EQ(LoadMain(main), 0);
  ASSERT_EQ(Step().kind, kStepCommand);
  ASSERT_EQ(Save(Shell(), "history.dat", kChunkMaskHistory), 0);

  // In the saving context main.mes owns bits 0 and 1. Here other.mes is loaded first and its three
  // messages take bits 0 to 2, so main.mes starts at 3 until the history is loaded.
  ScriptAssembler other;
  other.Message(0, 0, {"a"}).Message(0, 0, {"b"}).Message(0, 0, {"c"}).End();
  AddFile("other.mes", other);
  SHELL& to = NewShell();
  ASSERT_EQ(to.Load("other.mes", 0), 0);
  ASSERT_EQ(to.Load("main.mes", 0), 0);
  ASSERT_EQ(to.readBitBase, 3u);
  ASSERT_EQ(Load(to, "history.dat", kChunkMaskHistory), 0);
  EXPECT_EQ(to.readBitBase, 0u);
  EXPECT_EQ(to.mainFirstReadBit, 0u);
  uint32_t bit;
  EXPECT_NE(to.readText.Find("other.mes", &bit), 0);  // the index is the file's

  // This context has not run main.mes yet. Flags 20 and 21 become 1 only if its messages look up
  // the rebased bits 0 and 1; with the old base of 3 they would look at bits 3 and 4.
  StepResult result{};
  ASSERT_EQ(to.Run(&result), 0);
  int32_t first = 0, second = 0;
  to.GetFlag(20, &first);
  to.GetFlag(21, &second);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// The second step runs off the end before the save. The loaded context must report the same stop
// at once and not issue command 1 again.
TEST_F(SaveStateTest, AStateSavedAtTheEndOfItsScriptStaysEnded) {
  ASSERT_EQ(LoadMain(ScriptAssembler().Command({Arg::Int(1)}).End()), 0);
  ASSERT_EQ(Step().kind, kStepCommand);
  ASSERT_EQ(Step().code, StopEndOfScript);
  ASSERT_EQ(Save(Shell(), "end.sav", kChunkMaskExecution), 0);

  SHELL& to = NewShell();
  ASSERT_EQ(Load(to, "end.sav", kChunkMaskExecution), 0);
  StepResult result{};
  EXPECT_EQ(to.Run(&result), -1);
  EXPECT_EQ(result.code, StopEndOfScript);
}

TEST_F(SaveStateTest, LoadingWithMask1ChangesOnlyTheRegisters) {
  Shell().SetRegister(8, 88);
  Shell().SetFlag(8, 1);
  Shell().SetString(8, "saved", 0);
  ASSERT_EQ(Save(Shell(), "sys.sav", kSystemDataChunks), 0);

  SHELL& to = NewShell();
  to.SetRegister(9, 99);
  to.SetFlag(9, 1);
  to.SetString(9, "kept", 0);
  // Snapshot of everything but the registers, taken before the load. It must be identical
  // afterwards, although the file also holds flags and strings that differ from these.
  Bytes before = WriteChunks(to, kAllChunks & ~1u);
  ASSERT_EQ(Load(to, "sys.sav", kChunkMaskRegisters), 0);
  EXPECT_EQ(WriteChunks(to, 1), WriteChunks(Shell(), 1));
  EXPECT_EQ(WriteChunks(to, kAllChunks & ~1u), before);
}

TEST_F(SaveStateTest, ARegisterCountThatDiffersIsRefused) {
  ASSERT_EQ(Save(Shell(), "sys.sav", kSystemDataChunks), 0);
  SHELL& to = NewShell();
  to.registers.assign(2048, 4);  // as a declare of 2048 registers leaves it
  to.registerCount = 2048;
  EXPECT_EQ(Load(to, "sys.sav", kSystemDataChunks), ErrBadFile);
  // The refusal must come before any register is written: every one still holds the filler value
  // 4.
  EXPECT_EQ(to.registers, std::vector<int32_t>(2048, 4));
}

TEST_F(SaveStateTest, AMissingFileIsAnOpenFailure) {
  EXPECT_EQ(Load(Shell(), "none.sav", kSystemDataChunks), ErrOpenFailed);
}

// The device's slots reach the files through the state store.
TEST_F(SaveStateTest, TheDeviceSlotsSaveAndLoadThroughTheStore) {
  SaveStateStore store(storage_);
  ScriptDevice device(host_, &store);
  SHELL* shell = nullptr;
  ASSERT_EQ(device.CreateContext(&shell), 0);
  ASSERT_EQ(device.SetInt(shell, kScriptRegister, 4, 44), 0);
  // The store turns the slot name "save01" into savedata\save01.sav. Register 4 is then cleared,
  // so the 44 read at the end can only come from the file.
  ASSERT_EQ(device.SaveState(shell, "save01", kSlotChunks), 0);
  EXPECT_EQ(storage_.files.count("savedata\\save01.sav"), 1u);
  ASSERT_EQ(device.SetInt(shell, kScriptRegister, 4, 0), 0);
  ASSERT_EQ(device.LoadState(shell, "save01", kChunkMaskRegisters), 0);
  int32_t value = 0;
  device.GetInt(shell, kScriptRegister, 4, &value);
  EXPECT_EQ(value, 44);
}

}  // namespace
