// Truncated and bit-flipped copies of real saves: each is refused with the
// context unchanged, or loads into a context that then runs (for a bounded
// number of statements) without fault.
#include "tests/support/coder_vectors.h"
#include "tests/script/state/save_state_fixture.h"

namespace {

// Ends a run of a loaded context after a budget of statements; the loaded
// code may loop for ever as any script may.
class BoundedHost final : public MemoryScriptHost {
 public:
  struct OutOfStatements {};
  void GiveUpTimeSlice() override {
    if (--budget < 0) throw OutOfStatements{};
  }
  int budget = 0;
};

class SaveStateFuzzTest : public SaveStateTest {
 protected:
  // A context in the middle of a scenario: a sub-script called from main
  // inside a loop, a macro defined, a message read, a command pending with
  // a temporary argument; every other part set too.
  SHELL* MakeTarget() {
    SHELL* shell = new SHELL(host_);
    shell->Load("main.mes", 0);
    StepResult result{};
    shell->Run(&result);
    shell->SetString(2, "two", 0);
    shell->log.SetCapacity(4);
    shell->log.AddEntry("entry", "xy", 2);
    shell->AllocateExtMemory(16);
    return shell;
  }

  void SetUp() override {
    ScriptAssembler sub;
    sub.Message(0, 1, {"line"})
        .Command({Arg::Int(7), Arg::Expr(Expression().Text("a").Text("b").Op(Operator::Add))})
        .Statement(Opcode::FarReturn)
        .End();
    ScriptAssembler main;
    main.Statement(Opcode::DefineMacro, {Arg::Int(1)}).BeginChain().Command({Arg::Int(8)}).EndChain();
    main.Statement(Opcode::Call, {Arg::Text("sub.mes"), Arg::Int(0)})
        .Statement(Opcode::Loop, {Arg::Int(3), Arg::Register(9)})
        .BeginChain()
        .Statement(Opcode::Call, {Arg::Int(0)})
        .Statement(Opcode::Macro, {Arg::Int(1)})
        .EndChain()
        .End();
    bounded_.files["sub.mes"] = sub.Build();
    bounded_.files["main.mes"] = main.Build();
    host_.files = bounded_.files;
  }

  // Loads a damaged file into a fresh context: refused with nothing changed,
  // or accepted and run for a while.
  void Try(const Bytes& file, const std::string& what) {
    std::unique_ptr<SHELL, void (*)(SHELL*)> shell(new SHELL(bounded_), [](SHELL* s) { s->Release(); });
    shell->Load("main.mes", 0);
    const Bytes before = Fingerprint(*shell);
    storage_.files["savedata\\fuzz.sav"] = file;
    int result = Load(*shell, "fuzz.sav", kAllChunks);
    if (result != 0) {
      ++refused_;
      EXPECT_TRUE(result == ErrBadFile || result == ErrUnknownChunk || result == ErrLimit)
          << what << " " << result;
      ASSERT_EQ(Fingerprint(*shell), before) << what;
      return;
    }
    ++accepted_;
    bounded_.budget = 200;
    try {
      for (int step = 0; step < 20; ++step) {
        StepResult out{};
        if (shell->Run(&out) != 0) break;
      }
    } catch (const BoundedHost::OutOfStatements&) {
    }
  }

  void FuzzFile(const Bytes& file) {
    for (size_t size = 0; size < file.size(); size += 1 + file.size() / 300) {
      Bytes cut(file.begin(), file.begin() + size);
      Try(cut, "cut at " + std::to_string(size));
    }
    const size_t bits = file.size() * 8;
    for (size_t bit = 0; bit < bits; bit += bit < 128 ? 1 : 1 + bits / 1500) {
      Bytes flipped = file;
      flipped[bit / 8] ^= uint8_t(1 << (bit % 8));
      Try(flipped, "bit " + std::to_string(bit));
    }
  }

  BoundedHost bounded_;
  int refused_ = 0;
  int accepted_ = 0;
};

TEST_F(SaveStateFuzzTest, DamagedCodedAndRawSavesNeverFault) {
  std::unique_ptr<SHELL, void (*)(SHELL*)> shell(MakeTarget(), [](SHELL* s) { s->Release(); });
  ASSERT_EQ(shell->frameDepth, 2u);  // loop and far call
  ASSERT_EQ(Save(*shell, "coded.sav", kAllChunks), 0);
  // Random extended memory makes the payload incompressible: stored raw.
  const Bytes noise = coder_vectors::LcgBytes(6000, 5);
  shell->AllocateExtMemory(uint32_t(noise.size()));
  shell->WriteExtMemory(noise.data(), 0, uint32_t(noise.size()));
  ASSERT_EQ(Save(*shell, "raw.sav", kChunkMaskExecution | kChunkMaskLog | kChunkMaskExtMemory), 0);
  const Bytes coded = File("coded.sav"), raw = File("raw.sav");
  ASSERT_LT(coded.size(), PayloadOf("coded.sav").size() + 16);
  ASSERT_EQ(raw.size(), PayloadOf("raw.sav").size() + 16);

  Try(coded, "coded as saved");
  Try(raw, "raw as saved");
  ASSERT_EQ(accepted_, 2);
  FuzzFile(coded);
  FuzzFile(raw);
  EXPECT_GT(refused_, 1000);
}

// Flips inside the payload itself, behind the header and the coder, reach
// every field of every chunk.
TEST_F(SaveStateFuzzTest, DamagedPayloadsNeverFault) {
  std::unique_ptr<SHELL, void (*)(SHELL*)> shell(MakeTarget(), [](SHELL* s) { s->Release(); });
  ASSERT_EQ(Save(*shell, "all.sav", kAllChunks & ~kChunkMaskRegisters), 0);  // no registers: flips there load
  const Bytes payload = PayloadOf("all.sav");
  const size_t bits = payload.size() * 8;
  for (size_t bit = 0; bit < bits; bit += 1 + bits / 4000) {
    Bytes flipped = payload;
    flipped[bit / 8] ^= uint8_t(1 << (bit % 8));
    Try(EncodeSaveFile(flipped), "payload bit " + std::to_string(bit));
  }
  EXPECT_GT(refused_, 100);
  EXPECT_GT(accepted_, 100);
}

}  // namespace
