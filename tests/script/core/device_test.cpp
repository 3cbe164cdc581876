// The device interfaces over contexts: creation with "startup", file names,
// and the register and extended-memory slots.
#include <cstring>
#include <string>

#include "script/core/path_names.h"
#include "script/core/script_device.h"
#include "tests/script/core/script_fixture.h"

namespace {

class ScriptDeviceTest : public ::testing::Test {
 protected:
  MemoryScriptHost host_;
  // Built from host_, which must therefore stay declared above it: members are constructed in
  // order of declaration and destroyed in reverse.
  ScriptDevice device_{host_};

  void AddScript(const std::string& name, const ScriptAssembler& script) {
    host_.files[name] = script.Build();
  }
};

// The four interfaces must lie one pointer apart, in the order register, log, extended memory
// after the root. Reordering the base classes of ScriptDevice, or putting a data-carrying base
// between them, breaks this.
TEST(ScriptDeviceLayout, InterfacesStandInHubOrder) {
  MemoryScriptHost host;
  ScriptDevice device(host);
  // static_cast moves the pointer to the interface's own part of the object; reinterpret_cast then
  // only relabels it so that the distance counts in bytes.
  const char* root = reinterpret_cast<const char*>(static_cast<_IScript*>(&device));
  EXPECT_EQ(reinterpret_cast<const char*>(static_cast<_IScriptRegister*>(&device)) - root,
            ptrdiff_t(sizeof(void*)));
  EXPECT_EQ(reinterpret_cast<const char*>(static_cast<_IScriptLog*>(&device)) - root,
            ptrdiff_t(2 * sizeof(void*)));
  EXPECT_EQ(reinterpret_cast<const char*>(static_cast<_IScriptExtendedMemory*>(&device)) - root,
            ptrdiff_t(3 * sizeof(void*)));
}

// A missing startup file is no error: the context is created, but a step finds no script.
TEST_F(ScriptDeviceTest, ContextWithoutStartupHasNothingToRun) {
  SHELL* shell = nullptr;
  ASSERT_EQ(device_.CreateContext(&shell), 0);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(host_.saveFolders, 1);
  StepResult result{};
  EXPECT_EQ(device_.Step(shell, &result), -1);
  EXPECT_EQ(result.code, ErrNoScript);
  EXPECT_EQ(device_.CreateContext(nullptr), -1);
  EXPECT_EQ(device_.Step(nullptr, &result), -1);
  EXPECT_EQ(device_.Step(shell, nullptr), -1);
  EXPECT_EQ(device_.CloseContext(shell), 0);
}

// The command lies between two assignments, so 66 in register 6 shows that creation ran past it
// without handing it to anyone. Afterwards the startup script is gone, and a step answers
// ErrNoScript and not the end of the script.
TEST_F(ScriptDeviceTest, StartupRunsToItsEndSkippingCommands) {
  ScriptAssembler startup;
  startup.ExpressionStatement(AssignRegister(5, 55));
  startup.Command({Arg::Int(1)});
  startup.ExpressionStatement(AssignRegister(6, 66));
  startup.End();
  AddScript("startup.mes", startup);
  SHELL* shell = nullptr;
  ASSERT_EQ(device_.CreateContext(&shell), 0);
  int32_t value = 0;
  EXPECT_EQ(device_.GetInt(shell, kScriptRegister, 6, &value), 0);
  EXPECT_EQ(value, 66);
  StepResult result{};
  EXPECT_EQ(device_.Step(shell, &result), -1);
  EXPECT_EQ(result.code, ErrNoScript);
  // A closed context is out of the list; closing again changes nothing.
  EXPECT_EQ(device_.CloseContext(shell), 0);
}

TEST_F(ScriptDeviceTest, StartupThatStopsWithAnErrorFailsCreation) {
  ScriptAssembler startup;
  // Register 2000 is out of range, since the slots end at 1023, so the statement stops the script
  // with an error.
  startup.ExpressionStatement(AssignRegister(2000, 1)).End();
  AddScript("startup.mes", startup);
  SHELL* shell = nullptr;
  EXPECT_EQ(device_.CreateContext(&shell), -1);
  EXPECT_EQ(shell, nullptr);
}

// "intro" is found as "intro.mes". The second name has a dot in its folder part, which already
// counts as an extension, so the file is looked up exactly as given.
TEST_F(ScriptDeviceTest, LoadFileAddsTheDefaultExtension) {
  ScriptAssembler script;
  script.End();
  AddScript("intro.mes", script);
  AddScript("sub.d\\intro", script);
  SHELL* shell = nullptr;
  ASSERT_EQ(device_.CreateContext(&shell), 0);
  EXPECT_EQ(device_.LoadFile(shell, "intro"), 0);
  EXPECT_EQ(device_.LoadFile(shell, "sub.d\\intro"), 0);
  EXPECT_EQ(device_.LoadFile(shell, "missing"), -1);
  EXPECT_EQ(device_.LoadFile(nullptr, "intro"), -1);
  device_.CloseContext(shell);
}

TEST(AppendDefaultExtension, CompletesNamesWithoutADot) {
  struct Case {
    std::string name;
    const char* extension;
    std::string result;  // empty: refused
  };
  // A dot in first place does not count, so ".a" is completed. The given name may have at most 255
  // characters: 255 plus ".mes" and the NUL makes 260 bytes, while 256 is refused, and so is 253
  // plus ".sav", although nothing would be added to it. An empty name or an empty extension is
  // refused too.
  const Case cases[] = {
      {"a", ".mes", "a.mes"},
      {"a.txt", ".mes", "a.txt"},
      {"dir.x\\a", ".mes", "dir.x\\a"},
      {".a", ".mes", ".a.mes"},
      {std::string(255, 'n'), ".mes", std::string(255, 'n') + ".mes"},
      {std::string(256, 'n'), ".mes", ""},
      {std::string(253, 'n') + ".sav", ".sav", ""},
      {"", ".mes", ""},
      {"a", "", ""},
  };
  for (const Case& c : cases) {
    // Not initialised, so it is read only after an answer of 0.
    char out[kPathBytes];
    const int answer = AppendDefaultExtension(out, c.extension, c.name.c_str());
    if (c.result.empty()) {
      EXPECT_EQ(answer, -1) << c.name;
    } else {
      ASSERT_EQ(answer, 0) << c.name;
      EXPECT_EQ(std::string(out), c.result);
    }
  }
}

// Registers take slots 0 to 1023, and the game may use strings up to 511. A flag keeps only
// whether the value was nonzero, so 9 reads back as 1. Kinds are checked as well: a string cannot
// be set as an integer, nor a register read as text.
TEST_F(ScriptDeviceTest, RegisterSlotsCheckKindAndSlot) {
  SHELL* shell = nullptr;
  ASSERT_EQ(device_.CreateContext(&shell), 0);
  EXPECT_EQ(device_.SetInt(shell, kScriptRegister, 10, 42), 0);
  EXPECT_EQ(device_.SetInt(shell, kScriptFlag, 10, 9), 0);
  EXPECT_EQ(device_.SetInt(shell, kScriptString, 10, 1), -1);
  EXPECT_EQ(device_.SetInt(shell, kScriptRegister, 1024, 1), -1);
  int32_t value = 0;
  EXPECT_EQ(device_.GetInt(shell, kScriptRegister, 10, &value), 0);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(device_.GetInt(shell, kScriptFlag, 10, &value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(device_.GetInt(shell, 3, 10, &value), -1);
  EXPECT_EQ(device_.GetInt(nullptr, kScriptRegister, 10, &value), -1);

  const char* text = nullptr;
  EXPECT_EQ(device_.SetString(shell, kScriptString, 511, "last"), 0);
  EXPECT_EQ(device_.GetString(shell, kScriptString, 511, &text), 0);
  EXPECT_STREQ(text, "last");
  EXPECT_EQ(device_.GetString(shell, kScriptRegister, 511, &text), -1);
  EXPECT_EQ(device_.SetString(shell, kScriptString, 512, "temp"), -1);
  // A temporary is out of the game's reach even when it holds text.
  ASSERT_EQ(shell->SetString(512, "temp", 0), 0);
  EXPECT_EQ(device_.GetString(shell, kScriptString, 512, &text), -1);
  // Slot 3 is in range but was never set, and that is refused as well.
  EXPECT_EQ(device_.GetString(shell, kScriptString, 3, &text), -1);
  device_.CloseContext(shell);
}

// These slots hand on the specific error codes where others answer -1; a null context or a null
// output still gives -1. With 300 bytes allocated, offset 299 is the last one that can be read or
// written.
TEST_F(ScriptDeviceTest, ExtendedMemorySlotsPassCodesThrough) {
  SHELL* shell = nullptr;
  ASSERT_EQ(device_.CreateContext(&shell), 0);
  uint8_t byte = 0;
  EXPECT_EQ(device_.ReadExtMemory(shell, &byte, 0, 1), ErrNoExtMemory);
  EXPECT_EQ(device_.AllocateExtMemory(shell, 0), ErrBufferArgument);
  EXPECT_EQ(device_.AllocateExtMemory(shell, 300), 0);
  uint32_t size = 0;
  // On success the answer is the size itself, not 0, and the same number is written to the output.
  EXPECT_EQ(device_.GetExtMemorySize(shell, &size), 300);
  EXPECT_EQ(size, 300u);
  EXPECT_EQ(device_.GetExtMemorySize(shell, nullptr), -1);
  byte = 0x5A;
  EXPECT_EQ(device_.WriteExtMemory(shell, &byte, 299, 1), 0);
  EXPECT_EQ(device_.WriteExtMemory(shell, &byte, 300, 1), ErrBufferArgument);
  // Cleared first, so that the 0x5A seen below must have come from the extended memory.
  byte = 0;
  EXPECT_EQ(device_.ReadExtMemory(shell, &byte, 299, 1), 0);
  EXPECT_EQ(byte, 0x5A);
  EXPECT_EQ(device_.ZeroExtMemory(shell), 0);
  EXPECT_EQ(device_.ZeroExtMemory(nullptr), -1);
  device_.CloseContext(shell);
}

// A null context, a null name, a zero as the last argument and a name of 256 characters are each
// refused with -1.
TEST_F(ScriptDeviceTest, StateSlotsRefuseBadArguments) {
  SHELL* shell = nullptr;
  ASSERT_EQ(device_.CreateContext(&shell), 0);
  EXPECT_EQ(device_.SaveState(nullptr, "s", 1), -1);
  EXPECT_EQ(device_.SaveState(shell, nullptr, 1), -1);
  EXPECT_EQ(device_.SaveState(shell, "s", 0), -1);
  EXPECT_EQ(device_.LoadState(shell, "s", 0), -1);
  EXPECT_EQ(device_.LoadState(shell, std::string(256, 's').c_str(), 1), -1);
  device_.CloseContext(shell);
}

}  // namespace
