/*
 * Stages a program folder, starts the game in it and follows the run from outside through its
 * trace file and the pixels on the display. StageTraceProgram prepares the folder, StartGame
 * launches it and finds its window, and RunActing adds the test's action, the bounded wait and the
 * clean-up. The waits poll by reading the trace or the screen afresh, so no state is kept between
 * calls. The Read and Find functions also serve after the run has ended.
 */
#include "tests/support/trace_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "script/assembler/source_assembler.h"
#include "tests/support/program_run.h"
#include "tests/support/window_input.h"

namespace testsupport {
namespace {

// Each visible window of the game process.
BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // EnumWindows passes one value through, so it points at a pair: the process id to match and the
  // list to fill.
  auto* list = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(windows);
  if (process == list->first && IsWindowVisible(window)) list->second.push_back(window);
  // TRUE keeps the enumeration going, which lets the caller see whether there is more than one
  // window.
  return TRUE;
}

// The lines of the trace in FOLDER that begin with KIND and a space, without
// that beginning.
std::vector<std::string> TraceLines(const std::string& folder, char kind) {
  std::vector<std::string> lines;
  std::ifstream in(folder + "trace.log");
  for (std::string line; std::getline(in, line);)
    if (line.size() >= 2 && line[0] == kind && line[1] == ' ') lines.push_back(line.substr(2));
  return lines;
}

}  // namespace

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<TracedCommand> ReadTrace(const std::string& folder) {
  std::vector<TracedCommand> commands;
  std::ifstream in(folder + "trace.log");
  // One record serves all lines; ParseCommand resets it first, so registers of an earlier command
  // do not carry over.
  TracedCommand command;
  for (std::string line; std::getline(in, line);)
    if (ParseCommand(line, &command)) commands.push_back(command);
  return commands;
}

std::map<uint32_t, uint32_t> ReadFrameClocks(const std::string& folder) {
  std::map<uint32_t, uint32_t> clocks;
  for (const std::string& line : TraceLines(folder, 'F')) {
    std::istringstream fields(line);
    uint32_t frame = 0, ms = 0;
    if (fields >> frame >> ms) clocks[frame] = ms;
  }
  return clocks;
}

uint32_t LongestFrameGap(const std::map<uint32_t, uint32_t>& clocks, uint32_t from, uint32_t to) {
  uint32_t longest = 0;
  // Compares neighbours in the map: clocks of 16, 33 and 83 at frames 1 to 3 give 50, or 17 when
  // TO is 2. Fewer than two frames in the range give 0.
  for (auto at = clocks.lower_bound(from); at != clocks.end() && std::next(at) != clocks.end(); ++at) {
    if (std::next(at)->first > to) break;
    longest = std::max(longest, std::next(at)->second - at->second);
  }
  return longest;
}

std::vector<TracedStep> ReadSteps(const std::string& folder) {
  std::vector<TracedStep> steps;
  std::ifstream in(folder + "trace.log");
  TracedStep step;
  for (std::string line; std::getline(in, line);)
    if (ParseStep(line, &step)) steps.push_back(step);
  return steps;
}

// The answer points into STEPS, so the vector must outlive it; null means that no such step was
// found.
const TracedStep* FindStep(const std::vector<TracedStep>& steps, const std::string& name, size_t from) {
  for (size_t i = from; i < steps.size(); ++i)
    if (steps[i].name == name) return &steps[i];
  return nullptr;
}

bool WaitForStep(const std::string& folder, const std::string& name, size_t from) {
  for (int reads = 0; reads < 1800; ++reads) {
    // The temporary vector is gone after this test, which is why only the presence of the step is
    // used.
    if (FindStep(ReadSteps(folder), name, from)) return true;
    Sleep(100);
  }
  return false;
}

std::vector<COLORREF> ScreenColours(HWND window, const std::vector<POINT>& points) {
  std::vector<COLORREF> colours;
  HDC screen = GetDC(nullptr);
  // A copy of each point, because ClientToScreen overwrites it with screen coordinates.
  for (POINT at : points) {
    ClientToScreen(window, &at);
    colours.push_back(GetPixel(screen, at.x, at.y));
  }
  ReleaseDC(nullptr, screen);
  return colours;
}

bool WaitForChangeToRest(HWND window, POINT at, COLORREF before, int reads, const std::function<bool()>& giveUp) {
  COLORREF last = before;
  for (int held = 0; reads-- > 0 && !(giveUp && giveUp());) {
    Sleep(100);
    const COLORREF now = ScreenColours(window, {at}).front();
    // The first changed read only starts the count: with BEFORE as A, the reads A B B B B give 0 0
    // 1 2 3 and end on the fourth B. Another colour, as in a zoom still under way, starts it
    // again.
    held = now != before && now == last ? held + 1 : 0;
    if (held == 3) return true;
    last = now;
  }
  return false;
}

void PressAndWaitForDialog(HWND window, WORD key, POINT at) {
  // Taken before the key goes out, so that the dialog's own colour cannot pass for the old one.
  const COLORREF before = ScreenColours(window, {at}).front();
  PressKey(key);
  WaitForChangeToRest(window, at, before);
  Sleep(200);
}

