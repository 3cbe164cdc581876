#pragma once
// The clicks that carry the demo's story, played with every message skipped
// and the first choice and chip taken, through what waits for the player:
// the in-game menu, the work screens, the credits and the grade.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace demotest {

class WorkScreenClicks {
 public:
  // Takes the trace lines read since the last call; the last game command
  // or title visit among them tells the screen the story waits on.
  void Follow(const std::vector<std::string>& lines);
  // The title screen's visits so far; each after the first follows a
  // finished story.
  int TitleVisits() const { return titleVisits_; }
  // One round of clicks for that screen: the menu's rest, a station for the
  // morning and the afternoon, OK and Yes on the support-job selection
  // (another station each round, in case one has no staff), the auto and OK
  // buttons of the shift screen and Yes (the confirmations' Yes sits where
  // the quit dialog's does), OK on the results, and the credits and the
  // grade along; and from the second title visit on, Yes on the start's
  // question whether to skip the opening, which the first game leaves seen.
  void Click(HWND window);

 private:
  int32_t last_ = -1;
  bool atTitle_ = false;  // a title visit came after the last game command
  int titleVisits_ = 0;
  int round_ = 0;
};

// Brings WINDOW to the front and clicks through the story from the trace in
// FOLDER, every 300 ms, until the window closes.
void ClickThroughTheWorkScreens(HWND window, const std::string& folder);

}  // namespace demotest
