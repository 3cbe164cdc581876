// Script files and statement decoding: headers, every argument encoding,
// the game-command hand-off, and malformed code.
#include <cstring>

#include "tests/script/core/script_fixture.h"

namespace {

using E = Expression;

// The first Run hands over the command with its arguments and answers 0. The script's end is not
// reported until the next Run, which answers -1.
TEST_F(ScriptTest, GameCommandReachesTheCallerThenTheScriptEnds) {
  ScriptAssembler script;
  script.Command({Arg::Int(7), Arg::Text("ab")}).End();
  ASSERT_EQ(LoadMain(script), 0);

  StepResult result{};
  ASSERT_EQ(Shell().Run(&result), 0);
  EXPECT_EQ(result.kind, 1);
  EXPECT_EQ(result.code, 1);
  ASSERT_EQ(result.argumentCount, 2u);
  EXPECT_EQ(result.arguments[0].kind, kCommandArgInteger);
  EXPECT_EQ(result.arguments[0].value, 7);
  EXPECT_EQ(result.arguments[1].kind, kCommandArgText);
  // For a text argument, value carries the address of the characters, hence the cast.
  EXPECT_STREQ(reinterpret_cast<const char*>(result.arguments[1].value), "ab");
  EXPECT_STREQ(result.scriptName, "main.mes");
  EXPECT_EQ(host_.yields, 1);  // once after every statement

  // Run twice to show that the end is lasting: a further call gives the same answer and does not
  // leave the old arguments in the result.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Shell().Run(&result), -1);
    EXPECT_EQ(result.kind, -1);
    EXPECT_EQ(result.code, StopEndOfScript);
    EXPECT_EQ(result.argumentCount, 0u);
  }
}

// One command carries each encoding in turn, and the order of the arguments matches the order of
// the expected table. Narrow integers are widened without sign: 0xFF becomes 255 and 0xFFFF
// becomes 65535, while the 32-bit 0xFFFFFFFF reads as -1. Expressions are worked out first: 2 * 3
// gives the integer 6, and string 1 indexed by 1 gives a reference to string 2.
TEST_F(ScriptTest, ArgumentEncodingsDecode) {
  ScriptAssembler script;
  script.Command({Arg::Int8(0xFF), Arg::Int16(0xFFFF), Arg::Int32(0xFFFFFFFF), Arg::Flag(3),
                  Arg::Register(4), Arg::String(5), Arg::Expr(E().Register(6)),
                  Arg::Expr(E().Int(2).Int(3).Op(Operator::Multiply)),
                  Arg::Expr(E().String(1).Int(1).Op(Operator::Index)),
                  Arg::Expr(E().Flag(8)), Arg::Expr(E().Text("t"))});
  script.End();
  ASSERT_EQ(LoadMain(script), 0);
  const StepResult result = Step();
  ASSERT_EQ(result.argumentCount, 11u);
  const std::pair<int32_t, intptr_t> expected[] = {
      {kCommandArgInteger, 255}, {kCommandArgInteger, 0xFFFF}, {kCommandArgInteger, -1},
      {kCommandArgFlag, 3},      {kCommandArgRegister, 4},     {kCommandArgString, 5},
      // A lone variable in an expression stays a reference.
      {kCommandArgRegister, 6},  {kCommandArgInteger, 6},      {kCommandArgString, 2},
      {kCommandArgFlag, 8}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(result.arguments[i].kind, expected[i].first) << i;
    EXPECT_EQ(result.arguments[i].value, expected[i].second) << i;
  }
  // The text stands outside the table because its value is an address that cannot be known
  // beforehand.
  EXPECT_EQ(result.arguments[10].kind, kCommandArgText);
  EXPECT_STREQ(reinterpret_cast<const char*>(result.arguments[10].value), "t");
}

// The assignment takes effect while the arguments are being read, before the command reaches the
// caller. Its result is a reference to the target, so the argument's value is the slot number 3
// and not the assigned 9.
TEST_F(ScriptTest, ExpressionArgumentsAssignWhileDecoding) {
  ScriptAssembler script;
  script.Command({Arg::Expr(AssignRegister(3, 9)), Arg::Expr(E().Register(3))}).End();
  ASSERT_EQ(LoadMain(script), 0);
  const StepResult result = Step();
  ASSERT_EQ(result.argumentCount, 2u);
  EXPECT_EQ(Register(3), 9);
  EXPECT_EQ(result.arguments[0].kind, kCommandArgRegister);
  EXPECT_EQ(result.arguments[0].value, 3);
}

