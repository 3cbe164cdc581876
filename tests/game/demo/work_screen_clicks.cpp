/*
 * Plays the demo unattended by turning its trace into mouse clicks. Follow keeps the last command
 * id and whether a title step came after it; Click picks its clicks from that state and the round
 * number, so each round has to feed the new lines in before it clicks.
 */
#include "tests/game/demo/work_screen_clicks.h"

#include "tests/support/trace_run.h"
#include "tests/support/window_input.h"

namespace demotest {

using namespace testsupport;

void WorkScreenClicks::Follow(const std::vector<std::string>& lines) {
  TracedCommand command;
  TracedStep step;
  for (const std::string& line : lines) {
    if (ParseCommand(line, &command)) {
      last_ = command.id;
      atTitle_ = false;
    } else if (ParseStep(line, &step) && step.name == "title") {
      atTitle_ = true;
      ++titleVisits_;
    }
  }
}

void WorkScreenClicks::Click(HWND window) {
  const int round = round_++;
  if (atTitle_) {
    if (titleVisits_ > 1) ClickAt(window, kQuitYes.x, kQuitYes.y);
  } else if (last_ == 5) {
    // Rounds 0 to 4 give x 262, 330, 398, 466 and 534, and round 5 starts again at 262.
    const int station = 262 + 68 * (round % 5);
    ClickAt(window, station, 436);
    ClickAt(window, station, 468);
    ClickAt(window, 693, 433);
    ClickAt(window, kQuitYes.x, kQuitYes.y);
    ClickAt(window, 656, 391);
    ClickAt(window, 656, 417);
    ClickAt(window, kQuitYes.x, kQuitYes.y);
  } else if (last_ == 4) {
    ClickAt(window, 80, 192 + 15);  // the menu's rest tab once its column has spread
  } else if (last_ == 25) {
    ClickAt(window, 400, 478);
  } else if (last_ == 15) {
    ClickAt(window, 400, 300);
  }
}

void ClickThroughTheWorkScreens(HWND window, const std::string& folder) {
  SetForegroundWindow(window);
  TraceTail trace(folder);
  WorkScreenClicks clicks;
  // The cap of 2000 rounds ends a stuck run after at least ten minutes of sleeping.
  for (int round = 0; IsWindow(window) && round < 2000; ++round) {
    clicks.Follow(trace.NewLines());
    clicks.Click(window);
    Sleep(300);
  }
}

}  // namespace demotest
