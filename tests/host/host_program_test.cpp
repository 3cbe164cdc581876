// The host program run from outside in program folders of test modules: exit
// codes, messages, the order of start and tear-down, the shared block, the
// window and the single instance.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "plugin/system.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::CopyInto;
using testsupport::ProgramResult;

const std::string kModules = testsupport::TestBinFolder() + "host_modules\\";
const std::vector<std::string> kDevices = {"file", "input", "video", "audio", "movie", "resource", "lorvance"};

struct Folder {
  std::string path;
  std::string log;
};

// A program folder with the host, the chosen modules and a fresh log.
Folder Stage(const std::string& name, const std::string& game, bool driver = true) {
  Folder folder{testsupport::MakeProgramFolder(name), ""};
  CopyInto(testsupport::DistFolder() + "marquell.exe", folder.path + "marquell.exe");
  if (driver) CopyInto(kModules + "driver\\dxbridge.dll", folder.path + "device\\driver\\dxbridge.dll");
  for (const std::string& device : kDevices)
    CopyInto(kModules + "device\\" + device + ".dll", folder.path + "device\\" + device + ".dll");
  for (const char* codec : {"alpha.dll", "beta.dll"})
    CopyInto(kModules + "codec\\" + codec, folder.path + "device\\codec\\" + codec);
  CopyInto(kModules + "extend\\mask.dll", folder.path + "device\\extend\\mask.dll");
  if (!game.empty()) CopyInto(kModules + "game\\" + game + ".dll", folder.path + "game.dll");
  folder.log = folder.path + "spy.log";
  DeleteFileA(folder.log.c_str());
  SetEnvironmentVariableA("SPY_LOG", folder.log.c_str());
  SetEnvironmentVariableA("STUB_NO_DIRECT3D", nullptr);
  return folder;
}

std::vector<std::string> ReadLog(const Folder& folder) {
  std::vector<std::string> lines;
  std::ifstream in(folder.log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Index of the first line equal to TEXT at or after FROM, or -1.
int Find(const std::vector<std::string>& log, const std::string& text, int from = 0) {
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
  int at = 0;
  for (const std::string& line : expected) {
    const int found = Find(log, line, at);
    EXPECT_GE(found, 0) << "missing or out of order: " << line << "\nlog:\n" << Joined(log);
    if (found < 0) return;
    at = found + 1;
  }
}

const std::vector<std::string> kTearDown = {
    "video 34 1 -2", "movie 6c 1", "audio 54 1", "codec beta Stop", "codec alpha Stop", "unload game",
    "unload extend", "unload lorvance", "unload resource", "unload movie", "unload audio", "unload video",
    "unload input", "unload file", "unload codec beta", "unload codec alpha", "driver Shutdown"};

TEST(HostProgram, MainsResultIsTheExitCodeAfterTheFixedTearDown) {
  const Folder folder = Stage("return", "return");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_TRUE(result.boxes.empty());
  const auto log = ReadLog(folder);
  // Binding order: driver, codecs, devices in table order, extends.
  ExpectInOrder(log, {"driver Initialize", "load codec alpha", "load codec beta", "load file", "load input",
                      "load video", "load audio", "load movie", "load resource", "load lorvance", "load extend",
                      "codec beta Start", "codec alpha Start", "video 34 1 -1", "game Main"});
  ExpectInOrder(log, kTearDown);
}

TEST(HostProgram, ThrownIntIsTheExitCode) {
  const Folder folder = Stage("throw_int", "throw_int");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_EQ(result.exitCode, 7);
  EXPECT_TRUE(result.boxes.empty());
}

TEST(HostProgram, OtherExceptionShowsTheHaltAndEndsWithMinusOne) {
  const Folder folder = Stage("throw_other", "throw_other");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_EQ(result.exitCode, -1);
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].title, "[QX-14] System Exception Halt!!");
  EXPECT_EQ(result.boxes[0].text, "実行中に例外エラーが発生しました。");
  ExpectInOrder(ReadLog(folder), kTearDown);
}

