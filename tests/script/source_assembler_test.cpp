// Source texts assemble to the same bytes as the assembler's calls, and
// mistakes are reported with their line.
#include "script/assembler/source_assembler.h"
#include "tests/script/script_fixture.h"

namespace {

TEST_F(ScriptTest, SourceTextAssemblesAndRuns) {
  // Expressions are written operands first: "r0 r0 1 + =" adds 1 to the second r0 and assigns the
  // sum to the first.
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

  // The same script built through calls, in the same order as the text, because the images are
  // compared byte for byte.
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

  // The image made from the text is the one that runs, so the test covers its behaviour as well as
  // its bytes.
  host_.files["main.mes"] = result.image;
  ASSERT_EQ(Shell().Load("main.mes", 0), 0);
  const StepResult step = Step();
  ASSERT_EQ(step.kind, kStepCommand);
  // The If with 0 enters the first block, so command 99 is skipped and the first stop is command
  // 7. Its operands 7, "ab", r5, f6, s7 and the bracketed expression make six.
  EXPECT_EQ(step.argumentCount, 6u);
  EXPECT_EQ(Register(0), 3);
  EXPECT_EQ(String(1), "abcd");
}

TEST(SourceAssembler, ReportsMistakesWithTheirLine) {
  // A label never placed or a chain never ended shows only once the whole text is read, so those
  // two messages name no line. 0x100000000 is one more than 32 bits hold, and "end" counts as a
  // statement only while a chain is open.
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
    // The expected text is searched for inside the message, so the message may hold more around
    // it.
    EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
  }
}

}  // namespace