TEST_F(ScriptTest, CommandWithoutArgumentsLeavesPcOnTheMarker) {
  // An if-block whose last statement is a bare command: the marker after it
  // starts the next statement and ends the block.
  ScriptAssembler script;
  // The value 0 selects the first block, so the bare command inside it does run.
  script.Statement(Opcode::If, {Arg::Int(0)}).BeginChain().Command({}).EndChain();
  script.Command({Arg::Int(2)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  StepResult result = Step();
  EXPECT_EQ(result.kind, 1);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.argumentCount, 0u);
  // pc is an offset from codeBase, so this is the next byte to be read. Reading arguments stopped
  // at the marker without consuming it; had it been consumed, the following step would miss the
  // end of the block.
  const uint8_t* marker = Shell().codeBase + Shell().pc;
  EXPECT_EQ(*marker, 5);
  result = Step();
  ASSERT_EQ(result.argumentCount, 1u);
  EXPECT_EQ(result.arguments[0].value, 2);
}

// The limit is met when the statement runs, not when the file is loaded: both scripts load, and
// 256 arguments stop the step with ErrStackFull.
TEST_F(ScriptTest, StatementTakesAtMost255Arguments) {
  for (int count : {255, 256}) {
    ScriptAssembler script;
    std::vector<Arg> args(size_t(count), Arg::Int(1));
    script.Statement(Opcode::Command, args).End();
    ASSERT_EQ(LoadMain(script), 0);
    const StepResult result = Step();
    if (count == 255) {
      EXPECT_EQ(result.kind, 1);
      EXPECT_EQ(result.argumentCount, 255u);
    } else {
      EXPECT_EQ(result.code, ErrStackFull);
    }
  }
}

// One header variant and the code that Load has to answer for it; the options damage an otherwise
// good image.
struct LoadCase {
  const char* name;
  ScriptImageOptions options;
  int code;
};

// GoogleTest finds this by the argument's type and prints the name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The header is 32 bytes long, so a cut to 31 is the longest file that is still too short. A
// truncateTo of 0 really means an empty file, not "leave whole".
const LoadCase kLoadCases[] = {
    {"whole header", {}, 0},
    {"bad magic", {.badMagic = true}, ErrBadFile},
    {"zero word at 16", {.zeroWord16 = true}, ErrBadFile},
    {"shorter than the header", {.truncateTo = 31}, ErrBadFile},
    {"empty file", {.truncateTo = 0}, ErrBadFile},
};

class ScriptLoadTest : public ScriptTest, public ::testing::WithParamInterface<LoadCase> {};

// Each variant is loaded twice, first as the main script and then into sub-script slot 3. A
// refused file must leave nothing behind to run: Step answers ErrNoScript and the slot's image
// stays empty.
TEST_P(ScriptLoadTest, ChecksTheHeader) {
  ScriptAssembler script;
  script.End();
  AddFile("other.mes", script, GetParam().options);
  EXPECT_EQ(Shell().Load("other.mes", 0), GetParam().code);
  // Reset has run and the name is taken either way.
  EXPECT_EQ(Shell().mainName, "other.mes");
  EXPECT_EQ(Step().code, GetParam().code == 0 ? int(StopEndOfScript) : int(ErrNoScript));
  EXPECT_EQ(Shell().Load("other.mes", kOwnerSubScript | 3), GetParam().code);
  EXPECT_EQ(Shell().subScripts[3].image.empty(), GetParam().code != 0);
}

// Test names may hold only letters, digits and underscores, so the index is used and not the case
// name, which has spaces.
INSTANTIATE_TEST_SUITE_P(Headers, ScriptLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ScriptTest, LoadRefusesMissingFilesAndBadSelectors) {
  ScriptAssembler script;
  script.End();
  AddFile("s.mes", script);
  EXPECT_EQ(Shell().Load("missing.mes", 0), ErrOpenFailed);
  // A missing file is told before the selector is judged.
  EXPECT_EQ(Shell().Load("missing.mes", 0x20000), ErrOpenFailed);
  // The file exists this time, so the selector itself is what gets refused.
  EXPECT_EQ(Shell().Load("s.mes", 0x20000), ErrBadArgument);
  // The low part of the selector is the slot number, and 255 is the highest one accepted.
  EXPECT_EQ(Shell().Load("s.mes", kOwnerSubScript | 256), ErrSlotNumber);
  EXPECT_EQ(Shell().Load("s.mes", kOwnerSubScript | 255), 0);
  // A script in a sub-script slot gives Step nothing to run as long as no main script is loaded.
  EXPECT_EQ(Step().code, ErrNoScript);
}

// Raw statement bytes, placed after a good header, and the code with which the step has to stop.
struct BrokenCode {
  const char* name;
  std::vector<uint8_t> code;
  int stop;
};

void PrintTo(const BrokenCode& c, std::ostream* os) { *os << c.name; }

// Numbers are stored low byte first: 0x00, 0x03 is string slot 768, and 0x00, 0x10, 0, 0 is a jump
// to 4096. A block length includes its own five bytes, so 2 would end inside the length itself. In
// the last case the value 1 asks for the second block; the length 5 skips just the length word and
// lands on 9, where a marker should stand.
const BrokenCode kBrokenCode[] = {
    {"an argument byte without a parser", {uint8_t(Opcode::Command), 0x06, 2}, ErrBadFile},
    {"a statement byte without a handler", {21, 2}, ErrBadFile},
    {"an operand reader byte as a statement", {127, 2}, ErrBadFile},
    {"a marker outside any block", {5}, ErrBadFile},
    {"code ending without byte 2", {kExpressionStatement, kInt8Operand, 1, 0x01}, ErrBadFile},
    {"a jump past the image", {uint8_t(Opcode::Goto), kInt32Operand, 0x00, 0x10, 0, 0, 2}, ErrBadFile},
    {"a jump far past the image", {uint8_t(Opcode::Goto), kInt32Operand, 0xFF, 0xFF, 0xFF, 0xFF, 2}, ErrBadFile},
    {"a literal without NUL", {uint8_t(Opcode::Command), kTextOperand, 'a'}, ErrBadFile},
    {"an integer cut off", {uint8_t(Opcode::Command), kInt32Operand, 1, 2}, ErrBadFile},
    {"a variable cut off", {uint8_t(Opcode::Command), kRegisterOperand, 1}, ErrBadFile},
    {"a command with a string slot past the records", {uint8_t(Opcode::Command), kStringOperand, 0x00, 0x03, 2}, ErrStringSlot},
    {"a jump to a string slot past the records", {uint8_t(Opcode::Jump), kStringOperand, 0x00, 0x03, 2}, ErrStringSlot},
    {"a block without its length word", {uint8_t(Opcode::If), kInt8Operand, 0, 3, 0x11, 'a', 0, 5, 2}, ErrBadArgument},
    {"a block length word cut off", {uint8_t(Opcode::If), kInt8Operand, 0, 3, kInt32Operand, 1}, ErrBadFile},
    {"a block length past the image", {uint8_t(Opcode::If), kInt8Operand, 0, 3, kInt32Operand, 0x00, 0x01, 0, 0, 5, 2}, ErrBadFile},
    {"a block length below its head", {uint8_t(Opcode::If), kInt8Operand, 0, 3, kInt32Operand, 2, 0, 0, 0, 5, 2}, ErrBadFile},
    {"a huge block length", {uint8_t(Opcode::If), kInt8Operand, 0, 3, kInt32Operand, 0xFF, 0xFF, 0xFF, 0xFF, 5, 2}, ErrBadFile},
    {"a chain whose next marker is no marker",
     {uint8_t(Opcode::If), kInt8Operand, 1, 3, kInt32Operand, 5, 0, 0, 0, 9, 2}, ErrBadArgument},
};

class BrokenCodeTest : public ScriptTest, public ::testing::WithParamInterface<BrokenCode> {};

TEST_P(BrokenCodeTest, StopsTheStepInsideTheImage) {
  ScriptAssembler script;
  // The bytes go in unchecked and no End() follows, so a case that needs the closing 2 has to
  // bring it along.
  for (uint8_t byte : GetParam().code) script.Byte(byte);
  // Loading succeeds for these cases because the header is good; the damage shows up only in Step.
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(Step().code, GetParam().stop) << GetParam().name << "\n" << Listing();
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenCodeTest, ::testing::ValuesIn(kBrokenCode),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
