// Message statements, the read flag over the read-text index, and the
// message log.
#include <cstring>

#include "script/core/script_device.h"
#include "tests/script/core/script_fixture.h"

namespace {

using E = Expression;

// Shift-JIS: あ い (double-byte), the full-width slash.
#define KANA_A "\x82\xA0"
// These are macros so that neighbouring literals merge at compile time, as in KANA_A "\n" KANA_I.
// The separate literals also keep a following letter such as b from being read as another hex
// digit of the escape.
#define KANA_I "\x82\xA2"
#define SLASH "\x81\x5E"

// One message's lines and the text its string slot must hold afterwards.
struct JoinCase {
  const char* name;
  std::vector<std::string> lines;
  std::string text;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

// A newline is put between two lines when double-byte characters meet at the join; a single-byte
// character on either side joins them directly. The mixed row shows that the characters at the
// join decide, not the rest of the line. A slash makes its own newline without a second one being
// added, and at the very end of the message it leaves nothing.
const JoinCase kJoinCases[] = {
    {"double-byte lines break between them", {KANA_A, KANA_I}, KANA_A "\n" KANA_I},
    {"single-byte lines join directly", {"ab", "cd"}, "abcd"},
    {"a double-byte line before a single-byte line", {KANA_A, "cd"}, KANA_A "cd"},
    {"a single-byte line before a double-byte line", {"ab", KANA_I}, "ab" KANA_I},
    {"a slash breaks where it stands, and only there", {KANA_A SLASH, KANA_I}, KANA_A "\n" KANA_I},
    {"a slash inside a line", {"a" SLASH "b", "c"}, "a\nbc"},
    {"a slash ending the last line is dropped", {KANA_A, KANA_I SLASH}, KANA_A "\n" KANA_I},
    {"a mixed line of both kinds", {"x" KANA_A, KANA_I "y"}, "x" KANA_A "\n" KANA_I "y"},
    {"one line", {KANA_A "b"}, KANA_A "b"},
    {"no lines", {}, "<empty>"},
};

class MessageJoinTest : public ScriptTest, public ::testing::WithParamInterface<JoinCase> {};

// Slot 1 starts out holding "old", so a message that appended to the slot instead of replacing it
// would show, and the row without lines proves that the slot is emptied.
TEST_P(MessageJoinTest, CollectsTheLinesIntoTheSlot) {
  ScriptAssembler script;
  script.ExpressionStatement(E().String(1).Text("old").Op(Operator::Assign));
  // The command after the message gives Step a place to return once the lines are collected.
  script.Message(1, 9, GetParam().lines).Command({Arg::Int(1)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  ASSERT_EQ(Step().kind, kStepCommand);
  EXPECT_EQ(String(1), GetParam().text) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Lines, MessageJoinTest, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A script that shows message 0 and then a command, twice, with a goto back.
ScriptAssembler Repeated(const std::string& line) {
  ScriptAssembler script;
  auto top = script.NewLabel();
  script.Bind(top);
  script.Message(0, 9, {line}).Command({Arg::Int(1)});
  // The post-increment applies after the comparison. The first pass tests 0 < 1 and jumps back,
  // leaving r0 at 1; the second tests 1 < 1 and falls through to the end.
  script.GotoIf(E().Register(0).Op(Operator::PostIncrement).Int(1).Op(Operator::Less), top);
  script.End();
  return script;
}

// The flag reports the state from before the current showing, and the same statement then marks
// the message as read.
TEST_F(ScriptTest, ReadFlagIsZeroOnFirstReadingAndOneAfter) {
  ASSERT_EQ(LoadMain(Repeated("hello")), 0);
  ASSERT_EQ(Step().kind, kStepCommand);
  EXPECT_EQ(Flag(9), 0);
  // The script's message is number 0, so its bit is the base itself. It is already set here
  // although the flag above still says 0.
  EXPECT_TRUE(Shell().readText.IsRead(Shell().readBitBase));
  ASSERT_EQ(Step().kind, kStepCommand);
  EXPECT_EQ(Flag(9), 1);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
}

TEST_F(ScriptTest, EachScriptNameHasItsOwnReadBits) {
  AddFile("a.mes", Repeated("a"));
  AddFile("b.mes", Repeated("b"));
  // The memory host matches file names exactly, so the upper-case spelling needs an entry of its
  // own before it can be loaded.
  host_.files["A.MES"] = host_.files["a.mes"];
  struct Visit {
    const char* name;
    int flag;
  };
  // The same message number in another script is another bit; names that
  // differ only in case share their bits, also after another script ran.
  for (Visit visit : {Visit{"a.mes", 0}, Visit{"b.mes", 0}, Visit{"A.MES", 1}, Visit{"b.mes", 1}}) {
    ASSERT_EQ(Shell().Load(visit.name, 0), 0);
    // One step shows the message once, so each visit's flag depends on the visits before it and
    // not on the script's own loop.
    ASSERT_EQ(Step().kind, kStepCommand);
    EXPECT_EQ(Flag(9), visit.flag) << visit.name;
  }
  // Two distinct names with one message each take two bits; the third spelling takes none.
  EXPECT_EQ(Shell().readText.nextFreeReadBit, 2u);
}

// a.mes declares one message but contains two. Its range is bit 0 and b.mes follows at bit 1, so
// a's second message, number 1, lands on b's bit.
TEST_F(ScriptTest, MessageNumberPastTheCountReadsTheNextNamesBits) {
  ScriptAssembler a;
  a.Message(0, 8, {"a0"}).Message(0, 9, {"a1"}).End();
  ScriptAssembler b;
  b.Message(0, 9, {"b"}).End();
  AddFile("a.mes", a, {.overrideMessageCount = true, .messageCount = 1});
  AddFile("b.mes", b);
  // Loading alone reserves the range. a.mes is loaded first without being run, which fixes the
  // order of the two ranges while leaving its bit unread.
  ASSERT_EQ(Shell().Load("a.mes", 0), 0);  // bit 0
  ASSERT_EQ(Shell().Load("b.mes", 0), 0);  // bit 1
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  ASSERT_EQ(Shell().Load("a.mes", 0), 0);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  // Flag 8 belongs to a's first message, whose bit nobody had set before this run.
  EXPECT_EQ(Flag(8), 0);
  EXPECT_EQ(Flag(9), 1);  // b's message was read
  EXPECT_EQ(String(0), "a1");
}

// A macro outlives the call that defined it and is run here from the main script, so it has to
// carry its own base for read bits.
TEST_F(ScriptTest, MacroMessagesUseTheDefiningScriptsBits) {
  ScriptAssembler sub;
  sub.Message(0, 9, {"first"});
  sub.Statement(Opcode::DefineMacro, {Arg::Int(1)}).BeginChain();
  sub.Message(0, 9, {"second"});
  sub.EndChain().Statement(Opcode::FarReturn);
  AddFile("sub.mes", sub);
  ScriptAssembler script;
  script.Message(0, 8, {"main"});
  // This call loads sub.mes as subscript 0. The next one runs it, which shows "first" and defines
  // macro 1 without showing "second".
  script.Statement(Opcode::Call, {Arg::Text("sub.mes"), Arg::Int(0)});
  script.Statement(Opcode::Call, {Arg::Int(0)});
  script.Statement(Opcode::Macro, {Arg::Int(1)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  const uint32_t subFirst = Shell().subScripts[0].firstReadBit;
  // The main script's one message holds bit 0, so the subscript's range starts at 1.
  EXPECT_EQ(subFirst, 1u);
  EXPECT_EQ(Shell().macros[1].readBitBase, subFirst);
  EXPECT_EQ(Shell().macros[1].messageCount, 2u);
  EXPECT_TRUE(Shell().readText.IsRead(0));
  EXPECT_TRUE(Shell().readText.IsRead(subFirst));
  // The macro's message is number 1 in its script, giving bit 1 + 1 = 2. Counted from the main
  // script's base it would have set bit 1 and left this one clear.
  EXPECT_TRUE(Shell().readText.IsRead(subFirst + 1));
  EXPECT_EQ(String(0), "second");
}

struct BrokenMessage {
  const char* name;
  std::vector<uint8_t> code;
  int stop;
};

void PrintTo(const BrokenMessage& c, std::ostream* os) { *os << c.name; }

// The statements are written as raw bytes so that a row can give an argument the wrong kind, drop
// the byte that starts a line, or let a line run past its block. The code tells these apart: a
// badly formed statement is ErrBadArgument, while reading past the block is ErrBadFile.
const BrokenMessage kBrokenMessages[] = {
    {"first argument not a string slot",
     {uint8_t(Opcode::Message), kRegisterOperand, 0, 0, kFlagOperand, 0, 0, kInt8Operand, 0, 3, kInt32Operand, 5, 0, 0, 0, 5, 2}, ErrBadArgument},
    {"number not an integer",
     {uint8_t(Opcode::Message), kStringOperand, 0, 0, kFlagOperand, 0, 0, kRegisterOperand, 0, 0, 3, kInt32Operand, 5, 0, 0, 0, 5, 2}, ErrBadArgument},
    {"no block after the arguments", {uint8_t(Opcode::Message), kStringOperand, 0, 0, kFlagOperand, 0, 0, kInt8Operand, 0, 2}, ErrBadArgument},
    {"a line without its 0x11",
     {uint8_t(Opcode::Message), kStringOperand, 0, 0, kFlagOperand, 0, 0, kInt8Operand, 0, 3, kInt32Operand, 8, 0, 0, 0, 'a', 'b', 0, 5, 2}, ErrBadArgument},
    {"a line running past its block",
     {uint8_t(Opcode::Message), kStringOperand, 0, 0, kFlagOperand, 0, 0, kInt8Operand, 0, 3, kInt32Operand, 7, 0, 0, 0, 0x11, 'a', 5, 0, 2}, ErrBadFile},
    {"a string slot past the records",
     {uint8_t(Opcode::Message), kStringOperand, 0, 3, kFlagOperand, 0, 0, kInt8Operand, 0, 3, kInt32Operand, 5, 0, 0, 0, 5, 2}, ErrStringSlot},
    {"a read bit at the bitmap's end",
     {uint8_t(Opcode::Message), kStringOperand, 0, 0, kFlagOperand, 0, 0, kInt32Operand, 0, 0, 8, 0, 3, kInt32Operand, 5, 0, 0, 0, 5, 2}, ErrLimit},
};

class BrokenMessageTest : public ScriptTest, public ::testing::WithParamInterface<BrokenMessage> {};

TEST_P(BrokenMessageTest, StopsTheStep) {
  ScriptAssembler script;
  for (uint8_t byte : GetParam().code) script.Byte(byte);
  // The message count is set by hand because the code is raw bytes; it gives the script a range of
  // one read bit.
  ASSERT_EQ(LoadMain(script, {.overrideMessageCount = true, .messageCount = 1}), 0);
  EXPECT_EQ(Step().code, GetParam().stop) << GetParam().name << "\n" << Listing();
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenMessageTest, ::testing::ValuesIn(kBrokenMessages),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Follows a log from having no capacity, through a full ring, to being cleared. The device calls
// answer -1 for a failure where the log's own methods give a specific code, so some faults are
// checked through both.
TEST(MessageLogSlots, RingKeepsTheNewestEntries) {
  MemoryScriptHost host;
  ScriptDevice device(host);
  SHELL* shell = nullptr;
  ASSERT_EQ(device.CreateContext(&shell), 0);
  // Starts at a value no call should return, so an output that was never written would be noticed.
  uint32_t count = 99;
  char* text = nullptr;
  EXPECT_EQ(device.AddLogEntry(shell, "x", nullptr, 0), -1);
  EXPECT_EQ(shell->log.AddEntry("x", nullptr, 0), ErrNoLog);
  EXPECT_EQ(shell->log.GetEntry(0, &text, nullptr, nullptr), ErrNoLog);
  // Clearing succeeds even before a capacity is set, unlike adding or reading.
  EXPECT_EQ(device.ClearLog(shell), 0);
  EXPECT_EQ(device.SetLogCapacity(shell, 0), -1);
  ASSERT_EQ(device.SetLogCapacity(shell, 3), 0);
  // The capacity can be set once; a second call is refused even with the same number.
  EXPECT_EQ(device.SetLogCapacity(shell, 3), -1);
  EXPECT_EQ(device.GetLogCapacity(shell, &count), 0);
  EXPECT_EQ(count, 3u);

  // Entries without extra bytes to copy keep the size, zero-filled.
  const uint32_t extra[4] = {1, 2, 3, 4};
  for (const char* entry : {"one", "two", "three", "four"}) {
    // "two" and "three" carry the 16 extra bytes, "one" asks for 16 without giving any, and "four"
    // has none. With room for three, adding "four" pushes out "one".
    ASSERT_EQ(device.AddLogEntry(shell, entry, entry[0] == 't' ? extra : nullptr, entry[0] == 'f' ? 0 : 16), 0);
  }
  EXPECT_EQ(device.GetLogCount(shell, &count), 0);
  EXPECT_EQ(count, 3u);
  const char* newestFirst[] = {"four", "three", "two"};
  for (uint32_t back = 0; back < 3; ++back) {
    // A non-null pointer and a size of 99 go in, so "four" has to have both overwritten with null
    // and 0.
    void* extraOut = reinterpret_cast<void*>(1);
    uint32_t extraBytes = 99;
    ASSERT_EQ(device.GetLogEntry(shell, back, &text, &extraOut, &extraBytes), 0);
    EXPECT_STREQ(text, newestFirst[back]);
    if (text[0] != 'f') {
      ASSERT_EQ(extraBytes, 16u);
      ASSERT_NE(extraOut, nullptr);
      uint32_t stored[4];
      // Copied out instead of read through a cast pointer, so the check doesn't depend on how the
      // stored bytes are aligned.
      std::memcpy(stored, extraOut, sizeof stored);
      EXPECT_EQ(stored[3], text[0] == 't' ? 4u : 0u) << text;
    } else {
      EXPECT_EQ(extraBytes, 0u);
      EXPECT_EQ(extraOut, nullptr);
    }
  }
  // Entries are counted back from the newest, so 3 is one past the oldest of three.
  EXPECT_EQ(shell->log.GetEntry(3, &text, nullptr, nullptr), ErrBufferArgument);
  EXPECT_EQ(shell->log.GetEntry(0, nullptr, nullptr, nullptr), ErrBufferArgument);
  EXPECT_EQ(shell->log.AddEntry(nullptr, nullptr, 0), ErrBufferArgument);
  EXPECT_EQ(shell->log.GetCount(nullptr), ErrBufferArgument);
  EXPECT_EQ(device.ClearLog(shell), 0);
  EXPECT_EQ(device.GetLogCount(shell, &count), 0);
  EXPECT_EQ(count, 0u);
  // Clearing drops the entries but keeps the capacity.
  EXPECT_EQ(device.GetLogCapacity(shell, &count), 0);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(device.GetLogCount(nullptr, &count), -1);
}

}  // namespace
