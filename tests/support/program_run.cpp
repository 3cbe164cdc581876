/*
 * Runs a built program to its end for a test and prepares the folders it runs in. RunProgram
 * starts the process, lets a MessageBoxWatcher answer its boxes, and gathers exit code, timeout
 * and boxes into one result. The folder helpers give a test a fresh directory, which
 * CopyDistribution can fill. Failures to start, create or copy are reported as test failures, not
 * thrown.
 */
#include "tests/support/program_run.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace testsupport {
namespace {

std::string WithBackslash(std::string path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::string& arguments, uint32_t timeoutMs) {
  ProgramResult result;
  MessageBoxWatcher watcher;

  // The program's own folder becomes its working directory: "C:\dist\a.exe" gives "C:\dist\".
  // Without a backslash, npos + 1 is 0, the folder is empty, and the child inherits the current
  // directory.
  std::string folder = program.substr(0, program.find_last_of('\\') + 1);
  std::string commandLine = "\"" + program + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
    result.exitCode = -1;
    return result;
  }
  // The watcher began with this process. A box the child opened before this line stays open and is
  // found on the next poll.
  watcher.WatchProcess(process.dwProcessId);
  if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_TIMEOUT) {
    result.timedOut = true;
    TerminateProcess(process.hProcess, 0xDEAD);
    // Termination is asynchronous, so the exit code is read only after the process has really
    // ended; a run that was cut off normally reports 0xDEAD.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  result.exitCode = int32_t(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // A box shown just before the end was already answered; give the watcher
  // one more round to record anything still open.
  Sleep(50);
  result.boxes = watcher.Boxes();
  return result;
}

std::string DistFolder() { return WithBackslash(ENGINE_DIST_DIR); }
std::string TestBinFolder() { return WithBackslash(ENGINE_TEST_BIN_DIR); }

std::string MakeProgramFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(TestBinFolder()) / "folders" / name;
  std::error_code error;
  // Removes what an earlier run left, so each call starts with just the two runtime DLLs, placed
  // where programs in this folder will find them.
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  EXPECT_FALSE(error) << "cannot make " << folder.string();
  for (const char* dll : {"libgcc_s_dw2-1.dll", "libwinpthread-1.dll"})
    CopyInto(TestBinFolder() + dll, (folder / dll).string());
  return WithBackslash(folder.string());
}

void CopyInto(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(fs::path(to).parent_path(), error);
  // The system's copy: the library's copy_file takes every two files here
  // for the same one and leaves an existing TO unchanged without an error.
  EXPECT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << "cannot copy " << from << " to " << to << ": error "
                                                          << GetLastError();
}

void CopyDistribution(const std::string& to) {
  namespace fs = std::filesystem;
  const std::string from = DistFolder();
  std::error_code error;
  for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
    const fs::path relative = fs::relative(it->path(), from);
    // Only a top-level savedata is skipped: the test looks at the first part of the relative path,
    // so "data\savedata\x" would still be copied.
    if (*relative.begin() == "savedata") continue;
    // CopyInto makes the parent folders it needs, so directories are not copied themselves and
    // empty ones do not appear in the target.
    if (it->is_directory()) continue;
    const fs::path target = fs::path(to) / relative;
    // A file already in the target is kept, so a test can put its own version there before calling
    // this.
    if (!fs::exists(target)) CopyInto(it->path().string(), target.string());
  }
  EXPECT_FALSE(error) << "cannot copy " << from << ": " << error.message();
}

}  // namespace testsupport
