/*
 * Builds a program folder for a host test by copying the executable and the chosen modules into
 * it, names a log for the modules through the environment, and reads that log back for order
 * checks. Stage comes first, since writing files and reading the log work on the Folder it
 * returns. The link and tree functions turn Windows paths into Unix ones, start a system command
 * through Wine and poll the file system until the effect shows.
 */
#include "tests/host/program_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tests/support/program_run.h"

namespace hosttest {
namespace {
// Paths are joined by plain concatenation here and in Stage, so each folder string must already
// end in a backslash.
const std::string kModules = testsupport::TestBinFolder() + "host_modules\\";
const std::vector<std::string> kDevices = {"file", "input", "video", "audio", "movie", "resource", "lorvance"};
}  // namespace

Folder Stage(const std::string& name, const std::string& game, const Modules& modules) {
  using testsupport::CopyInto;
  Folder folder{testsupport::MakeProgramFolder(name), ""};
  CopyInto(testsupport::DistFolder() + "marquell.exe", folder.path + "marquell.exe");
  if (modules.driver) CopyInto(kModules + "driver\\dxbridge.dll", folder.path + "device\\driver\\dxbridge.dll");
  for (const std::string& device : kDevices) {
    // The file device alone can come from the program's own build; the other six are taken from
    // the tests' modules whatever the settings.
    const bool real = device == "file" && modules.realFileDevice;
    CopyInto((real ? testsupport::DistFolder() : kModules) + "device\\" + device + ".dll",
             folder.path + "device\\" + device + ".dll");
  }
  for (const std::string& codec : modules.codecs)
    CopyInto(kModules + "codec\\" + codec + ".dll", folder.path + "device\\codec\\" + codec + ".dll");
  if (modules.extend) CopyInto(kModules + "extend\\mask.dll", folder.path + "device\\extend\\mask.dll");
  if (!game.empty()) CopyInto(kModules + "game\\" + game + ".dll", folder.path + "game.dll");
  folder.log = folder.path + "spy.log";
  // Deletes a log already at this path, so that ReadLog does not return an earlier run's lines.
  // The failure when there is none is ignored.
  DeleteFileA(folder.log.c_str());
  // The variable belongs to the test process and is inherited by the programs it starts, so a
  // second Stage call replaces the log path of the first.
  SetEnvironmentVariableA("SPY_LOG", folder.log.c_str());
  // A null value removes the variable, so a setting from an earlier test does not carry over. A
  // test that wants this one or the next must set it after Stage.
  SetEnvironmentVariableA("STUB_NO_DIRECT3D", nullptr);
  SetEnvironmentVariableA("SPY_FAIL_DEVICE", nullptr);
  return folder;
}

void WriteFile(const Folder& folder, const std::string& name, const std::string& text) {
  const std::string path = folder.path + name;
  std::error_code error;
  // An error here is not reported by itself; the stream below then fails to open and the check on
  // it tells.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Binary mode keeps "\n" from being written as "\r\n", so the file holds exactly TEXT.
  std::ofstream out(path, std::ios::binary);
  out << text;
  EXPECT_TRUE(out.good()) << path;
}

std::vector<std::string> ReadLog(const Folder& folder) {
  std::vector<std::string> lines;
  // A missing log leaves the stream failed, so the loop ends at once and the result is empty.
  std::ifstream in(folder.log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Find(const std::vector<std::string>& log, const std::string& text, int from) {
  for (int i = std::max(from, 0); i < int(log.size()); ++i)
    if (log[i] == text) return i;
  return -1;
}

std::string Joined(const std::vector<std::string>& log) {
  std::string text;
  for (const std::string& line : log) text += line + "\n";
  return text;
}

void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  // Each search starts one past the last match, so other lines may lie between and a line listed
  // twice must occur twice. In the log a, b, a the list a, a passes, while b, b fails at the
  // second b.
  int at = 0;
  for (const std::string& line : expected) {
    const int found = Find(log, line, at);
    EXPECT_GE(found, 0) << "missing or out of order: " << line << "\nlog:\n" << Joined(log);
    if (found < 0) return;
    at = found + 1;
  }
}

namespace {
std::string UnixPath(const std::string& path) {
  using ToUnix = char*(__cdecl*)(const wchar_t*);
  const auto toUnix =
      reinterpret_cast<ToUnix>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
  // Wine's kernel32 exports this function and that of Windows does not, so there the path comes
  // back empty and the callers give up.
  if (!toUnix) return "";
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  char* unix = toUnix(wide);
  if (!unix) return "";
  std::string text = unix;
  // Wine allocates the name on the process heap and leaves freeing to the caller, hence the copy
  // into TEXT first.
  HeapFree(GetProcessHeap(), 0, unix);
  return text;
}
}  // namespace

namespace {
// Starts a program of the system. Wine does not wait for one that is not a
// Windows program, so the callers wait for its effect.
bool StartSystemCommand(std::string command) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessA takes a writable command line, which is why COMMAND is passed by value.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// Asks DONE up to 200 times with 25 ms between, about five seconds in all, and answers false when
// it never held.
template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 200; ++i, Sleep(25))
    if (done()) return true;
  return false;
}
}  // namespace

bool MakeFolderLink(const std::string& link, const std::string& target) {
  const std::string unixLink = UnixPath(link), unixTarget = UnixPath(target);
  if (unixLink.empty() || unixTarget.empty()) return false;
  // With -n an existing link to a folder is replaced itself; without it, ln would put the new link
  // inside the folder it points to.
  if (!StartSystemCommand("Z:\\bin\\ln -sfn \"" + unixTarget + "\" \"" + unixLink + "\"")) return false;
  return WaitFor([&] {
    const DWORD attributes = GetFileAttributesA(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  });
}

void RemoveTree(const std::string& path) {
  const std::string unixPath = UnixPath(path);
  // An empty Unix path must not reach rm, and a PATH that is already gone needs no command.
  if (unixPath.empty() || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  if (StartSystemCommand("Z:\\bin\\rm -rf \"" + unixPath + "\""))
    WaitFor([&] { return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

std::vector<std::string> DirectoryOrder(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

}  // namespace hosttest
