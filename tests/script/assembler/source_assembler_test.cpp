// Source texts assemble to the same bytes as the assembler's calls, and
// mistakes are reported with their line.
#include "script/assembler/disassembler.h"
#include "script/assembler/source_assembler.h"
#include "tests/script/core/script_fixture.h"

namespace {

// The same program is written twice, as text and as assembler calls, and the images must match
// byte for byte before the text's image is run. The loop adds 1 to r0 and jumps back while r0 < 3,
// so it makes three passes and leaves 3. The value 0 then selects the first block of the chain,
// the message, and command 99 in the second block is passed over.
TEST_F(ScriptTest, SourceTextAssemblesAndRuns) {
  const std::string source = R"(# counts to three, then reports
label top
expr r0 r0 1 + =
goto top r0 3 <
statement if 0
begin
  message 1 2 "ab" "cd"
next
  command 99
end
command 7 "ab" r5 f6 s7 ( r8 )
stop
)";
  const SourceResult result = AssembleSource(source);
  ASSERT_EQ(result.error, "");

  ScriptAssembler script;
  auto top = script.NewLabel();
  script.Bind(top);
  script.ExpressionStatement(Expression().Register(0).Register(0).Int(1).Op(Operator::Add)
                                 .Op(Operator::Assign));
  script.GotoIf(Expression().Register(0).Int(3).Op(Operator::Less), top);
  script.Statement(Opcode::If, {Arg::Int(0)}).BeginChain().Message(1, 2, {"ab", "cd"});
  script.NextBlock().Command({Arg::Int(99)}).EndChain();
  script.Command({Arg::Int(7), Arg::Text("ab"), Arg::Register(5), Arg::Flag(6), Arg::String(7),
                  Arg::Expr(Expression().Register(8))});
  script.End();
  EXPECT_EQ(result.image, script.Build());

  host_.files["main.mes"] = result.image;
  ASSERT_EQ(Shell().Load("main.mes", 0), 0);
  const StepResult step = Step();
  ASSERT_EQ(step.kind, kStepCommand);
  // The six are 7, "ab", r5, f6, s7 and ( r8 ). Command 99 would have given one argument, so the
  // count also shows which block ran.
  EXPECT_EQ(step.argumentCount, 6u);
  EXPECT_EQ(Register(0), 3);
  // The first number of the message names the string slot, and its two lines are joined there.
  EXPECT_EQ(String(1), "abcd");
}

TEST(SourceAssembler, ReportsMistakesWithTheirLine) {
  // Both limits are tried just outside their range: 0x100000000 is one past 32 bits, and a slot
  // number must fit 16 bits. An "end" with no open chain is reported as an unknown statement.
  const std::pair<const char*, const char*> cases[] = {
      {"stop\nfrobnicate 1", "line 2: unknown statement: frobnicate"},
      {"goto nowhere", "label never placed: nowhere"},
      {"begin\ncommand 1", "a block chain is not ended"},
      {"command 0x100000000", "line 1: not a number: 0x100000000"},
      {"command \"open", "line 1: text without its closing quote"},
      {"command ( 1 2 +", "line 1: expression without its ')'"},
      {"statement 200", "line 1: not an opcode: 200"},
      {"end", "line 1: unknown statement: end"},
      {"command r70000", "line 1: above 65535: 70000"},
  };
  for (const auto& [source, error] : cases) {
    const SourceResult result = AssembleSource(source);
    EXPECT_TRUE(result.image.empty()) << source;
    // The message is searched for the expected text, not compared whole, so it may hold more
    // around it.
    EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
  }
}

}  // namespace

namespace {

// A block length counts from the byte after its marker and includes its own five bytes. The first
// block begins at 0x14, so 0x15 + 25 = 0x2E, where "next" stands; the second one gives 0x2F + 15 =
// 0x3E, its "end".
TEST(Disassembler, ListsStatementsInSourceWords) {
  const SourceResult result = AssembleSource(
      "expr r0 1 + , s2 \"a\" =\n"
      "statement if f3\nbegin\nmessage 1 2 \"hi\"\nnext\ncommand 300 ( r4 ++ )\nend\nstop\n");
  ASSERT_EQ(result.error, "");
  // Skips the 32-byte header, so the listed offsets start at 0 with the first statement.
  const std::vector<uint8_t> code(result.image.begin() + 32, result.image.end());
  EXPECT_EQ(DisassembleCode(code),
            "0000: expr r0 1 + , s2 \"a\" =\n"
            "0010: statement 35 f3\n"
            "0014: begin (length 25)\n"
            "001A: statement 124 s1 f2 0\n"
            "0023: begin (length 9)\n"
            "0029: line \"hi\"\n"
            "002D: end\n"
            "002E: next (length 15)\n"
            "0034: statement 125 300 ( r4 ++ )\n"
            "003E: end\n"
            "003F: stop\n");
  // Damage is shown and the listing goes on.
  EXPECT_EQ(DisassembleCode({kExpressionStatement, kInt8Operand}), "0000: expr <cut off>\n0001: ?? 0xE2\n");
  // An unknown byte uses up one byte only, so the 2 after it is still read as stop.
  EXPECT_EQ(DisassembleCode({0x07, 2}), "0000: ?? 0x07\n0001: stop\n");
}

}  // namespace
