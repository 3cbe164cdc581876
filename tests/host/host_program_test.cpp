// The host program run from outside in program folders of test modules: exit
// codes, messages, the order of start and tear-down, the shared block, the
// window and the single instance.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "plugin/system.h"
#include "tests/host/program_folder.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramResult;
using namespace hosttest;

// The codecs in the chain's order: the one the directory search meets last first.
std::vector<std::string> ChainOrder(const Folder& folder) {
  // Matches the bare names that the codec log lines use: the part before the first dot is kept, so
  // alpha.dll becomes alpha. The list is then turned round: a directory search that answers alpha,
  // beta gives {beta, alpha}, and chain[0] is the codec met last.
  std::vector<std::string> names = DirectoryOrder(folder.path + "device\\codec\\*.dll");
  for (std::string& name : names) name = name.substr(0, name.find('.'));
  return {names.rbegin(), names.rend()};
}

// Builds the log lines of a complete tear-down in the order the host must keep. The devices and
// the extend unload in the reverse of the order they load in. The codecs follow the chain both
// when they stop and when they unload, while they were loaded against it.
std::vector<std::string> TearDownOrder(const Folder& folder) {
  const auto chain = ChainOrder(folder);
  // The window and media calls come before the codecs stop, and so while the device modules are
  // still loaded.
  std::vector<std::string> lines = {"video 34 1 -2", "movie 6c 1", "audio 54 1"};
  for (const std::string& codec : chain) lines.push_back("codec " + codec + " Stop");
  for (const char* line : {"unload game", "unload extend", "unload lorvance", "unload resource", "unload movie",
                           "unload audio", "unload video", "unload input", "unload file"})
    lines.push_back(line);
  // The codecs are unloaded only after the file device, and the driver is shut down last of all.
  for (const std::string& codec : chain) lines.push_back("unload codec " + codec);
  lines.push_back("driver Shutdown");
  return lines;
}

// The game module staged as "return" ends its Main with 5. The exit code shows that the result
// survives the tear-down, and the log is checked in two parts, start and tear-down.
TEST(HostProgram, MainsResultIsTheExitCodeAfterTheFixedTearDown) {
  const Folder folder = Stage("return", "return");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_TRUE(result.boxes.empty());
  const auto log = ReadLog(folder);
  // Binding order: driver, codecs, devices in table order, extends; the
  // newest window hook is called first.
  const auto chain = ChainOrder(folder);
  // chain[1] loads before chain[0] because the chain runs against the directory search, but Start
  // goes along the chain and so reaches chain[0] first. Both codecs have started before the window
  // is reported to the video device and before the game's Main runs.
  ExpectInOrder(log, {"driver Initialize", "load codec " + chain[1], "load codec " + chain[0], "load file",
                      "load input", "load video", "load audio", "load movie", "load resource", "load lorvance",
                      "load extend", "codec " + chain[0] + " Start", "codec " + chain[1] + " Start",
                      "video 34 1 -1", "game hook shown", "extend hook shown", "game Main"});
  // The devices unloading after the game and the extend reach the window:
  // their hooks are gone.
  ExpectInOrder(log, TearDownOrder(folder));
}

// A thrown int is a way to end the program, not an error: its value becomes the exit code and no
// box appears. The next test has the opposite case.
TEST(HostProgram, ThrownIntIsTheExitCode) {
  const Folder folder = Stage("throw_int", "throw_int");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_EQ(result.exitCode, 7);
  EXPECT_TRUE(result.boxes.empty());
}

// An exception that is not an int gives -1 and exactly one halt box, yet the tear-down is the same
// as after a normal return.
TEST(HostProgram, OtherExceptionShowsTheHaltAndEndsWithMinusOne) {
  const Folder folder = Stage("throw_other", "throw_other");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_EQ(result.exitCode, -1);
  // An ASSERT, since the lines below read boxes[0] and must not run on an empty list.
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].title, "[QX-14] System Exception Halt!!");
  EXPECT_EQ(result.boxes[0].text, "実行中に例外エラーが発生しました。");
  ExpectInOrder(ReadLog(folder), TearDownOrder(folder));
}

// An empty game name stages a folder with no game module. The host then ends with -1 and without a
// box, so the exit code is the only sign of it.
TEST(HostProgram, WithoutGameModuleEndsWithMinusOne) {
  const Folder folder = Stage("no_game", "");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_TRUE(result.boxes.empty());
  EXPECT_EQ(Find(ReadLog(folder), "game Main"), -1);
}

TEST(HostProgram, PluginMetInTheGameSearchLeavesNoWindowHook) {
  // A plug-in beside the program is loaded and freed by the game search; the
  // window hook its entry added must go with it.
  const Folder folder = Stage("stray_plugin", "");
  // The extend module is copied under another name next to the program. As the folder also holds
  // its usual extend, the log must show "load extend" twice before an unload.
  testsupport::CopyInto(testsupport::TestBinFolder() + "host_modules\\extend\\mask.dll", folder.path + "stray.dll");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, -1);
  const auto log = ReadLog(folder);
  ExpectInOrder(log, {"load extend", "load extend", "unload extend", "unload file", "driver Shutdown"});
}

// The missing driver is noticed but does not cut the start short: devices and extend still load,
// and all that loaded must unload again. Only the game's Main is left out, and the exit code is -2
// instead of the -1 for a missing game.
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
  const auto chain = ChainOrder(folder);
  ExpectInOrder(log, {"load file", "load lorvance", "load extend", "unload extend", "unload lorvance",
                      "unload file", "unload codec " + chain[0], "unload codec " + chain[1]});
}

