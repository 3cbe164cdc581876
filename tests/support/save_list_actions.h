#pragma once
// The save and load list acted on as a player does, in a run of the test
// build of the game module whose trace shows the list's steps.
#include <windows.h>

#include <string>

namespace testsupport {

// Row ROW (1-8) of the list's page and its execute button, on the screen.
inline POINT SaveListRow(int row) { return POINT{150, 18 + 34 * (row - 1) + 17}; }
inline constexpr POINT kSaveListExecute{305 + 118, 427 + 15};

// The slot file of row ROW of the first page, "saveNN.sav".
std::string SlotFileName(int row);

// The list opened in save mode in the run in FOLDER: ROW picked and saved
// (an empty slot asks nothing) until its file exists, then, once the second
// save (with the message log) has had its frames, the list left with a
// right click. True once the list has ended.
bool SaveIntoRow(HWND window, const std::string& folder, int row);

// After a click on execute: true once a question has come to rest over its
// Yes button; false when the list has gone on pumping its frames instead
// (a question's frames are not traced).
bool QuestionOpens(HWND window, const std::string& folder, COLORREF before);

// The title's load opens the list on the newest slot, selected: execute,
// then Yes in the question. True once the loaded game's first command ran.
bool LoadTheSelectedRow(HWND window, const std::string& folder);

}  // namespace testsupport
