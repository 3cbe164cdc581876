// Random scripts, well formed and then damaged in a few bytes, must stop
// every step with a code and never read outside the image (the native build
// runs this under the address sanitizer).
#include <random>

#include "tests/script/core/script_fixture.h"

namespace {

// Generates random scripts from valid statements, damages some of their bytes, and runs each in a
// fresh context for at most 50 steps. RandomScript produces the image, and BudgetHost counts the
// engine's yields and throws this type to break out of a step that would never return. A round
// passes if its steps give commands or a stop with a nonzero code, or if the budget ends it.
struct StatementBudgetSpent {};

// Ends a step that loops forever (a jump back is a valid script).
class BudgetHost : public MemoryScriptHost {
 public:
  void GiveUpTimeSlice() override {
    // The count covers the host's whole life, so the budget is for a round and not for one step.
    // The 5001st yield throws.
    if (++statements > 5000) throw StatementBudgetSpent{};
  }
  int statements = 0;
};

class RandomScript {
 public:
  explicit RandomScript(std::mt19937& random) : random_(random) {}

  std::vector<uint8_t> Make() {
    ScriptAssembler script;
    std::vector<ScriptAssembler::Label> labels;
    // The labels exist before any statement is written, so jumps can go forward as well as back.
    for (int i = 0; i < 4; ++i) labels.push_back(script.NewLabel());
    for (auto label : labels) {
      script.Bind(label);
      Statements(script, labels, 0);
    }
    script.End();
    std::vector<uint8_t> image = script.Build();
    // Zero to three bytes are overwritten. The first 32 are spared, here and in the cut below,
    // because the test requires Load to succeed.
    for (uint32_t damage = Below(4); damage > 0; --damage) {
      image[32 + Below(uint32_t(image.size()) - 32)] = uint8_t(random_());
    }
    if (Below(8) == 0) image.resize(32 + Below(uint32_t(image.size()) - 32));
    return image;
  }

 private:
  // The zero case avoids a division by zero in the remainder.
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : random_() % n; }

  Expression Operand(Expression e) {
    switch (Below(5)) {
      case 0: return e.Int(random_() % 2000);
      // The ranges go past the valid indexes on purpose: 1100 against 1024 registers and flags,
      // 800 against 768 string slots.
      case 1: return e.Register(uint16_t(Below(1100)));
      case 2: return e.Flag(uint16_t(Below(1100)));
      case 3: return e.String(uint16_t(Below(800)));
      default: return e.Text(Below(2) ? "ab" : "\x82\xA0");
    }
  }

  Expression RandomExpression() {
    Expression e = Operand(Expression());
    for (uint32_t n = Below(5); n > 0; --n) {
      // One time in three no operand is added before the operator, so some expressions run short
      // of values.
      if (Below(3) != 0) e = Operand(e);
      e.Op(Operator(uint8_t(Operator::Index) + Below(kOperatorCount)));
    }
    return e;
  }

  Arg RandomArg() {
    switch (Below(6)) {
      case 0: return Arg::Int(random_() % 5);
      case 1: return Arg::Register(uint16_t(Below(1100)));
      case 2: return Arg::Flag(uint16_t(Below(1100)));
      case 3: return Arg::String(uint16_t(Below(800)));
      case 4: return Arg::Text("x");
      default: return Arg::Expr(RandomExpression());
    }
  }

  void Statements(ScriptAssembler& s, const std::vector<ScriptAssembler::Label>& labels, int depth) {
    for (uint32_t n = 1 + Below(4); n > 0; --n) {
      // From depth 3 on, the block statements are no longer drawn, which bounds the recursion.
      switch (Below(depth < 3 ? 11 : 6)) {
        case 0: s.ExpressionStatement(RandomExpression()); break;
        case 1: s.Command({RandomArg(), RandomArg()}); break;
        case 2: s.Message(uint16_t(Below(3)), uint16_t(Below(3)), {"a", "\x82\xA0\x81\x5E"}); break;
        case 3: s.GotoIf(RandomExpression(), labels[Below(4)]); break;
        case 4: s.GosubIf(RandomExpression(), labels[Below(4)]); break;
        case 5:
          s.Statement(Opcode(Below(2) ? 41 : 44 + Below(5)), {RandomArg()});
          break;
        default: {
          const Opcode chains[] = {Opcode::If, Opcode::Select, Opcode::Loop, Opcode::IfChain,
                                   Opcode::IfEach, Opcode::DefineMacro};
          s.Statement(chains[Below(6)], {Arg::Int(Below(3))});
          s.BeginChain();
          // Writes one to three blocks. The exit test sits before the decrement, so the unsigned
          // counter never wraps.
          for (uint32_t blocks = Below(3); ; --blocks) {
            if (Below(2)) s.Condition(RandomExpression());
            Statements(s, labels, depth + 1);
            if (blocks == 0) break;
            s.NextBlock();
          }
          s.EndChain();
        }
      }
    }
  }

  std::mt19937& random_;
};

TEST(ScriptFuzz, DamagedScriptsStopInsideTheImage) {
  // A fixed seed makes a failing round come back on the next run.
  std::mt19937 random(20261218);
  RandomScript maker(random);
  int statements = 0;
  for (int round = 0; round < 1500; ++round) {
    BudgetHost host;
    host.files["fuzz.mes"] = maker.Make();
    SHELL* shell = new SHELL(host);
    ASSERT_EQ(shell->Load("fuzz.mes", 0), 0);
    try {
      for (int step = 0; step < 50; ++step) {
        StepResult result{};
        if (shell->Run(&result) != 0) {
          EXPECT_EQ(result.kind, kStepStopped);
          EXPECT_NE(result.code, 0);
          break;
        }
        EXPECT_EQ(result.kind, kStepCommand);
        EXPECT_LE(result.argumentCount, 255u);
      }
    } catch (const StatementBudgetSpent&) {
    }
    statements += host.statements;
    shell->Release();
  }
  // The scripts run far past their first statement.
  EXPECT_GT(statements, 100000);
}

}  // namespace