TEST(HostProgram, DriverWithoutDirect3DEndsSilentlyWithMinusTwo) {
  const Folder folder = Stage("no_direct3d", "return");
  // The variable is set in the test's own process just for this run and taken away right after it,
  // or later tests in the same process would run with it too.
  SetEnvironmentVariableA("STUB_NO_DIRECT3D", "1");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  SetEnvironmentVariableA("STUB_NO_DIRECT3D", nullptr);
  // Same exit code as without a driver, but no box. The driver was present and initialised here,
  // so its Shutdown must appear at the end of the log.
  EXPECT_EQ(result.exitCode, -2);
  EXPECT_TRUE(result.boxes.empty());
  const auto log = ReadLog(folder);
  EXPECT_EQ(Find(log, "game Main"), -1);
  ExpectInOrder(log, {"driver Initialize", "unload file", "driver Shutdown"});
}

// Moves a file within the program folder and makes the target's folder first. Only the last folder
// of the path is created, so its parent must exist; if the folder is already there, the failed
// creation is ignored. A failed move ends this helper alone, not the calling test.
void Move(const Folder& folder, const std::string& from, const std::string& to) {
  const size_t slash = to.rfind('\\');
  if (slash != std::string::npos) CreateDirectoryA((folder.path + to.substr(0, slash)).c_str(), nullptr);
  ASSERT_TRUE(MoveFileA((folder.path + from).c_str(), (folder.path + to).c_str())) << from;
}

TEST(HostProgram, PluginsFallBackToTheProgramFolderAndCutNamesAtTheFirstDot) {
  const Folder folder = Stage("fallbacks", "return");
  Move(folder, "device\\input.dll", "input.dll");
  Move(folder, "device\\driver\\dxbridge.dll", "driver\\dxbridge.dll");
  // Looked for as alpha.dll in the device and codec folders: never loaded.
  Move(folder, "device\\codec\\alpha.dll", "device\\codec\\alpha.x.dll");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_TRUE(result.boxes.empty());
  const auto log = ReadLog(folder);
  // The expected lines are written out, not taken from TearDownOrder: ChainOrder would cut
  // alpha.x.dll to alpha and expect a codec that is never loaded. "load input" between file and
  // video shows that a device found in the program folder keeps its place in the order.
  ExpectInOrder(log, {"driver Initialize", "load codec beta", "load file", "load input", "load video", "game Main",
                      "unload input", "unload file", "unload codec beta", "driver Shutdown"});
  EXPECT_EQ(Find(log, "load codec alpha"), -1) << Joined(log);
}

// The refused input device does not stop the start: video loads next and the game runs to its end
// with exit code 0. The game sees the gap only as -1 from the input services.
TEST(HostProgram, DeviceWhoseCreationFailsCountsAsMissing) {
  const Folder folder = Stage("failed_device", "probe_services");
  WriteFile(folder, "probe.txt", "input\n");
  SetEnvironmentVariableA("SPY_FAIL_DEVICE", "input");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  SetEnvironmentVariableA("SPY_FAIL_DEVICE", nullptr);
  EXPECT_EQ(result.exitCode, 0);
  const auto log = ReadLog(folder);
  ExpectInOrder(log, {"refuse input", "load video", "input reset -1", "mouse state -1", "probe done"});
  EXPECT_EQ(Find(log, "load input"), -1);
}

// The probe game asks for the media shutdown itself and gets -1, then finishes normally. The movie
// device must not see its shutdown call before "probe done".
TEST(HostProgram, MediaShutdownFromTheGameThreadIsRefused) {
  const Folder folder = Stage("media_shutdown", "probe_services");
  WriteFile(folder, "probe.txt", "mediashutdown\n");
  const ProgramResult result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_EQ(result.exitCode, 0);
  const auto log = ReadLog(folder);
  // Only the main thread's call at the end reaches the movie device.
  ExpectInOrder(log, {"media shutdown -1", "probe done", "movie 6c 1"});
  EXPECT_GT(Find(log, "movie 6c 1"), Find(log, "probe done"));
}

// Finds the host's top-level window by its process and by a class name that starts with "class #";
// what follows those seven characters may vary. The callback captures nothing, so that it converts
// to a plain function pointer, and the search state travels through the LPARAM. Answers null if no
// window fits.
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
          // FALSE ends the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Answers 0xFFFFFFFF when the value is missing or is not a DWORD.
DWORD ReadScreenValue() {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\game", "screen", RRF_RT_REG_DWORD, nullptr,
                   &value, &size) != ERROR_SUCCESS)
    return 0xFFFFFFFF;
  return value;
}

TEST(HostProgram, RunningProgramHoldsBlockWindowAndSingleInstance) {
  // Without a stored position the host centres its window, which the checks further down rely on.
  RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\game");
  const Folder folder = Stage("wait_close", "wait_close");
  testsupport::MessageBoxWatcher boxes;  // a box must not block the run
  const std::string program = folder.path + "marquell.exe";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + program + "\"";
  // The process is started directly and not through RunProgram, because the test has to look at
  // the program while it is still running.
  ASSERT_TRUE(CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder.path.c_str(), &startup, &process));
  // Waits up to 300 times 50 ms, 15 seconds, for the game's Main to appear in the log. The block
  // and the window are looked at only after that.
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
  // The centring counts the client size, not the outer size with its frame: on a 1024x768 screen
  // the window's corner lies at (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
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
  // The position is stored at the end with x in the high word and y in the low word: 112 and 84
  // give 0x00700054. The uint16_t casts keep a negative coordinate from spreading into the other
  // half.
  EXPECT_EQ(ReadScreenValue(), DWORD(uint16_t(outer.left)) << 16 | uint16_t(outer.top));
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
