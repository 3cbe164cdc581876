// The soak run: plays the demo's story over and over in the real program
// through the test build of the game module (every message skipped, the
// first choice and chip taken, every title visit a new game) for MINUTES
// (the first argument, default 60), and samples the game process each
// minute: its handles, private memory and threads, printed one line a minute
// with the story rounds finished so far. It then closes the program and
// fails when a figure grew over the run, when the program ended early or
// not with exit code 0, when it showed an error box, or when the story
// stopped advancing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/demo/work_screen_clicks.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/process_figures.h"
#include "tests/support/program_run.h"
#include "tests/support/trace_run.h"

namespace {

using namespace testsupport;

constexpr int kDefaultMinutes = 60;
// Samples up to this minute, and up to the end of the first story round,
// hold the one-time fills (pictures, fonts, sound buffers) and are left out.
constexpr int kWarmUpMinutes = 2;
// A figure swings by hundreds of handles and megabytes with the screen the
// story is on at a sample, so each third of the samples after the warm-up is
// judged by its lowest: what the game holds however little it shows. What
// the last third's lowest may exceed the first third's by, as noise or a
// late one-time fill, without counting as growth; a leak of one handle,
// thread or allocation per story round exceeds it over an hour's rounds.
constexpr uint32_t kHandleSlack = 16;
constexpr uint32_t kThreadSlack = 3;
constexpr uint32_t kMemorySlackKb = 8 * 1024;
// No game command or step for this long: the story stopped advancing (the
// longest gap in a round, the work scenes, takes well under a minute).
constexpr DWORD kStallMs = 5 * 60000;
// Bounds only a hung close: the fades that end a run can take a minute here.
constexpr DWORD kCloseBoundMs = 180000;

struct Sample {
  int minute;
  int rounds;
  uint32_t handles, privateKb, threads;
};

struct Figure {
  const char* name;
  uint32_t Sample::*value;
  uint32_t slack;
  const char* unit;
};
constexpr Figure kFigures[] = {
    {"handles", &Sample::handles, kHandleSlack, ""},
    {"private memory", &Sample::privateKb, kMemorySlackKb, " KB"},
    {"threads", &Sample::threads, kThreadSlack, ""},
};

// The lowest of FIGURE over SAMPLES [from, to).
uint32_t Lowest(const std::vector<Sample>& samples, size_t from, size_t to, uint32_t Sample::*figure) {
  uint32_t lowest = samples[from].*figure;
  for (size_t i = from + 1; i < to; ++i) lowest = std::min(lowest, samples[i].*figure);
  return lowest;
}

// Compares the lowest of each figure over the last third of the samples
// after the warm-up (which ends at kWarmUpMinutes or with the first finished
// round, whichever is later) with its lowest over the first third; prints a
// line for each figure that grew and answers whether all held.
bool FiguresHeld(const std::vector<Sample>& samples) {
  constexpr size_t kLeastCompared = 6;  // two samples a third
  size_t first = 0;
  while (first < samples.size() && (samples[first].minute <= kWarmUpMinutes || samples[first].rounds < 1)) ++first;
  const size_t compared = samples.size() - first;
  if (compared < kLeastCompared) {
    std::printf("FAIL: too short to compare: %zu samples after the warm-up (the first round and %d minutes), "
                "%zu needed\n",
                compared, kWarmUpMinutes, kLeastCompared);
    return false;
  }
  const size_t third = compared / 3, late = samples.size() - third;
  bool held = true;
  for (const Figure& figure : kFigures) {
    const uint32_t before = Lowest(samples, first, first + third, figure.value);
    const uint32_t after = Lowest(samples, late, samples.size(), figure.value);
    std::printf("%s: lowest %u%s in minutes %d-%d, %u%s in minutes %d-%d\n", figure.name, before, figure.unit,
                samples[first].minute, samples[first + third - 1].minute, after, figure.unit, samples[late].minute,
                samples.back().minute);
    if (after > before + figure.slack) {
      std::printf("FAIL: %s grew by %u%s (slack %u%s)\n", figure.name, after - before, figure.unit, figure.slack,
                  figure.unit);
      held = false;
    }
  }
  return held;
}

// Plays the story in the staged FOLDER for MINUTES, sampling each minute
// into SAMPLES; answers whether the program kept running and advancing and
// then closed with exit code 0.
bool Soak(const std::string& folder, int minutes, std::vector<Sample>& samples) {
  SetEnvironmentVariableA("KELVOSYS_SKIP", "1");
  SetEnvironmentVariableA("KELVOSYS_PICK", "1");
  SetEnvironmentVariableA("KELVOSYS_TITLE", "1");  // every title visit starts a new game
  MessageBoxWatcher watcher;
  StartedGame game = StartGame(folder);
  const PROCESS_INFORMATION& process = game.process;
  if (!process.hProcess) {
    std::printf("FAIL: cannot start %smarquell.exe: error %lu\n", folder.c_str(), GetLastError());
    return false;
  }
  watcher.WatchProcess(process.dwProcessId);
  bool ok = game.started && game.window;
  if (!ok) std::printf("FAIL: the game did not start a story in one window\n");

  TraceTail trace(folder);
  demotest::WorkScreenClicks clicks;
  const DWORD start = GetTickCount();
  DWORD progress = start;
  SetForegroundWindow(game.window);
  while (ok && int(samples.size()) < minutes) {
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      std::printf("FAIL: the program ended after %lu s with exit code %ld\n", (GetTickCount() - start) / 1000,
                  long(code));
      ok = false;
      break;
    }
    const std::vector<std::string> lines = trace.NewLines();
    for (const std::string& line : lines)
      if (line.rfind("C ", 0) == 0 || line.rfind("S ", 0) == 0) progress = GetTickCount();
    clicks.Follow(lines);
    clicks.Click(game.window);
    const DWORD now = GetTickCount();
    if (now - progress > kStallMs) {
      std::printf("FAIL: the story stopped: no game command or step for %lu s\n", (now - progress) / 1000);
      ok = false;
    } else if (now - start >= DWORD(samples.size() + 1) * 60000) {
      const Sample sample{int(samples.size()) + 1, std::max(clicks.TitleVisits() - 1, 0),
                          HandleCount(process.hProcess, process.dwProcessId), PrivateKb(process.hProcess),
                          ThreadCount(process.dwProcessId)};
      samples.push_back(sample);
      std::printf("minute %3d: handles %5u  private %8u KB  threads %3u  rounds %3d\n", sample.minute,
                  sample.handles, sample.privateKb, sample.threads, sample.rounds);
      std::fflush(stdout);
    }
    Sleep(300);
  }

