/*
 * Saves and loads through the list by clicking at fixed client positions, and judges the outcome
 * by the trace, the slot files and the screen. Both actions first bring the window to the front
 * and wait for the list's step. Loading then relies on QuestionOpens to tell an open question from
 * a list that ignored the click.
 */
#include "tests/support/save_list_actions.h"

#include <cstdio>

#include "tests/support/trace_run.h"
#include "tests/support/window_input.h"

namespace testsupport {

std::string SlotFileName(int row) {
  char name[16];
  std::snprintf(name, sizeof name, "save%02d.sav", row);
  return name;
}

bool SaveIntoRow(HWND window, const std::string& folder, int row) {
  SetForegroundWindow(window);
  if (!WaitForStep(folder, "save list")) return false;
  const std::string slot = folder + "savedata\\" + SlotFileName(row);
  const POINT at = SaveListRow(row);
  // Clicks are repeated because one may go unheeded; a slot file that already exists gets no click
  // at all.
  for (int tries = 0; tries < 10 && !FileExists(slot); ++tries) {
    ClickAt(window, at.x, at.y);
    ClickAt(window, kSaveListExecute.x, kSaveListExecute.y);
    for (int reads = 0; reads < 50 && !FileExists(slot); ++reads) Sleep(100);
  }
  WaitForFrames(folder, TracedFrames(folder), 30);
  RightClickAt(window, 400, 300);
  return WaitForStep(folder, "list end");
}

bool QuestionOpens(HWND window, const std::string& folder, COLORREF before) {
  // Sixty more traced frames mean that the list still runs and no question took over.
  const size_t start = TracedFrames(folder);
  return WaitForChangeToRest(window, kQuitYes, before, 1800, [&] { return TracedFrames(folder) >= start + 60; });
}

bool LoadTheSelectedRow(HWND window, const std::string& folder) {
  SetForegroundWindow(window);
  if (!WaitForStep(folder, "load list")) return false;
  WaitForFrames(folder, TracedFrames(folder), 10);
  // Read before the click, or the question itself could become the colour to differ from.
  const COLORREF before = ScreenColours(window, {kQuitYes}).front();
  ClickAt(window, kSaveListExecute.x, kSaveListExecute.y);
  if (!QuestionOpens(window, folder, before)) return false;
  Sleep(200);
  ClickAt(window, kQuitYes.x, kQuitYes.y);
  for (int reads = 0; reads < 1800 && ReadTrace(folder).empty(); ++reads) Sleep(100);
  return !ReadTrace(folder).empty();
}

}  // namespace testsupport