TEST(HostProgram, WithoutGameModuleEndsWithMinusOne) {
  const Folder folder = Stage("no_game", "");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_TRUE(result.boxes.empty());
  EXPECT_EQ(Find(ReadLog(folder), "game Main"), -1);
}

TEST(HostProgram, WithoutDriverShowsMissingDirectXAndStillUnloadsEverything) {
  const Folder folder = Stage("no_driver", "return", false);
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_EQ(result.exitCode, -2);
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].title, "[QX-14] Video Device Error!!");
  EXPECT_EQ(result.boxes[0].text,
            "システムが必要とする DirectX がインストールされていません。\n"
            "取扱説明書を確認の上、DirectX をインストールして下さい。");
  const auto log = ReadLog(folder);
  EXPECT_EQ(Find(log, "game Main"), -1);
  ExpectInOrder(log, {"load file", "load lorvance", "load extend", "unload extend", "unload lorvance",
                      "unload file", "unload codec beta", "unload codec alpha"});
}

TEST(HostProgram, DriverWithoutDirect3DEndsSilentlyWithMinusTwo) {
  const Folder folder = Stage("no_direct3d", "return");
  SetEnvironmentVariableA("STUB_NO_DIRECT3D", "1");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  SetEnvironmentVariableA("STUB_NO_DIRECT3D", nullptr);
  EXPECT_EQ(result.exitCode, -2);
  EXPECT_TRUE(result.boxes.empty());
  const auto log = ReadLog(folder);
  EXPECT_EQ(Find(log, "game Main"), -1);
  ExpectInOrder(log, {"driver Initialize", "unload file", "driver Shutdown"});
}

HWND FindHostWindow(DWORD processId) {
  struct Search {
    DWORD processId;
    HWND found;
  } search{processId, nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) WINAPI -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (owner == s->processId && std::strncmp(name, "class #", 7) == 0) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

DWORD ReadScreenValue() {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\game", "screen", RRF_RT_REG_DWORD, nullptr,
                   &value, &size) != ERROR_SUCCESS)
    return 0xFFFFFFFF;
  return value;
}

TEST(HostProgram, RunningProgramHoldsBlockWindowAndSingleInstance) {
  RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\game");
  const Folder folder = Stage("wait_close", "wait_close");
  testsupport::MessageBoxWatcher boxes;  // a box must not block the run
  const std::string program = folder.path + "marquell.exe";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + program + "\"";
  ASSERT_TRUE(CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder.path.c_str(), &startup, &process));
  for (int i = 0; i < 300 && Find(ReadLog(folder), "game Main") < 0; ++i) Sleep(50);
  ASSERT_GE(Find(ReadLog(folder), "game Main"), 0) << Joined(ReadLog(folder));

  // The shared block as the host wrote it.
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, kSharedBlockName);
  ASSERT_NE(mapping, nullptr);
  auto* block = static_cast<const SharedSystemBlock*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 32));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->size, 32u);
  EXPECT_EQ(block->hostProcessId, process.dwProcessId);
  EXPECT_EQ(std::memcmp(block->tag, "marquell", 8), 0);
  EXPECT_EQ(block->zero, 0);
  EXPECT_NE(block->queryObject, 0u);
  EXPECT_EQ(block->handOver, 0u);
  EXPECT_EQ(block->reserved, 0u);
  UnmapViewOfFile(block);
  CloseHandle(mapping);

  // An 800x600 client, centred on the screen when no position was stored.
  HWND window = FindHostWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  RECT client{}, outer{};
  GetClientRect(window, &client);
  GetWindowRect(window, &outer);
  EXPECT_EQ(client.right - client.left, 800);
  EXPECT_EQ(client.bottom - client.top, 600);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 800) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 600) / 2);

  // A second copy ends at once with 0.
  const ProgramResult second = testsupport::RunProgram(program, "", 20000);
  EXPECT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0);

  // The close box only raises the close request, which the game polls.
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(int(code), 5);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_GE(Find(ReadLog(folder), "game close request"), 0);
  EXPECT_EQ(ReadScreenValue(), DWORD(uint16_t(outer.left)) << 16 | uint16_t(outer.top));
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
