// Statement handlers: blocks, loops, chains, jumps and calls on the frame
// stack, sub-scripts, macros, declare and clear.
#include "tests/script/core/script_fixture.h"

namespace {

using E = Expression;
using O = Operator;

// r[index] += 1, to count how often a block runs.
Expression Count(uint16_t index) { return E().Register(index).Int(1).Op(O::AddAssign); }

// Blocks: the block i of a chain counts in register 10 + i.
void Chain(ScriptAssembler& script, int blocks) {
  // Chain supplies only the blocks, so the caller has to emit the statement that owns them
  // immediately before. NextBlock goes between blocks and not after the last, so one block is just
  // BeginChain, its counter and EndChain.
  script.BeginChain();
  for (int i = 0; i < blocks; ++i) {
    if (i > 0) script.NextBlock();
    script.ExpressionStatement(Count(uint16_t(10 + i)));
  }
  script.EndChain();
}

// One run of an If or Select: the argument given to the statement, the number of blocks in its
// chain, and the index of the block expected to count.
struct SelectCase {
  Opcode opcode;
  uint32_t value;
  int blocks;
  int entered;  // -1: none
};

// If enters block 0 for zero and block 1 for a non-zero value, so value 5 with a single block
// enters nothing. Select takes the value as the block index: 2 of 3 enters the last block, while 3
// and 0xFFFFFFFF lie past it and enter none.
const SelectCase kSelectCases[] = {
    {Opcode::If, 0, 2, 0},     {Opcode::If, 5, 2, 1},     {Opcode::If, 5, 1, -1},
    {Opcode::If, 0, 1, 0},     {Opcode::Select, 0, 3, 0}, {Opcode::Select, 2, 3, 2},
    {Opcode::Select, 3, 3, -1}, {Opcode::Select, 0xFFFFFFFF, 3, -1},
};

TEST_F(ScriptTest, IfAndSelectEnterOneBlockAndContinueAfterTheChain) {
  for (const SelectCase& c : kSelectCases) {
    ScriptAssembler script;
    script.Statement(c.opcode, {Arg::Int(c.value)});
    Chain(script, c.blocks);
    script.ExpressionStatement(Count(20)).End();
    ASSERT_EQ(LoadMain(script), 0);
    // The cases share one shell, so counts left by the case before have to be wiped before the
    // run.
    Shell().ClearRegisters(0, 1024);
    EXPECT_EQ(RunToStop(), StopEndOfScript);
    for (int i = 0; i < c.blocks; ++i) {
      // With entered at -1 no index matches, so each block's counter is expected to be 0.
      EXPECT_EQ(Register(10 + i), i == c.entered ? 1 : 0)
          << int(c.opcode) << " value " << c.value << " block " << i;
    }
    // Register 20 is counted behind the chain. A value of 1 shows that execution went on there
    // exactly once, also when no block was entered.
    EXPECT_EQ(Register(20), 1);
    EXPECT_EQ(Shell().frameDepth, 0u);
  }
}

TEST_F(ScriptTest, CountedLoopLeavesItsCounterAtTheCount) {
  for (uint32_t count : {3u, 0u, 1u}) {
    ScriptAssembler script;
    // The first argument is the number of passes, the second the register that holds the pass
    // number.
    script.Statement(Opcode::Loop, {Arg::Int(count), Arg::Register(5)});
    // Each pass records the counter: r[100 + r5] = r5.
    script.BeginChain()
        .ExpressionStatement(E().Register(100).Register(5).Op(O::Index).Register(5).Op(O::Assign))
        .ExpressionStatement(Count(20))
        .EndChain();
    script.End();
    ASSERT_EQ(LoadMain(script), 0);
    Shell().ClearRegisters(0, 1024);
    // The preset 77 matters for count 0: the body never runs, yet the register must read 0
    // afterwards, so the loop statement itself has to write it.
    Shell().SetRegister(5, 77);
    EXPECT_EQ(RunToStop(), StopEndOfScript);
    EXPECT_EQ(Register(5), int32_t(count));
    EXPECT_EQ(Register(20), int32_t(count));
    // The body sees the counter before it is advanced: count 3 leaves 0, 1 and 2 in registers 100
    // to 102, and register 5 reaches 3 only as the loop ends.
    for (uint32_t pass = 0; pass < count; ++pass) EXPECT_EQ(Register(100 + pass), int32_t(pass));
    EXPECT_EQ(Shell().frameDepth, 0u);
  }
}

TEST_F(ScriptTest, UncountedLoopRunsWhileItsConditionHolds) {
  ScriptAssembler script;
  // Without arguments the loop has no counter, and the condition at the head of the block is
  // evaluated on each pass. Register 0 goes from 0 to 4, then 4 < 4 fails and the loop is left.
  script.Statement(Opcode::Loop)
      .BeginChain()
      .Condition(E().Register(0).Int(4).Op(O::Less))
      .ExpressionStatement(Count(0))
      .EndChain();
  script.ExpressionStatement(Count(1)).End();
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  EXPECT_EQ(Register(0), 4);
  EXPECT_EQ(Register(1), 1);
  EXPECT_EQ(Shell().frameDepth, 0u);
}

// Nothing but the jump can end this loop. The passes count 1, 2 and 3, and the third makes the
// comparison true. The label lies behind the chain, so the goto also has to drop the loop's frame,
// which the final depth of 0 confirms.
TEST_F(ScriptTest, UncountedLoopWithoutConditionEndsByGoto) {
  ScriptAssembler script;
  auto done = script.NewLabel();
  script.Statement(Opcode::Loop)
      .BeginChain()
      .ExpressionStatement(Count(0))
      .GotoIf(E().Register(0).Int(3).Op(O::Equal), done)
      .EndChain();
  script.Bind(done);
  script.End();
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  EXPECT_EQ(Register(0), 3);
  EXPECT_EQ(Shell().frameDepth, 0u);
}

// Chains of blocks whose conditions are given; block i counts in 10 + i.
void ConditionChain(ScriptAssembler& script, Opcode opcode, std::initializer_list<int> conditions) {
  script.Statement(opcode).BeginChain();
  int i = 0;
  for (int condition : conditions) {
    if (i > 0) script.NextBlock();
    // A negative number leaves the condition out altogether, which is different from a condition
    // of 0: such a block works as the else of an IfChain.
    if (condition >= 0) script.Condition(E().Int(uint32_t(condition)));
    script.ExpressionStatement(Count(uint16_t(10 + i)));
    ++i;
  }
  script.EndChain();
  // The script is ended here too, so callers load it without adding anything.
  script.ExpressionStatement(Count(20)).End();
}

// One chain of conditional blocks. Entry i of runs is the expected count of block i, so it needs
// one entry for each condition.
struct ChainCase {
  Opcode opcode;
  // An initializer_list refers to its elements without owning them. The braces of the static table
  // below keep those elements alive for the whole program.
  std::initializer_list<int> conditions;  // -1: a block without condition
  std::vector<int> runs;
};

// IfChain stops looking after a hit: {0, 1, 1} runs block 1 and passes over block 2 although it is
// true. IfEach tests each block by itself, so {1, 0, 1} runs blocks 0 and 2.
const ChainCase kChainCases[] = {
    {Opcode::IfChain, {0, 1, 1}, {0, 1, 0}},
    {Opcode::IfChain, {0, 0, -1}, {0, 0, 1}},
    {Opcode::IfChain, {0, 0, 0}, {0, 0, 0}},
    {Opcode::IfChain, {1, 1}, {1, 0}},
    {Opcode::IfEach, {1, 0, 1}, {1, 0, 1}},
    {Opcode::IfEach, {0, 1, 1}, {0, 1, 1}},
    {Opcode::IfEach, {0, 0, 0}, {0, 0, 0}},
};

TEST_F(ScriptTest, IfChainRunsTheFirstTrueBlockAndIfEachEveryTrueBlock) {
  for (const ChainCase& c : kChainCases) {
    ScriptAssembler script;
    ConditionChain(script, c.opcode, c.conditions);
    ASSERT_EQ(LoadMain(script), 0);
    Shell().ClearRegisters(0, 1024);
    EXPECT_EQ(RunToStop(), StopEndOfScript);
    for (size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(Register(10 + i), c.runs[i]) << int(c.opcode) << " block " << i;
    }
    EXPECT_EQ(Register(20), 1);
    EXPECT_EQ(Shell().frameDepth, 0u);
  }
}

TEST_F(ScriptTest, EmptyLastBlockOfAChainIsPassed) {
  ScriptAssembler script;
  // The second block holds a true condition and no statement, so the end of the chain follows
  // directly on the condition. The handler must still close its frame and go on behind the chain.
  script.Statement(Opcode::IfChain).BeginChain().Condition(E().Int(0)).NextBlock()
      .Condition(E().Int(1)).EndChain();
  script.ExpressionStatement(Count(20)).End();
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  EXPECT_EQ(Register(20), 1);
  EXPECT_EQ(Shell().frameDepth, 0u);
}

TEST_F(ScriptTest, GotoOutOfAnIfInsideAGosubStillReturns) {
  ScriptAssembler script;
  auto sub = script.NewLabel(), out = script.NewLabel();
  // End stands between the call and the subroutine, otherwise the main path would run on into the
  // subroutine after returning.
  script.Gosub(sub).ExpressionStatement(Count(1)).End();
  script.Bind(sub);
  // Value 0 enters the first block, so the goto runs with two frames open, the gosub's and the
  // If's. It must drop the If's frame and keep the gosub's, or the Return below would not find the
  // frame it needs.
  script.Statement(Opcode::If, {Arg::Int(0)}).BeginChain().Goto(out).EndChain();
  script.ExpressionStatement(Count(2));  // skipped by the goto
  script.Bind(out);
  script.ExpressionStatement(Count(3)).Statement(Opcode::Return);
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  EXPECT_EQ(Register(1), 1);
  EXPECT_EQ(Register(2), 0);
  EXPECT_EQ(Register(3), 1);
  // Both the depth and the nesting count have to be back at 0, since the nesting is counted apart
  // from the frames.
  EXPECT_EQ(Shell().frameDepth, 0u);
  EXPECT_EQ(Shell().gosubNesting, 0u);
}

TEST_F(ScriptTest, ConditionalJumpsTakeTheirTargetOnlyWhenTrue) {
  ScriptAssembler script;
  auto skip = script.NewLabel(), sub = script.NewLabel(), end = script.NewLabel();
  // A false condition falls through to the next statement, so register 1 is counted even though
  // the label follows right behind it.
  script.GotoIf(E().Int(0), skip).ExpressionStatement(Count(1));
  script.Bind(skip);
  // Only the second GosubIf is taken, which makes register 2 exactly 1. The true goto then jumps
  // over the count of register 3.
  script.GosubIf(E().Int(0), sub).GosubIf(E().Int(1), sub).GotoIf(E().Int(1), end);
  script.ExpressionStatement(Count(3));
  script.Bind(end);
  script.End();
  script.Bind(sub);
  script.ExpressionStatement(Count(2)).Statement(Opcode::Return);
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  EXPECT_EQ(Register(1), 1);
  EXPECT_EQ(Register(2), 1);
  EXPECT_EQ(Register(3), 0);
}

TEST_F(ScriptTest, GosubNestingStopsAt1024) {
  ScriptAssembler script;
  auto again = script.NewLabel();
  script.Bind(again);
  script.ExpressionStatement(Count(0)).Gosub(again);
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(RunToStop(), ErrNestTooDeep);
  // The count comes before the gosub: the first pass runs at nesting 0 and the last at 1024, which
  // makes 1025 passes. The gosub of that last pass is refused and leaves nesting and depth as they
  // were.
  EXPECT_EQ(Register(0), 1025);
  EXPECT_EQ(Shell().gosubNesting, 1024u);
  EXPECT_EQ(Shell().frameDepth, 1024u);
}

TEST_F(ScriptTest, FrameStackHolds4096Frames) {
  // A macro that calls itself opens one frame per call.
  ScriptAssembler script;
  // DefineMacro stores the chain that follows as the macro's body and does not run it. The body
  // starts only with the Macro statement after it.
  script.Statement(Opcode::DefineMacro, {Arg::Int(0)})
      .BeginChain().ExpressionStatement(Count(0)).Statement(Opcode::Macro, {Arg::Int(0)}).EndChain();
  script.Statement(Opcode::Macro, {Arg::Int(0)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  // Macro calls do not fall under the nesting limit of 1024 that stops gosubs, so here the frame
  // stack itself is what runs out.
  EXPECT_EQ(RunToStop(), ErrStackFull);
  EXPECT_EQ(Shell().frameDepth, kFrameCapacity);
  // Each call that gets a frame counts once, so 4096 calls succeed and the next one fails before
  // its body starts.
  EXPECT_EQ(Register(0), 4096);
}

TEST_F(ScriptTest, ReturnsWithoutAFrameAreRefused) {
  for (Opcode opcode : {Opcode::Return, Opcode::FarReturn}) {
    ScriptAssembler script;
    script.Statement(opcode).End();
    ASSERT_EQ(LoadMain(script), 0);
    // The frame stack is empty when either statement runs, so there is no place to return to and
    // the step ends with an error.
    EXPECT_EQ(Step().code, ErrBadArgument) << int(opcode);
  }
}

TEST_F(ScriptTest, FarCallRunsASubScriptAndReturns) {
  ScriptAssembler sub;
  sub.ExpressionStatement(Count(1)).Command({Arg::Int(9)}).Statement(Opcode::FarReturn);
  AddFile("sub.mes", sub);
  ScriptAssembler script;
  // With a name and a slot, Call only loads the script into that slot. The form with the slot
  // alone runs it, which is why register 1 ends at 1 and not 2.
  script.Statement(Opcode::Call, {Arg::Text("sub.mes"), Arg::Int(4)});
  script.Statement(Opcode::Call, {Arg::Int(4)});
  script.Command({Arg::Int(10)}).End();
  ASSERT_EQ(LoadMain(script), 0);

  // A step runs until a command or a stop, so this one passes through both calls and halts inside
  // the sub-script with its far call still open.
  StepResult result = Step();
  ASSERT_EQ(result.kind, kStepCommand);
  EXPECT_EQ(result.arguments[0].value, 9);
  EXPECT_STREQ(result.scriptName, "sub.mes");
  EXPECT_EQ(Shell().farCallNesting, 1u);
  // The next step resumes behind command 9, runs the FarReturn and halts at the main script's own
  // command, now under the main script's name.
  result = Step();
  ASSERT_EQ(result.kind, kStepCommand);
  EXPECT_EQ(result.arguments[0].value, 10);
  EXPECT_STREQ(result.scriptName, "main.mes");
  EXPECT_EQ(Shell().farCallNesting, 0u);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  EXPECT_EQ(Register(1), 1);
}

TEST_F(ScriptTest, FarCallNestingStopsAt1024) {
  ScriptAssembler sub;
  // The script calls slot 0, the slot it is loaded into, so it enters itself again and never gets
  // past the call.
  sub.ExpressionStatement(Count(0)).Statement(Opcode::Call, {Arg::Int(0)});
  AddFile("self.mes", sub);
  ScriptAssembler script;
  // The file name comes from a string slot here, so Call has to accept a string variable as well
  // as literal text.
  script.ExpressionStatement(E().String(4).Text("self.mes").Op(O::Assign));
  script.Statement(Opcode::Call, {Arg::String(4), Arg::Int(0)});
  script.Statement(Opcode::Call, {Arg::Int(0)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(RunToStop(), ErrNestTooDeep);
  EXPECT_EQ(Shell().farCallNesting, 1024u);
  // The main script does not count, so the first count happens at nesting 1 and the last at 1024.
  // That is one fewer than in the gosub test, whose first pass runs at nesting 0.
  EXPECT_EQ(Register(0), 1024);
}

TEST_F(ScriptTest, FarCallIntoAnEmptySlotKeepsItsFrame) {
  ScriptAssembler script;
  script.Statement(Opcode::Call, {Arg::Int(7)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(Step().code, ErrScriptSlotEmpty);
  // The frame is opened before the slot is found empty and is not taken back on the error, so the
  // depth stays at 1.
  EXPECT_EQ(Shell().frameDepth, 1u);
  ScriptAssembler far;
  // Slot number 256 is out of range and is told apart from a valid slot with nothing in it.
  far.Statement(Opcode::Call, {Arg::Int(256)}).End();
  ASSERT_EQ(LoadMain(far), 0);
  EXPECT_EQ(Step().code, ErrSlotNumber);
}

TEST_F(ScriptTest, CodeInUseCannotBeFreedOrReplaced) {
  ScriptAssembler other;
  other.End();
  // The replacement file exists, so a refused load cannot be put down to a missing file.
  AddFile("other.mes", other);
  // A sub-script that replaces, or frees, the slot it runs in.
  ScriptAssembler replacing;
  replacing.Statement(Opcode::Call, {Arg::Text("other.mes"), Arg::Int(2)}).End();
  ScriptAssembler freeing;
  freeing.Statement(Opcode::FreeScript, {Arg::Int(2)}).End();
  for (const ScriptAssembler* sub : {&replacing, &freeing}) {
    // Both passes use the same file name and slot, so the second pass also shows that slot 2 can
    // be loaded again once a new main script has been started.
    AddFile("sub.mes", *sub);
    ScriptAssembler script;
    script.Statement(Opcode::Call, {Arg::Text("sub.mes"), Arg::Int(2)});
    script.Statement(Opcode::Call, {Arg::Int(2)}).End();
    ASSERT_EQ(LoadMain(script), 0);
    EXPECT_EQ(Step().code, ErrBadArgument);
    // The refusal has to come before anything is changed: the slot keeps both its name and its
    // image.
    EXPECT_EQ(Shell().subScripts[2].name, "sub.mes");
    EXPECT_FALSE(Shell().subScripts[2].image.empty());
  }

  // Once nothing runs in it the slot can go.
  ScriptAssembler script;
  // Freeing slot 256 stops the script with a known error. Reaching it proves that freeing slot 2
  // went through.
  script.Statement(Opcode::FreeScript, {Arg::Int(2)}).Statement(Opcode::FreeScript, {Arg::Int(256)});
  script.End();
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(Step().code, ErrSlotNumber);
  EXPECT_TRUE(Shell().subScripts[2].image.empty());
}

TEST_F(ScriptTest, JumpReplacesTheMainScript) {
  ScriptAssembler next;
  next.Command({Arg::Int(2)}).End();
  AddFile("next.mes", next);
  ScriptAssembler script;
  script.Statement(Opcode::Jump, {Arg::Text("next.mes")}).Command({Arg::Int(1)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  // The first command seen is the 2 of the new script, so the rest of the old one, with its
  // command 1, is dropped.
  StepResult result = Step();
  ASSERT_EQ(result.kind, kStepCommand);
  EXPECT_EQ(result.arguments[0].value, 2);
  EXPECT_STREQ(result.scriptName, "next.mes");
  EXPECT_EQ(Shell().mainName, "next.mes");

  ScriptAssembler missing;
  missing.Statement(Opcode::Jump, {Arg::Text("none.mes")}).End();
  ASSERT_EQ(LoadMain(missing), 0);
  EXPECT_EQ(Step().code, ErrOpenFailed);
  ScriptAssembler fromSlot;
  fromSlot.ExpressionStatement(E().String(3).Text("next.mes").Op(O::Assign));
  fromSlot.Statement(Opcode::Jump, {Arg::String(3)}).End();
  ASSERT_EQ(LoadMain(fromSlot), 0);
  EXPECT_EQ(Step().arguments[0].value, 2);
}

TEST_F(ScriptTest, MacrosRunTheirBodyAndReturn) {
  ScriptAssembler script;
  script.Statement(Opcode::DefineMacro, {Arg::Int(5)})
      .BeginChain().ExpressionStatement(Count(1)).Command({Arg::Int(3)}).EndChain();
  script.Statement(Opcode::Macro, {Arg::Int(5)}).Statement(Opcode::Macro, {Arg::Int(5)});
  // The last call meets a freed slot and stops the script with an error, so no End is needed
  // behind it.
  script.Statement(Opcode::FreeMacro, {Arg::Int(5)}).Statement(Opcode::Macro, {Arg::Int(5)});
  ASSERT_EQ(LoadMain(script), 0);
  for (int call = 0; call < 2; ++call) {
    StepResult result = Step();
    ASSERT_EQ(result.kind, kStepCommand);
    EXPECT_EQ(result.arguments[0].value, 3);
    // A macro's commands carry the name of the script that defined it.
    EXPECT_STREQ(result.scriptName, "main.mes");
  }
  EXPECT_EQ(Step().code, ErrMacroSlotEmpty);
  // The third call fails without running the body, so the count stays at 2.
  EXPECT_EQ(Register(1), 2);
  EXPECT_EQ(Shell().frameDepth, 0u);

  ScriptAssembler bad;
  bad.Statement(Opcode::Macro, {Arg::Int(256)}).End();
  ASSERT_EQ(LoadMain(bad), 0);
  EXPECT_EQ(Step().code, ErrSlotNumber);
}

TEST_F(ScriptTest, MacroDefinedInASubScriptKeepsItsName) {
  ScriptAssembler sub;
  sub.Statement(Opcode::DefineMacro, {Arg::Int(1)})
      .BeginChain().Command({Arg::Int(4)}).EndChain();
  // The sub-script defines the macro and leaves. The body has to outlast that return, because the
  // main script calls it afterwards.
  sub.Statement(Opcode::FarReturn);
  AddFile("sub.mes", sub);
  ScriptAssembler script;
  script.Statement(Opcode::Call, {Arg::Text("sub.mes"), Arg::Int(0)});
  script.Statement(Opcode::Call, {Arg::Int(0)});
  script.Statement(Opcode::Macro, {Arg::Int(1)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  StepResult result = Step();
  ASSERT_EQ(result.kind, kStepCommand);
  // The command names the script that called the macro; the macro keeps
  // the name of the script that defined it.
  EXPECT_STREQ(result.scriptName, "main.mes");
  EXPECT_EQ(Shell().macros[1].name, "sub.mes");
  EXPECT_EQ(RunToStop(), StopEndOfScript);
}

// The arguments of one Clear statement and what it leaves behind. Ranges are half-open, so an
// equal pair such as 0, 0 means that nothing is cleared.
struct ClearStatementCase {
  std::vector<Arg> args;
  int code;
  uint32_t registersFirst, registersEnd;  // the cleared ranges
  uint32_t flagsFirst, flagsEnd;
};

TEST_F(ScriptTest, ClearStatementClearsBanksAndRanges) {
  // The first argument picks the bank, 1 for registers and 0 for flags, and no argument clears
  // both. One number more is an end counted from 0, two are first and end, and a lone 0 or 0, 0
  // means the whole bank. The pair 5, 5 clears no register but does clear flag 5.
  const ClearStatementCase cases[] = {
      {{}, 0, 0, 1024, 0, 1024},
      {{Arg::Int(1)}, 0, 0, 1024, 0, 0},
      {{Arg::Int(0)}, 0, 0, 0, 0, 1024},
      {{Arg::Int(1), Arg::Int(0)}, 0, 0, 1024, 0, 0},
      {{Arg::Int(0), Arg::Int(0), Arg::Int(0)}, 0, 0, 0, 0, 1024},
      {{Arg::Int(1), Arg::Int(3)}, 0, 0, 3, 0, 0},
      {{Arg::Int(0), Arg::Int(3)}, 0, 0, 0, 0, 3},
      {{Arg::Int(1), Arg::Int(5), Arg::Int(7)}, 0, 5, 7, 0, 0},
      {{Arg::Int(1), Arg::Int(5), Arg::Int(5)}, 0, 0, 0, 0, 0},
      {{Arg::Int(0), Arg::Int(5), Arg::Int(5)}, 0, 0, 0, 5, 6},
      {{Arg::Int(1), Arg::Int(7), Arg::Int(5)}, ErrBadArgument, 0, 0, 0, 0},
      {{Arg::Int(2), Arg::Int(3)}, ErrBadArgument, 0, 0, 0, 0},
      {{Arg::Int(1), Arg::Text("x")}, ErrBadArgument, 0, 0, 0, 0},
      {{Arg::Int(1), Arg::Int(0), Arg::Int(1025)}, ErrRegisterIndex, 0, 0, 0, 0},
  };
  for (const ClearStatementCase& c : cases) {
    ScriptAssembler script;
    // A statement with four arguments first, so stale records would show.
    script.Command({Arg::Int(1), Arg::Int(2), Arg::Int(3), Arg::Int(4)});
    script.Statement(Opcode::Clear, c.args).End();
    ASSERT_EQ(LoadMain(script), 0);
    // Everything is set to 1 first, so a cleared entry differs from an untouched one on both sides
    // of each range.
    for (uint32_t i = 0; i < 1024; ++i) {
      Shell().SetRegister(i, 1);
      Shell().SetFlag(i, 1);
    }
    ASSERT_EQ(Step().kind, kStepCommand);
    // A Clear that succeeds runs on to the End, so success shows as the stop code, while a refused
    // one ends the step with its own error.
    EXPECT_EQ(Step().code, c.code == 0 ? int(StopEndOfScript) : c.code) << c.args.size();
    // Mismatches are summed, so a broken case reports one number and not up to 2048 failures.
    int wrong = 0;
    for (uint32_t i = 0; i < 1024; ++i) {
      const bool registerCleared = i >= c.registersFirst && i < c.registersEnd;
      const bool flagCleared = i >= c.flagsFirst && i < c.flagsEnd;
      wrong += Register(i) != (registerCleared ? 0 : 1);
      wrong += Flag(i) != (flagCleared ? 0 : 1);
    }
    EXPECT_EQ(wrong, 0) << "case with " << c.args.size() << " arguments, code " << c.code;
  }
}

TEST_F(ScriptTest, DeclareResizesTheVariables) {
  ScriptAssembler script;
  // The number of flags comes first, then the number of registers.
  script.Statement(Opcode::Declare, {Arg::Int(16), Arg::Int(32)}).End();
  ASSERT_EQ(LoadMain(script), 0);
  Shell().SetRegister(3, 5);
  EXPECT_EQ(RunToStop(), StopEndOfScript);
  EXPECT_EQ(Shell().flagCount, 16u);
  EXPECT_EQ(Shell().registerCount, 32u);
  // The register was set to 5 and lies inside the new size, yet it reads 0: resizing does not
  // carry old values over.
  EXPECT_EQ(Register(3), 0);
  EXPECT_EQ(Shell().SetRegister(32, 1), ErrRegisterIndex);
  EXPECT_EQ(Shell().SetFlag(16, 1), ErrFlagIndex);

  struct Refused {
    std::vector<Arg> args;
  };
  // Refused are a missing second argument and sizes that are too large. At four bytes each,
  // 0x40000000 registers would take 0x100000000 bytes, which no longer fits in 32 bits.
  const Refused refused[] = {
      {{Arg::Int(16)}},
      {{Arg::Int32(0xFFFFFFFF), Arg::Int(16)}},
      {{Arg::Int(16), Arg::Int32(0x40000000)}},
  };
  for (const Refused& r : refused) {
    ScriptAssembler bad;
    bad.Statement(Opcode::Declare, r.args).End();
    ASSERT_EQ(LoadMain(bad), 0);
    EXPECT_EQ(Step().code, ErrBadArgument);
    // The 32 comes from the first script, so a refused Declare leaves the earlier sizes in force.
    EXPECT_EQ(Shell().registerCount, 32u);
  }
}

}  // namespace
