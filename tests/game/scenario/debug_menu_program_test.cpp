// The developer start menu in the real program, reached by the test build's
// KELVOSYS_DEBUG_MENU: the file jump to a day before the first hires sets
// the start mode, the date and its weekday for the scenario, and after the
// scenario the menu comes back and its last item ends the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/trace_run.h"
#include "tests/support/window_input.h"

namespace {

using namespace testsupport;

// The folder of the run that JumpThenEnd acts on.
std::string runFolder;

constexpr POINT kFileJumpItem{40, 40 + 10};
constexpr POINT kEndItem{30, 550 + 10};

void JumpThenEnd(HWND window) {
  SetForegroundWindow(window);
  Sleep(1000);  // the menu's items are drawn on its first frames
  // The question zooms in over its Yes button once the item was clicked.
  const COLORREF before = ScreenColours(window, {kQuitYes}).front();
  ClickAt(window, kFileJumpItem.x, kFileJumpItem.y);
  ASSERT_TRUE(WaitForChangeToRest(window, kQuitYes, before));
  ClickAt(window, kQuitYes.x, kQuitYes.y);
  // The scenario runs its command and returns to the title phase, where the
  // menu comes back (its second step in the trace); its last item ends the run.
  for (int reads = 0; reads < 1800; ++reads) {
    std::vector<TracedStep> steps = ReadSteps(runFolder);
    const TracedStep* first = FindStep(steps, "debug menu");
    if (first && FindStep(steps, "debug menu", size_t(first - steps.data()) + 1)) break;
    Sleep(100);
  }
  for (int tries = 0; tries < 30 && IsWindow(window); ++tries) {
    ClickAt(window, kEndItem.x, kEndItem.y);
    Sleep(1000);
  }
}

TEST(DebugMenuProgram, FileJumpSetsTheDayAndTheEndItemLeaves) {
  // The start script names the day and yields; the scenario goes on after it.
  runFolder = StageTraceProgram("debug_menu_jump", "expr r253 720 =\ncommand 22 1 1\ncommand 26\ncommand 23\nstop\n");
  SetEnvironmentVariableA("KELVOSYS_DEBUG_MENU", "1");
  SetEnvironmentVariableA("KELVOSYS_TRACE_REGISTERS", "202,253,254");
  EXPECT_EQ(RunActing(runFolder, JumpThenEnd, "debug menu"), 0);
  SetEnvironmentVariableA("KELVOSYS_DEBUG_MENU", nullptr);
  SetEnvironmentVariableA("KELVOSYS_TRACE_REGISTERS", nullptr);
  const std::vector<TracedCommand> commands = ReadTrace(runFolder);
  // The yielded command was passed over; the next one runs with the jump's
  // registers.
  EXPECT_EQ(FindCommand(commands, 22), nullptr);
  const TracedCommand* next = FindCommand(commands, 26);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->registers.at(202), 2);
  EXPECT_EQ(next->registers.at(253), 720);
  EXPECT_EQ(next->registers.at(254), 3);
  std::vector<TracedStep> steps = ReadSteps(runFolder);
  const TracedStep* first = FindStep(steps, "debug menu");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(FindStep(steps, "debug menu", size_t(first - steps.data()) + 1), nullptr);
  EXPECT_EQ(FindStep(steps, "title"), nullptr);
}

}  // namespace