  PostMessageA(game.window, WM_DESTROY, 0, 0);
  if (WaitForSingleObject(process.hProcess, kCloseBoundMs) != WAIT_OBJECT_0) {
    std::printf("FAIL: the program did not close within %lu s\n", kCloseBoundMs / 1000);
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    ok = false;
  }
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  if (ok && code != 0) {
    std::printf("FAIL: the program closed with exit code %ld\n", long(code));
    ok = false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  Sleep(50);  // the watcher's last round
  for (const SeenBox& box : watcher.Boxes()) {
    std::printf("FAIL: the program showed a box: %s\n", box.text.c_str());
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::atoi(argv[1]) : kDefaultMinutes;
  if (minutes < 1) {
    std::printf("usage: demo_soak [MINUTES]\n");
    return 2;
  }
  const std::string folder = MakeProgramFolder("demo_soak");
  CopyInto(TestBinFolder() + "trace_modules\\kelvosys.dll", folder + "kelvosys.dll");
  CopyDistribution(folder);
  if (GetFileAttributesA((folder + "marquell.exe").c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::printf("FAIL: cannot stage the program in %s\n", folder.c_str());
    return 1;
  }
  std::printf("soak: %d minutes of the demo's story in %s\n", minutes, folder.c_str());
  std::fflush(stdout);
  std::vector<Sample> samples;
  const bool ran = Soak(folder, minutes, samples);
  const bool held = ran && FiguresHeld(samples);
  std::printf(held ? "soak: the figures held over %zu minutes\n" : "soak: failed after %zu minutes\n",
              samples.size());
  return held ? 0 : 1;
}
