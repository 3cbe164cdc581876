// Malformed save files: each is refused with its code and leaves the context
// as it was.
#include <functional>

#include "script/core/name_hash.h"

#include "tests/script/state/save_state_fixture.h"

namespace {

// The result includes the closing NUL, so Text("a") is two bytes and a length word written for it
// must be 2.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end() + 1); }

// A ".mes" chunk built field by field, so that each case breaks one field.
struct ExecutionChunk {
  struct Script {
    uint32_t slot;
    std::string name;
    Bytes image;
  };
  struct Macro {
    uint32_t slot;
    std::string name;
    Bytes code;
    uint32_t messages;
  };
  std::vector<Script> scripts;
  std::vector<Macro> macros;
  uint32_t owner = 0, pc = 0, farCalls = 0, gosubs = 0, statementStart = 0;
  std::string mainName = "main.mes";
  Bytes mainImage;
  // Signed and 64 bits wide, so that -1 can stand apart from every 32-bit size. A value set here
  // changes only the size word; the image bytes written stay the same.
  int64_t mainImageSize = -1;  // -1: the image's size
  // One argument by default, because an empty list is itself refused.
  std::vector<std::pair<uint32_t, uint32_t>> args = {{0, 0}};
  uint32_t argCount = UINT32_MAX;  // UINT32_MAX: args.size()
  uint32_t tempCount = 0;
  std::vector<ScriptFrame> frames;
  uint32_t depth = UINT32_MAX;  // UINT32_MAX: frames.size()

  // Writes the fields in the order the loader expects: sub-scripts, macros, the main script's
  // numbers, name and image, arguments, temporaries, frames. Length words are taken from the data,
  // so a changed name or image stays consistent. Only mainImageSize, argCount and depth can make a
  // count disagree with what follows it.
  Bytes Build() const {
    Bytes body;
    ChunkWriter out(body);
    out.Word(uint32_t(scripts.size()));
    for (const Script& s : scripts) {
      out.Word(s.slot);
      // Name lengths count the closing NUL: "sub.mes" is written as 8.
      out.Word(uint32_t(s.name.size() + 1));
      out.Word(uint32_t(s.image.size()));
      out.Text(s.name);
      out.Bytes(s.image.data(), s.image.size());
    }
    out.Word(uint32_t(macros.size()));
    for (const Macro& m : macros) {
      out.Word(m.slot);
      out.Word(uint32_t(m.name.size() + 1));
      out.Word(uint32_t(m.code.size()));
      out.Word(m.messages);
      out.Text(m.name);
      out.Bytes(m.code.data(), m.code.size());
    }
    for (uint32_t word : {owner, uint32_t(mainImageSize < 0 ? mainImage.size() : mainImageSize), pc,
                          farCalls, gosubs, statementStart})
      out.Word(word);
    // Without a main image the name length is 0 and neither name nor image bytes follow, while the
    // numbers above are still written as they are set.
    out.Word(mainImage.empty() ? 0 : uint32_t(mainName.size() + 1));
    if (!mainImage.empty()) {
      out.Text(mainName);
      out.Bytes(mainImage.data(), mainImage.size());
    }
    out.Word(argCount == UINT32_MAX ? uint32_t(args.size()) : argCount);
    for (auto [type, value] : args) {
      out.Word(type);
      out.Word(value);
    }
    out.Word(tempCount);
    // Writes real entries, each with the 2-byte text "t" and its NUL, so a count that is too high
    // is not also a chunk that ends too early.
    for (uint32_t i = 0; i < tempCount; ++i) {
      out.Word(1);
      out.Word(2);
      out.Bytes("t", 2);
    }
    out.Word(depth == UINT32_MAX ? uint32_t(frames.size()) : depth);
    for (const ScriptFrame& f : frames) {
      out.Word(uint32_t(f.kind));
      out.Word(f.owner);
      out.Word(f.returnPc);
      for (int32_t word : f.extra) out.Word(uint32_t(word));
    }
    return Chunk(".mes", body);
  }
};

Bytes MainImage() {
  ScriptAssembler script;
  script.Command({Arg::Int(1), Arg::Text("literal")}).End();
  return script.Build();
}

// A main script stopped at its command, a sub-script in slot 2, a macro in
// slot 4 and a far-call frame: loads as it stands.
ExecutionChunk ValidExecution() {
  ExecutionChunk e;
  e.mainImage = MainImage();
  // Sub-script slot 2 and macro slot 4 are the only ones filled. The cases for empty owners point
  // at sub-script slot 3 and macro slot 5, so those must stay free.
  e.scripts = {{2, "sub.mes", MainImage()}};
  e.macros = {{4, "main.mes", {0x05}, 0}};
  e.pc = 12;                  // after the command, on the end byte
  e.args = {{4, 1}, {3, 4}};  // the integer and the literal at code offset 4
  e.frames = {ScriptFrame{kFrameCall, kOwnerMain, 12, {0, 0, 0}}};
  return e;
}

// The values are all zero, as resize fills them in, and the body always fits its count: 1024
// registers give 4 + 4096 bytes. A wrong count is therefore refused for the count alone.
Bytes RegisterChunk(uint32_t count) {
  Bytes body = Words({count});
  body.resize(4 + 4 * size_t(count));
  return Chunk(".reg", body);
}

// Holds a single name. The bitmap has one bit for each number below next, rounded up to whole
// bytes: next = 8 gives 1 byte, next = 9 would give 2. No bit is set.
Bytes HistoryChunk(uint32_t next, uint32_t bucket, const std::string& name, uint32_t first) {
  Bytes bitmap((next + 7) / 8, 0);
  return Chunk(".his", Join({Words({next, 1}), bitmap,
                             Words({bucket, uint32_t(name.size() + 1), first}), Text(name)}));
}

// Each entry is two length words, then the text with its NUL, then the data: {2, 1}, "x", {7} has
// two text bytes and one data byte. The head must be below the capacity, so 3 is the last valid
// head in a ring of 4.
Bytes LogChunk(uint32_t capacity, uint32_t count, uint32_t head, const Bytes& entries) {
  return Chunk(".log", Join({Words({capacity, count, head}), entries}));
}

class SaveStateBadInputTest : public SaveStateTest {
 protected:
  // The context the bad files are loaded into: every part set.
  SHELL& Target() {
    SHELL& shell = Shell();
    // The context is set up once per test and then shared by all its cases. That works because a
    // refused load leaves it unchanged; ExpectRefused checks this after each case.
    if (!prepared_) {
      prepared_ = true;
      AddFile("sub.mes", ScriptAssembler().Command({Arg::Int(5)}).End());
      ScriptAssembler main;
      main.Statement(Opcode::Call, {Arg::Text("sub.mes"), Arg::Int(1)})
          .Message(0, 3, {"seen"})
          .Command({Arg::Int(2), Arg::Text("waiting")})
          .End();
      EXPECT_EQ(LoadMain(main), 0);
      EXPECT_EQ(Step().kind, kStepCommand);
      shell.SetRegister(1, 11);
      shell.SetFlag(1, 1);
      shell.SetString(1, "one", 0);
      shell.log.SetCapacity(2);
      shell.log.AddEntry("entry", nullptr, 0);
      shell.AllocateExtMemory(8);
    }
    return shell;
  }

