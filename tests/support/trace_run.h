#pragma once
// Runs of the real program with the test build of the game module, whose
// trace ("trace.log" in the program folder) lists every pumped frame ("F
// frame ms"), every game command with chosen registers ("C id frame ms
// rN=value ...") and the title phase's named steps ("S frame ms name"); and
// the screen reads and waits that tests act by while such a run goes on.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/trace_lines.h"

namespace testsupport {

std::vector<uint8_t> ReadBytes(const std::string& path);
bool FileExists(const std::string& path);
// The colour (0xRRGGBB) at (x, y) of a 24-bit bottom-up BMP file's BYTES,
// as the trace's "captureNN.bmp" frames are; 0xFFFFFFFF outside it.
uint32_t BmpPixel(const std::vector<uint8_t>& bytes, int32_t x, int32_t y);

// The game commands of the trace in FOLDER.
std::vector<TracedCommand> ReadTrace(const std::string& folder);

// The first command ID at or after index FROM.
const TracedCommand* FindCommand(const std::vector<TracedCommand>& commands, int32_t id, size_t from = 0);
// The game clock at each pumped frame of the trace in FOLDER, by frame number.
std::map<uint32_t, uint32_t> ReadFrameClocks(const std::string& folder);
// The longest time between two frames pumped from frame FROM to frame TO.
uint32_t LongestFrameGap(const std::map<uint32_t, uint32_t>& clocks, uint32_t from, uint32_t to);

// The named steps of the trace in FOLDER: the title phase's and the save and
// load list's.
std::vector<TracedStep> ReadSteps(const std::string& folder);
// The first step NAME at or after index FROM.
const TracedStep* FindStep(const std::vector<TracedStep>& steps, const std::string& name, size_t from = 0);
// Waits up to three minutes for a step NAME of the trace in FOLDER at or
// after index FROM; false when it never came.
bool WaitForStep(const std::string& folder, const std::string& name, size_t from = 0);

// A program folder NAME with the distribution, the test build of the game
// module and SCRIPT assembled as its "SYSINIT.MES"; answers its path with a
// trailing backslash (fails the current test when the script does not
// assemble).
std::string StageTraceProgram(const std::string& name, const std::string& script);

// The colours of the screen in the window's client area at POINTS, read
// from the display while the game runs.
std::vector<COLORREF> ScreenColours(HWND window, const std::vector<POINT>& points);
// Waits until the colour at the point AT of the window's client area has
// changed from BEFORE and then held for three reads, 100 ms apart, or
// until READS reads have passed or GIVE_UP (when given) answers true before a
// read; true when it came to rest changed.
bool WaitForChangeToRest(HWND window, POINT at, COLORREF before, int reads = 300,
                         const std::function<bool()>& giveUp = {});
// Presses KEY and waits until the dialog it opens has zoomed to rest over the
// point AT.
void PressAndWaitForDialog(HWND window, WORD key, POINT at);

// Brings WINDOW to the front and waits until a movie of one green (the
// middle bar of the demo's opening) shows in the middle of the screen: once
// the white-out (about two seconds) has given way to the movie. The screen
// is read every 100 ms, for 30 s at most.
void FocusOnMovie(HWND window);

// The Yes button of the quit dialog.
inline constexpr POINT kQuitYes{190 + 63 + 69, 206 + 75 + 12};

// The frames the game has pumped so far, from the trace in FOLDER.
size_t TracedFrames(const std::string& folder);
// Waits until the game has pumped COUNT frames more than FROM: a screen's
// opening or closing has ended and its own loop runs, however slowly Wine
// draws them.
void WaitForFrames(const std::string& folder, size_t from, size_t count);

struct StartedGame {
  PROCESS_INFORMATION process{};  // both handles to be closed; null when it did not start
  bool started = false;           // the first game command (or step READY) ran
  HWND window = nullptr;          // the game's one visible window, once started
};
// Starts the game in FOLDER (removing the trace an earlier run left) and
// waits up to three minutes until its first game command ran, or the title
// phase's step READY.
StartedGame StartGame(const std::string& folder, const char* ready = nullptr);

// Runs the game in FOLDER and hands its window to ACT once the first game
// command of this run ran (or the title phase's step READY); the run must
// then end by itself within WAITMS, which only bounds a hung run: a loaded machine can
// take a minute for the fades and the title that end a run. Answers the exit
// code.
int32_t RunActing(const std::string& folder, void (*act)(HWND window), const char* ready = nullptr,
                  DWORD waitMs = 180000);

}  // namespace testsupport
