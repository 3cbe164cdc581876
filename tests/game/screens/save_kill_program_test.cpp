// Saves that survive a kill: the program runs a game module that saves the
// slot files and the system data without end and is killed at a random point;
// afterwards every file loads with the version it held before or one written
// since, whole, and the program starts again and reads them all.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/screens/system_data.h"
#include "script/state/load_chunks.h"
#include "script/state/save_file.h"
#include "tests/game/screens/save_kill_contents.h"
#include "tests/script/core/script_fixture.h"
#include "tests/support/program_run.h"

namespace {

using namespace testsupport;

constexpr int kTrials = 120;
constexpr uint32_t kVersionsPerTrial = 1000000;

struct Process {
  PROCESS_INFORMATION info{};
  bool started = false;
  ~Process() {
    if (!started) return;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
};

class SaveKillProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeProgramFolder("save_kill");
    CopyInto(DistFolder() + "marquell.exe", folder_ + "marquell.exe");
    CopyInto(DistFolder() + "device\\file.dll", folder_ + "device\\file.dll");
    CopyInto(DistFolder() + "device\\lorvance.dll", folder_ + "device\\lorvance.dll");
    CopyInto(TestBinFolder() + "host_modules\\driver\\dxbridge.dll", folder_ + "device\\driver\\dxbridge.dll");
    CopyInto(TestBinFolder() + "save_kill\\kelvosys.dll", folder_ + "kelvosys.dll");
    saving_ = CreateEventA(nullptr, FALSE, FALSE, savekill::kSavingEvent);
    ASSERT_NE(saving_, nullptr);
  }
  void TearDown() override {
    CloseHandle(saving_);
    for (const char* name : {"SAVE_PROBE", "SAVE_PROBE_FIRST", "SAVE_PROBE_ROUNDS"}) SetEnvironmentVariableA(name, nullptr);
  }

  void SetMode(const char* mode, uint32_t first, uint32_t rounds) {
    SetEnvironmentVariableA("SAVE_PROBE", mode);
    SetEnvironmentVariableA("SAVE_PROBE_FIRST", std::to_string(first).c_str());
    SetEnvironmentVariableA("SAVE_PROBE_ROUNDS", std::to_string(rounds).c_str());
  }

  // Starts the program; once the probe has begun saving, waits delayMs and
  // kills it. Answers whether it was still running when killed.
  bool RunAndKill(uint32_t delayMs) {
    ResetEvent(saving_);
    const std::string program = folder_ + "marquell.exe";
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    Process process;
    process.started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                     folder_.c_str(), &startup, &process.info);
    if (!process.started) {
      ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
      return false;
    }
    const HANDLE waits[] = {saving_, process.info.hProcess};
    const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, 30000);
    EXPECT_EQ(woken, WAIT_OBJECT_0) << "the probe did not begin saving";
    Sleep(delayMs);
    const bool running = WaitForSingleObject(process.info.hProcess, 0) == WAIT_TIMEOUT;
    TerminateProcess(process.info.hProcess, 0xDEAD);
    WaitForSingleObject(process.info.hProcess, INFINITE);
    return running;
  }

  // The version a save file holds, after checking that it loads through the
  // script engine's reader and that every word it names follows from it;
  // 0 when it does not.
  uint32_t LoadedVersion(const std::string& name, uint32_t chunks, const std::vector<uint32_t>& words,
                         uint32_t flags, uint32_t memoryBytes) {
    std::ifstream in(folder_ + "savedata\\" + name, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    std::vector<uint8_t> payload;
    if (DecodeSaveFile(file.data(), uint32_t(file.size()), &payload) != 0) return 0;
    MemoryScriptHost host;
    std::unique_ptr<SHELL, void (*)(SHELL*)> shell(new SHELL(host), [](SHELL* s) { s->Release(); });
    if (LoadChunks(*shell, payload, chunks) != 0) return 0;
    int32_t version = 0, value = 0;
    shell->GetRegister(0, &version);
    for (uint32_t index : words) {
      shell->GetRegister(index, &value);
      if (value != savekill::Word(uint32_t(version), index)) return 0;
    }
    for (uint32_t index = 0; index < flags; ++index) {
      shell->GetFlag(index, &value);
      if (value != savekill::Bit(uint32_t(version), index)) return 0;
    }
    if (shell->GetExtMemorySize() != memoryBytes) return 0;
    std::vector<uint8_t> expected(memoryBytes);
    savekill::FillPattern(uint32_t(version), expected.data(), memoryBytes);
    if (shell->extMemory != expected) return 0;
    return uint32_t(version);
  }

  std::map<std::string, uint32_t> Versions() {
    std::vector<uint32_t> slotWords;
    for (uint32_t i = 1; i < savekill::kSlotRegisters; ++i) slotWords.push_back(i);
    std::map<std::string, uint32_t> versions;
    for (const char* slot : savekill::kSlotNames)
      versions[std::string(slot) + ".sav"] =
          LoadedVersion(std::string(slot) + ".sav", savekill::kSlotChunks, slotWords, savekill::kSlotFlags,
                         savekill::kSlotMemoryBytes);
    versions[kSystemDataFile] = LoadedVersion(kSystemDataFile, kSystemDataChunks, savekill::kSystemRegisters, 0, 0);
    return versions;
  }

  std::string folder_;
  HANDLE saving_ = nullptr;
};

TEST_F(SaveKillProgram, EveryFileKeepsItsOldOrItsNewContents) {
  // Version 1 of every file, then the kills.
  SetMode("save", 1, 1);
  ASSERT_FALSE(RunProgram(folder_ + "marquell.exe").timedOut);
  std::map<std::string, uint32_t> versions = Versions();
  for (const auto& [name, version] : versions) ASSERT_EQ(version, 1u) << name;

  std::mt19937 random(20261219);
  int changedTrials = 0;
  int cutWrites = 0;  // kills that left a new file beside the old one
  for (int trial = 1; trial <= kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const uint32_t first = uint32_t(trial) * kVersionsPerTrial;
    SetMode("save", first, 0);
    ASSERT_TRUE(RunAndKill(random() % 300)) << "the probe ended before it was killed";
    const std::map<std::string, uint32_t> now = Versions();
    bool changed = false;
    for (const auto& [name, version] : now) {
      const uint32_t old = versions[name];
      ASSERT_TRUE(version == old || (version >= first && version < first + kVersionsPerTrial))
          << name << " holds " << version << ", before the run " << old;
      changed = changed || version != old;
    }
    changedTrials += changed;
    versions = now;
    bool cut = false;
    for (const auto& [name, version] : now) {
      const std::string fresh = folder_ + "savedata\\" + name + ".new";
      if (GetFileAttributesA(fresh.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
      cut = true;
      // The last run's are left for the restart below.
      if (trial < kTrials) DeleteFileA(fresh.c_str());
    }
    cutWrites += cut;
  }
  // The kills fell while the probe was saving, many inside a file's write.
  EXPECT_GT(changedTrials, kTrials / 2);
  EXPECT_GT(cutWrites, kTrials / 10);
  std::printf("%d of %d kills changed a file, %d left a new file unplaced\n", changedTrials, kTrials, cutWrites);

  SetMode("check", 0, 0);
  const ProgramResult restarted = RunProgram(folder_ + "marquell.exe");
  EXPECT_FALSE(restarted.timedOut);
  EXPECT_EQ(restarted.exitCode, 0);
}

}  // namespace