  // PutPayload wraps the payload in a correct header and coding, so a refusal comes from the
  // payload's content and not from the file around it. The fingerprint is taken again for each
  // case, which ties a change to the load that made it.
  void ExpectRefused(const char* name, const Bytes& payload, int code) {
    SHELL& shell = Target();
    const Bytes before = Fingerprint(shell);
    PutPayload("bad.sav", payload);
    EXPECT_EQ(Load(shell, "bad.sav", kAllChunks), code) << name;
    EXPECT_EQ(Fingerprint(shell), before) << name;
  }

  bool prepared_ = false;
};

// The control for the refusal tests: the same builders with good values must load, so that a
// refusal elsewhere is due to the field that was changed.
TEST_F(SaveStateBadInputTest, TheValidFixturesLoad) {
  PutPayload("good.sav", Join({RegisterChunk(1024), ValidExecution().Build(),
                               HistoryChunk(8, HashScriptName("MAIN.MES"), "MAIN.MES", 0),
                               LogChunk(4, 1, 3, Join({Words({2, 1}), Text("x"), {7}}))}));
  SHELL& shell = Target();
  ASSERT_EQ(Load(shell, "good.sav", kAllChunks), 0);
  StepResult result{};
  ASSERT_EQ(shell.Run(&result), 0);  // the pending command again
  ASSERT_EQ(result.argumentCount, 2u);
  // The target's own pending command carries "waiting". Finding "literal" shows that the execution
  // state was replaced and that argument {3, 4} was resolved to offset 4 of the loaded code.
  EXPECT_STREQ(reinterpret_cast<const char*>(result.arguments[1].value), "literal");
}

TEST_F(SaveStateBadInputTest, RefusesBrokenChunkFraming) {
  // A valid chunk placed ahead of the broken one. It would set register 1 from 11 to 0, so a
  // loader that applied chunks while still checking later ones would change the fingerprint. It
  // also lifts the payload over the 16-byte minimum, which would otherwise be a reason to refuse
  // it.
  const Bytes regs = RegisterChunk(1024);
  Bytes zeroSize = regs;
  // Bytes 4 to 7 of a chunk are its size, after the four bytes of the tag.
  zeroSize[4] = zeroSize[5] = zeroSize[6] = zeroSize[7] = 0;
  Bytes pastEnd = regs;
  // Adds 256 to the size, whose low byte comes first, while the payload ends where it did.
  pastEnd[5] += 1;
  Bytes unknown = regs;
  unknown[1] = 'x';
  Bytes longBody = Chunk(".exm", Join({Words({2}), {1, 2, 3}}));  // one byte too many
  ExpectRefused("unknown tag", Join({regs, unknown}), ErrUnknownChunk);
  ExpectRefused("size 0", Join({regs, zeroSize}), ErrBadFile);
  ExpectRefused("size past the end", pastEnd, ErrBadFile);
  ExpectRefused("the same chunk twice", Join({regs, regs}), ErrBadFile);
  ExpectRefused("trailing bytes", Join({regs, Words({1})}), ErrBadFile);
  ExpectRefused("body longer than its fields", Join({regs, longBody}), ErrBadFile);
  // Tag, size and one word make 12 bytes, so this chunk is refused when it stands alone.
  ExpectRefused("payload below 16 bytes", Chunk(".exm", Words({0})), ErrBadFile);
  ExpectRefused("register count", RegisterChunk(1000), ErrBadFile);
  ExpectRefused("flag count", Chunk(".flg", Join({Words({1000}), Bytes(125, 0)})), ErrBadFile);
}

TEST_F(SaveStateBadInputTest, RefusesOutOfRangeNumbers) {
  auto strings = [](uint32_t slot, const Bytes& text) {
    return Chunk(".nrg", Join({Words({1, slot, 1, uint32_t(text.size())}), text}));
  };
  const Bytes regs = RegisterChunk(1024);
  struct Case {
    const char* name;
    Bytes payload;
  };
  // Many values are the first one out of range: slot 512, bucket 4096, read bit 8 when 8 is the
  // next free, head 2 in a ring of 2. The other fields are kept right, so the bucket cases for "A"
  // use its real hash. The name "ABCD" has length 4 and ends exactly with the payload, so a search
  // for its NUL must stop at the given length.
  const Case cases[] = {
      {"string slot 512", Join({regs, strings(512, Text("a"))})},
      {"string without NUL", Join({regs, strings(3, {'a', 'b'})})},
      {"string slots out of order",
       Join({regs, Chunk(".nrg", Join({Words({2, 5, 1, 2}), Text("a"), Words({4, 1, 2}), Text("b")}))})},
      {"bucket 4096", Join({regs, HistoryChunk(8, 4096, "MAIN.MES", 0)})},
      {"bucket not the name's", Join({regs, HistoryChunk(8, HashScriptName("MAIN.MES") ^ 1, "MAIN.MES", 0)})},
      {"read bit past the next free", Join({regs, HistoryChunk(8, HashScriptName("A"), "A", 8)})},
      {"history name without NUL at the payload's end",
       Join({regs, Chunk(".his", Join({Words({8, 1}), {0}, Words({HashScriptName("ABCD"), 4, 0}), {'A', 'B', 'C', 'D'}}))})},
      {"next free bit past the bitmap", Join({regs, HistoryChunk(0x80008, HashScriptName("A"), "A", 0)})},
      {"log of capacity 0 with entries", Join({regs, LogChunk(0, 1, 0, Join({Words({2, 0}), Text("x")}))})},
      {"log head past the ring", Join({regs, LogChunk(2, 0, 2, {})})},
      {"log count past the capacity", Join({regs, LogChunk(1, 2, 0, {})})},
      {"log capacity beyond the bound", Join({regs, LogChunk(kMaxLogCapacity + 1, 0, 0, {})})},
      {"log text without NUL", Join({regs, LogChunk(2, 1, 0, Join({Words({1, 0}), {'x'}}))})},
      {"ext memory past the chunk", Join({regs, Chunk(".exm", Words({100}))})},
  };
  for (const Case& c : cases) ExpectRefused(c.name, c.payload, ErrBadFile);
}

TEST_F(SaveStateBadInputTest, RefusesBrokenExecutionState) {
  using Change = std::function<void(ExecutionChunk&)>;
  struct Case {
    const char* name;
    Change change;
  };
  // There are two ways to get a count wrong. The 257 arguments, 257 temporaries and 4097 frames
  // are really written, so only the limit can refuse them. An argument count of 200 or a depth of
  // 2 stands before fewer entries, so reading them would run out of the chunk.
  const Case cases[] = {
      {"sub-script slot 256", [](ExecutionChunk& e) { e.scripts[0].slot = 256; }},
      {"sub-script image magic", [](ExecutionChunk& e) { e.scripts[0].image[0] = 'X'; }},
      {"sub-script image without header", [](ExecutionChunk& e) { e.scripts[0].image.resize(20); }},
      {"sub-script name without NUL", [](ExecutionChunk& e) { e.scripts[0].name += '\0'; }},
      {"macro slot 300", [](ExecutionChunk& e) { e.macros[0].slot = 300; }},
      {"macro without code", [](ExecutionChunk& e) { e.macros[0].code.clear(); }},
      {"main image word 16 zero", [](ExecutionChunk& e) { e.mainImage[16] = 0; }},
      {"main image size", [](ExecutionChunk& e) { e.mainImageSize = int64_t(e.mainImage.size()) + 4; }},
      {"main name too long", [](ExecutionChunk& e) { e.mainName.assign(300, 'n'); }},
      {"owner slot empty", [](ExecutionChunk& e) { e.owner = kOwnerSubScript | 3; }},
      {"owner kind", [](ExecutionChunk& e) { e.owner = 0x40000; }},
      {"pc past the code", [](ExecutionChunk& e) { e.pc = 5000; }},
      {"statement start past the code", [](ExecutionChunk& e) { e.statementStart = uint32_t(e.mainImage.size()); }},
      {"far-call nesting", [](ExecutionChunk& e) { e.farCalls = kNestLimit + 1; }},
      {"no arguments", [](ExecutionChunk& e) { e.args.clear(); }},
      {"257 arguments", [](ExecutionChunk& e) { e.args.assign(257, {4, 0}); }},
      {"argument count past the chunk", [](ExecutionChunk& e) { e.argCount = 200; }},
      {"argument type 8", [](ExecutionChunk& e) { e.args[0].first = 8; }},
      {"literal past the code", [](ExecutionChunk& e) { e.args[1].second = 5000; }},
      {"literal without NUL in the code", [](ExecutionChunk& e) {
         // Code offsets start after the 32-byte image header, so size - 33 is the last code byte.
         // It is not zero, and a text starting there would run off the code.
         e.args[1].second = uint32_t(e.mainImage.size()) - 33;  // the closing byte 2
       }},
      {"257 temporaries", [](ExecutionChunk& e) { e.tempCount = 257; }},
      {"4097 frames", [](ExecutionChunk& e) { e.frames.assign(4097, e.frames[0]); }},
      {"frame depth past the chunk", [](ExecutionChunk& e) { e.depth = 2; }},
      {"frame kind", [](ExecutionChunk& e) { e.frames[0].kind = 99; }},
      {"frame owner empty", [](ExecutionChunk& e) { e.frames[0].owner = kOwnerMacro | 5; }},
      {"frame return past the code", [](ExecutionChunk& e) { e.frames[0].returnPc = 5000; }},
      {"running without a main script", [](ExecutionChunk& e) { e.mainImage.clear(); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that changes do not add up.
    ExecutionChunk e = ValidExecution();
    c.change(e);
    ExpectRefused(c.name, Join({RegisterChunk(1024), e.Build()}), ErrBadFile);
  }
}

// The read-text index has room for 0x80000 bits; a sub-script that would
// need more is refused before anything changes.
TEST_F(SaveStateBadInputTest, RefusesScriptsThatOverflowTheReadBits) {
  ExecutionChunk e = ValidExecution();
  ScriptAssembler big;
  big.End();
  // The script has no messages; only its header claims 0x80000. That count would take the whole
  // index by itself, leaving nothing for any other script. The answer is ErrLimit because the
  // chunk is well formed.
  e.scripts[0].image = big.Build({.overrideMessageCount = true, .messageCount = 0x80000});
  ExpectRefused("read bits", e.Build(), ErrLimit);
}

}  // namespace
