// The in-game menu of game command 4 in the real program: the registers the
// scenario goes on with after a rest in the day, a rest in the evening, and
// a day part already over, read from the trace of the next command.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/trace_run.h"
#include "tests/support/window_input.h"

namespace {

using namespace testsupport;

// Tab 2 (rest) once the column has spread open: tab i stands at (14, 162 + 30 i).
constexpr POINT kRestTab{80, 192 + 15};

// The folder of the run that ClickRest acts on.
std::string runFolder;

// Once the menu (the run's first command) has pumped enough frames for its
// column to spread open, clicks the rest tab.
void ClickRest(HWND window) {
  SetForegroundWindow(window);
  WaitForFrames(runFolder, TracedFrames(runFolder), 60);
  ClickAt(window, kRestTab.x, kRestTab.y);
}

void NoInput(HWND) {}

struct MenuCase {
  const char* name;
  int dayPart;
  int actions;
  void (*act)(HWND window);
  int result;   // register 164
  int stamina;  // register 161, 80 before
  int dayPartAfter;
};

TEST(CommandMenuProgram, RestAndAnEndedDayPartLeaveTheirRegisters) {
  const MenuCase cases[] = {
      {"menu_rest", 0, 0, ClickRest, 5, 100, 1},
      {"menu_evening_rest", 2, 0, ClickRest, 7, 80, 3},
      {"menu_day_part_over", 0, 2, NoInput, 6, 80, 1},
  };
  SetEnvironmentVariableA("KELVOSYS_TRACE_REGISTERS", "161,164,172,174");
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& folder = runFolder = StageTraceProgram(
        c.name, "expr r253 720 =\nexpr r254 3 =\nexpr r161 80 =\nexpr r172 " + std::to_string(c.dayPart) +
                    " =\nexpr r174 " + std::to_string(c.actions) + " =\ncommand 4\ncommand 26\ncommand 23\nstop\n");
    EXPECT_EQ(RunActing(folder, c.act), 0);
    const std::vector<TracedCommand> commands = ReadTrace(folder);
    ASSERT_NE(FindCommand(commands, 4), nullptr);
    const TracedCommand* next = FindCommand(commands, 26);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->registers.at(164), c.result);
    EXPECT_EQ(next->registers.at(161), c.stamina);
    EXPECT_EQ(next->registers.at(172), c.dayPartAfter);
    EXPECT_EQ(next->registers.at(174), 0);
  }
  SetEnvironmentVariableA("KELVOSYS_TRACE_REGISTERS", nullptr);
}

}  // namespace
