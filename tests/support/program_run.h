#pragma once
// Runs a Windows program as a child process while watching its message boxes.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/message_box_watcher.h"

namespace testsupport {

struct ProgramResult {
  int32_t exitCode = 0;
  bool timedOut = false;
  std::vector<SeenBox> boxes;
};

// Starts PROGRAM (a Windows path) in its own folder and waits for it to end;
// a program still running after timeoutMs is terminated (a bound for hung
// runs, long enough for a loaded machine).
ProgramResult RunProgram(const std::string& program, const std::string& arguments = "",
                         uint32_t timeoutMs = 180000);

// The folder of the staged program folder (build/dist) and of the test
// executables, as Windows paths with a trailing backslash.
std::string DistFolder();
std::string TestBinFolder();

// Makes an empty folder NAME below the test executables' folder (removing an
// earlier one) and copies the runtime DLLs into it; answers its path with a
// trailing backslash.
std::string MakeProgramFolder(const std::string& name);

// Copies FROM to TO (replacing it), making TO's folders; fails the current
// test on error.
void CopyInto(const std::string& from, const std::string& to);

// Copies the built program's folder tree (DistFolder()) into TO (with a
// trailing backslash), keeping files TO already holds and leaving out the
// saves that runs in place (tools/run) leave in its savedata folder.
void CopyDistribution(const std::string& to);

}  // namespace testsupport
