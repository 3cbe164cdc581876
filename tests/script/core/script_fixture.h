#pragma once
// Contexts over memory files for the script engine's tests.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "script/assembler/disassembler.h"
#include "script/assembler/script_assembler.h"
#include "script/core/shell.h"

class MemoryScriptHost : public ScriptHost {
 public:
  bool ReadFile(const char* name, std::vector<uint8_t>& contents) override {
    auto file = files.find(name);
    if (file == files.end()) return false;
    contents = file->second;
    return true;
  }
  void CreateSaveFolder() override { ++saveFolders; }
  void GiveUpTimeSlice() override { ++yields; }
  int CompareText(const char* a, const char* b) override { return compareText(a, b); }

  std::map<std::string, std::vector<uint8_t>> files;
  int saveFolders = 0;
  int yields = 0;
  int (*compareText)(const char*, const char*) = [](const char* a, const char* b) { return std::strcmp(a, b); };
};

// A context whose main script is "main.mes" (loaded, not run).
class ScriptTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (shell_ != nullptr) shell_->Release();
  }

  SHELL& Shell() {
    if (shell_ == nullptr) shell_ = new SHELL(host_);
    return *shell_;
  }

  void AddFile(const std::string& name, const ScriptAssembler& script,
               const ScriptImageOptions& options = {}) {
    host_.files[name] = script.Build(options);
  }

  // Loads script as the main script; answers Load's code.
  int LoadMain(const ScriptAssembler& script, const ScriptImageOptions& options = {}) {
    AddFile("main.mes", script, options);
    return Shell().Load("main.mes", 0);
  }

  StepResult Step() {
    StepResult result{};
    Shell().Run(&result);
    return result;
  }

  // Steps until the script stops; answers the stop code.
  int RunToStop() {
    for (int steps = 0; steps < 10000; ++steps) {
      const StepResult result = Step();
      if (result.kind == kStepStopped) return result.code;
    }
    ADD_FAILURE() << "the script did not stop:\n" << Listing();
    return 0;
  }

  // The main script's code, for failure messages.
  std::string Listing() {
    const std::vector<uint8_t>& image = Shell().mainImage;
    if (image.size() < kScriptHeaderSize) return "(no main script)";
    return DisassembleCode(std::vector<uint8_t>(image.begin() + kScriptHeaderSize, image.end()));
  }

  int32_t Register(uint32_t index) {
    int32_t value = 0;
    EXPECT_EQ(Shell().GetRegister(index, &value), 0);
    return value;
  }

  int32_t Flag(uint32_t index) {
    int32_t value = 0;
    EXPECT_EQ(Shell().GetFlag(index, &value), 0);
    return value;
  }

  std::string String(uint32_t slot) {
    const char* text = nullptr;
    if (Shell().GetString(slot, &text) != 0) return "<empty>";
    return text;
  }

  MemoryScriptHost host_;
  SHELL* shell_ = nullptr;
};

// Expression helpers: r[index] = value, and a command that reports a register.
inline Expression AssignRegister(uint16_t index, uint32_t value) {
  return Expression().Register(index).Int(value).Op(Operator::Assign);
}
