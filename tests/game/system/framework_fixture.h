#pragma once
// The framework's script classes over the real script engine with scripts and
// save files in memory: the framework's services point at the engine's
// device, a search over those files, and a counter of closed contexts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/system/framework_host.h"
#include "script/assembler/source_assembler.h"
#include "script/core/script_device.h"
#include "script/state/save_file.h"
#include "script/state/save_state.h"
#include "tests/game/system/save_chunks.h"
#include "tests/script/core/script_fixture.h"
#include "tests/script/state/memory_storage.h"

// Finds scripts by name and save files by their name in the save folder; a
// found file reports the write time set for it in times (zero when none).
class MemorySearch final : public _ISearch {
 public:
  MemorySearch(const MemoryScriptHost& scripts, const MemoryStorage& saves) : scripts_(scripts), saves_(saves) {}
  int Destroy() override { return 0; }
  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  int FindFile(const char* name, FileInfo* out, uint32_t) override {
    const std::string inFolder = std::string("savedata\\") + name;
    const std::string found = scripts_.files.count(name) || saves_.files.count(name) ? std::string(name)
                              : saves_.files.count(inFolder)                         ? inFolder
                                                                                     : std::string();
    if (found.empty()) return -1;
    if (out) {
      *out = FileInfo{};
      auto time = times.find(found);
      if (time != times.end()) out->lastWrite = time->second;
    }
    return 0;
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }

  std::map<std::string, SystemTime> times;  // by script name or save path

 private:
  const MemoryScriptHost& scripts_;
  const MemoryStorage& saves_;
};

// The device's _IScript counting the contexts it made and recording each
// CloseContext (the allocator may hand a freed context's address out again).
class CountingScript final : public _IScript {
 public:
  explicit CountingScript(ScriptDevice& device) : device_(device) {}
  int Destroy() override { return 0; }
  int CreateContext(SHELL** out) override {
    ++created;
    return device_.CreateContext(out);
  }
  int LoadFile(SHELL* shell, const char* name) override { return device_.LoadFile(shell, name); }
  int Step(SHELL* shell, StepResult* out) override { return device_.Step(shell, out); }
  int CloseContext(SHELL* shell) override {
    closed.push_back(shell);
    return device_.CloseContext(shell);
  }
  int SaveState(SHELL* shell, const char* name, uint32_t mask) override { return device_.SaveState(shell, name, mask); }
  int LoadState(SHELL* shell, const char* name, uint32_t mask) override { return device_.LoadState(shell, name, mask); }

  int created = 0;
  std::vector<SHELL*> closed;

 private:
  ScriptDevice& device_;
};

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() {
    FrameworkHost& host = Framework();
    host.search = &search_;
    host.script = &script_;
    host.scriptRegister = &device_;
    host.scriptLog = &device_;
    host.scriptMemory = &device_;
  }
  ~FrameworkTest() override { Framework() = FrameworkHost{}; }

  // Assembles SOURCE into the script file NAME.
  void AddScript(const std::string& name, const std::string& source) {
    const SourceResult result = AssembleSource(source);
    ASSERT_EQ(result.error, "") << source;
    scripts_.files[name] = result.image;
  }

  // The chunks of a save file, tag to body (after the 8-byte head).
  std::map<std::string, std::vector<uint8_t>> Chunks(const std::string& saveName) {
    return SaveChunks(saves_.files.at("savedata\\" + saveName));
  }

  MemoryScriptHost scripts_;
  MemoryStorage saves_;
  SaveStateStore states_{saves_};
  ScriptDevice device_{scripts_, &states_};
  CountingScript script_{device_};
  MemorySearch search_{scripts_, saves_};
};