void FocusOnMovie(HWND window) {
  SetForegroundWindow(window);
  for (int reads = 0; reads < 300; ++reads) {
    const COLORREF middle = ScreenColours(window, {{350, 300}}).front();
    // The bounds on red and blue keep white from passing as green.
    if (GetGValue(middle) > 150 && GetRValue(middle) < 60 && GetBValue(middle) < 60) break;
    Sleep(100);
  }
  Sleep(300);
}

StartedGame StartGame(const std::string& folder, const char* ready) {
  StartedGame game;
  const std::string program = folder + "marquell.exe";
  // A trace an earlier run left in the folder must not count as this run's.
  DeleteFileA((folder + "trace.log").c_str());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string commandLine = "\"" + program + "\"";
  // FOLDER also becomes the working directory of the game.
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &game.process))
    return game;
  auto started = [&] { return ready ? FindStep(ReadSteps(folder), ready) != nullptr : !ReadTrace(folder).empty(); };
  for (int i = 0; i < 3600 && !started(); ++i) Sleep(50);
  // Asked once more, so a sign that came during the last sleep still counts.
  game.started = started();
  // The process may still be running here; its handles go to the caller, who has to end it and
  // close them.
  if (!game.started) return game;
  std::pair<DWORD, std::vector<HWND>> windows{game.process.dwProcessId, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  // With no window or several the handle stays null, since there is no telling which one to act
  // on.
  if (windows.second.size() == 1) game.window = windows.second[0];
  return game;
}

int32_t RunActing(const std::string& folder, void (*act)(HWND window), const char* ready, DWORD waitMs) {
  const StartedGame game = StartGame(folder, ready);
  // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
  // value; hence the explicit return.
  EXPECT_TRUE(game.process.hProcess) << "cannot start " << folder << "marquell.exe";
  if (!game.process.hProcess) return -1;
  EXPECT_TRUE(game.started);
  EXPECT_TRUE(game.window) << "not one visible window";
  if (game.window) act(game.window);
  const bool ended = WaitForSingleObject(game.process.hProcess, waitMs) == WAIT_OBJECT_0;
  // A hung game is ended here so that it does not outlive the test.
  if (!ended) TerminateProcess(game.process.hProcess, 1);
  EXPECT_TRUE(ended);
  DWORD code = 1;
  GetExitCodeProcess(game.process.hProcess, &code);
  CloseHandle(game.process.hThread);
  CloseHandle(game.process.hProcess);
  return int32_t(code);
}

uint32_t BmpPixel(const std::vector<uint8_t>& bytes, int32_t x, int32_t y) {
  // 54 bytes are the 14-byte file header and the 40-byte info header, which hold the three fields
  // read below.
  if (bytes.size() < 54) return 0xFFFFFFFF;
  int32_t width = 0, height = 0;
  uint32_t offset = 0;
  std::memcpy(&offset, &bytes[10], 4);
  std::memcpy(&width, &bytes[18], 4);
  std::memcpy(&height, &bytes[22], 4);
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
  const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
  // The bottom row is stored first: in a picture 600 high, y = 0 is stored row 599.
  const size_t at = offset + size_t(height - 1 - y) * row + size_t(x) * 3;
  if (at + 3 > bytes.size()) return 0xFFFFFFFF;
  // Pixels are stored blue, green, red, so the third byte becomes the top of the result.
  return uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at];
}

const TracedCommand* FindCommand(const std::vector<TracedCommand>& commands, int32_t id, size_t from) {
  for (size_t i = from; i < commands.size(); ++i)
    if (commands[i].id == id) return &commands[i];
  return nullptr;
}

std::string StageTraceProgram(const std::string& name, const std::string& script) {
  const std::string folder = MakeProgramFolder(name);
  // Must come before CopyDistribution, which keeps files already in the folder; the test module
  // thus stays in place.
  CopyInto(TestBinFolder() + "trace_modules\\kelvosys.dll", folder + "kelvosys.dll");
  CopyDistribution(folder);
  const SourceResult assembled = AssembleSource(script);
  EXPECT_EQ(assembled.error, "");
  // Written last, so the assembled script replaces a SYSINIT.MES that the distribution brought.
  std::ofstream(folder + "SYSINIT.MES", std::ios::binary)
      .write(reinterpret_cast<const char*>(assembled.image.data()), std::streamsize(assembled.image.size()));
  return folder;
}

size_t TracedFrames(const std::string& folder) {
  std::ifstream in(folder + "trace.log");
  size_t frames = 0;
  for (std::string line; std::getline(in, line);) frames += line.rfind("F ", 0) == 0;
  return frames;
}

void WaitForFrames(const std::string& folder, size_t from, size_t count) {
  // Gives up after 600 waits of 100 ms without telling the caller. With FROM 120 and COUNT 30 it
  // returns once 150 frames are traced.
  for (int reads = 0; reads < 600 && TracedFrames(folder) < from + count; ++reads) Sleep(100);
}

}  // namespace testsupport
