// The scenario runtime in the real program through the test build of the
// game module, whose trace lists every pumped frame and every game command
// with chosen registers: auto advance, timed waits, register commands, a
// chip pick, the end of the program by WM_DESTROY with the system data it
// writes, a start without a video device, the opening movie of the demo
// data, the logos and the title screen, whose steps the trace lists too, the
// save and load list, the configuration screen whose volumes the saved
// system data keeps, the message history over a waiting message and an
// ending.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/system/save_chunks.h"
#include "tests/support/program_run.h"
#include "tests/support/trace_run.h"
#include "tests/support/window_input.h"

namespace {

using namespace testsupport;

class ScenarioProgram : public ::testing::Test {
 protected:
  void Stage(const std::string& name, const std::string& script) {
    folder_ = StageTraceProgram("scenario_" + name, script);
  }

  void SetVariables(const char* autoSpeed, const char* registers, const char* captureCommand = nullptr) {
    SetEnvironmentVariableA("KELVOSYS_AUTO", autoSpeed);
    SetEnvironmentVariableA("KELVOSYS_TRACE_REGISTERS", registers);
    SetEnvironmentVariableA("KELVOSYS_CAPTURE_COMMAND", captureCommand);
  }
  // The logos run (else they are passed over); the title presses BUTTONS
  // (one a visit, 0 the player's) and waits IDLE ms for the attract movie.
  void SetTitleVariables(const char* logos, const char* buttons, const char* idle = nullptr,
                         const char* captureStep = nullptr) {
    SetEnvironmentVariableA("KELVOSYS_LOGOS", logos);
    SetEnvironmentVariableA("KELVOSYS_TITLE", buttons);
    SetEnvironmentVariableA("KELVOSYS_IDLE_MS", idle);
    SetEnvironmentVariableA("KELVOSYS_CAPTURE_STEP", captureStep);
  }
  ~ScenarioProgram() override {
    SetVariables(nullptr, nullptr);
    SetTitleVariables(nullptr, nullptr);
  }

  std::vector<TracedCommand> Commands() { return ReadTrace(folder_); }
  const TracedCommand* Find(const std::vector<TracedCommand>& commands, int32_t id, size_t from = 0) {
    return FindCommand(commands, id, from);
  }

  bool SaveExists(const char* name) {
    return FileExists(folder_ + "savedata\\" + name);
  }

  std::string folder_;
};

struct AutoCase {
  const char* speed;
  const char* voice;
  uint32_t frames;
};

TEST_F(ScenarioProgram, AutoModeAdvancesAfterTheSpeedsFrames) {
  const AutoCase cases[] = {{"3", "", 60}, {"2", "", 120}, {"0", "SY99999A", 120}};
  for (const AutoCase& c : cases) {
    SCOPED_TRACE(c.speed);
    Stage(std::string("auto") + c.speed, std::string("expr s15 \"") + c.voice +
                                             "\" =\ncommand 0\ncommand 26\ncommand 23\nstop\n");
    SetVariables(c.speed, "");
    const ProgramResult result = RunProgram(folder_ + "marquell.exe");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    const std::vector<TracedCommand> commands = Commands();
    const TracedCommand* message = Find(commands, 0);
    const TracedCommand* next = Find(commands, 26);
    ASSERT_TRUE(message && next);
    EXPECT_EQ(next->frame - message->frame, c.frames);
    ASSERT_TRUE(Find(commands, 23));
  }
}

TEST_F(ScenarioProgram, WaitAndRegisterCommands) {
  Stage("wait", R"(
command 26
command 22 500 0
command 26
expr r20 7 =
command 2 20 1 5
expr r21 6 =
command 2 21 3 7
expr r22 7 =
command 2 22 4 0
expr r161 90 =
command 2 161 2 20
command 2 162 9 3
command 26
command 23
stop
)");
  SetVariables(nullptr, "20,21,22,161");
  const ProgramResult result = RunProgram(folder_ + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<TracedCommand> commands = Commands();
  ASSERT_EQ(commands.size(), 10u);
  // Half a second of the game clock: at most 30 frames at 60 a second, the
  // one shown first and the loop's own (fewer when frames come late).
  const TracedCommand& wait = commands[1];
  const TracedCommand& after = commands[2];
  EXPECT_EQ(wait.id, 22);
  EXPECT_GE(after.ms - wait.ms, 500u);
  EXPECT_LE(after.frame - wait.frame, 33u);
  // Register commands cost no frame.
  for (size_t i = 3; i <= 8; ++i) EXPECT_EQ(commands[i].frame, after.frame) << i;
  const TracedCommand& last = commands[8];
  EXPECT_EQ(last.id, 26);
  EXPECT_EQ(last.registers.at(20), 2);
  EXPECT_EQ(last.registers.at(21), 42);
  EXPECT_EQ(last.registers.at(22), 0);
  EXPECT_EQ(last.registers.at(161), 100);
}

// The screen effects and the sound channels in the real program: a slow
// flash of three lasts about a second of the game clock, a window quake
// walks its sixteen places a frame or more each, and the first music plays
// and fades out; the return to the title fades and the program ends.
TEST_F(ScenarioProgram, EffectAndSoundCommandsRunOnTheGameClock) {
  Stage("effects", R"(
command 26
command 20 16777215 3 1
command 26
command 19 3 2
command 26
expr s12 "BGM_01.mp2" =
command 27 1
command 28 3 1 1
command 22 3500 1
command 26
command 23
stop
)");
  SetVariables(nullptr, "");
  const ProgramResult result = RunProgram(folder_ + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<TracedCommand> commands = Commands();
  ASSERT_EQ(commands.size(), 10u);
  EXPECT_EQ(commands[1].id, 20);
  // Three slow flashes go dark at 832 ms; each period starts again at the
  // frame that passes it and the last flash is seen a frame late, so late
  // frames stretch the flashes by a few frame gaps. A fourth would need 1165.
  const uint32_t flashMs = commands[2].ms - commands[1].ms;
  const uint32_t gap = LongestFrameGap(ReadFrameClocks(folder_), commands[1].frame, commands[2].frame);
  EXPECT_GE(flashMs, 832u);
  EXPECT_LE(flashMs, 832 + 5 * gap + 20) << "longest frame gap " << gap;
  EXPECT_EQ(commands[3].id, 19);
  EXPECT_GE(commands[4].frame - commands[3].frame, 16u);
  EXPECT_GE(commands[4].ms - commands[3].ms, 240u);
  EXPECT_EQ(commands[9].id, 23);
}

// The folder of the run that ClickChipUntilTheScriptGoesOn acts on.
std::string chipRunFolder;

// Clicks the second of two chips, at (410, 184) of the chip-select panel,
// until the script reaches its next command (clicks during the flip-in are
// not picks).
void ClickChipUntilTheScriptGoesOn(HWND window) {
  SetForegroundWindow(window);
  for (int clicks = 0; clicks < 60; ++clicks) {
    ClickAt(window, 410 + 48, 184 + 48);
    Sleep(300);
    for (const TracedCommand& command : ReadTrace(chipRunFolder))
      if (command.id == 26) return;
  }
}

// The system data of a first start, and the history, as an ended run left them.
void ExpectFirstStartSaves(const std::string& folder) {
  const auto system = SaveChunks(ReadBytes(folder + "savedata\\save00.sav"));
  std::vector<std::string> tags;
  for (const auto& [tag, body] : system) tags.push_back(tag);
  ASSERT_EQ(tags, (std::vector<std::string>{".flg", ".nrg", ".reg"}));
  const std::vector<uint8_t>& registers = system.at(".reg");
  const std::pair<size_t, int32_t> firstStart[] = {{4, 18}, {5, 48}, {6, 27}, {7, 37}, {9, 2}, {14, 0}};
  for (const auto& [index, value] : firstStart) EXPECT_EQ(ChunkWord(registers, index), value) << index;
  const std::vector<uint8_t>& flags = system.at(".flg");
  for (size_t flag = 15; flag <= 36; ++flag) EXPECT_EQ(ChunkFlag(flags, flag), 1) << flag;
  EXPECT_EQ(ChunkFlag(flags, 40), 1);
  const auto history = SaveChunks(ReadBytes(folder + "savedata\\history.dat"));
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history.begin()->first, ".his");
}

// Command 10 shows the background picture full screen (its flat colour away
// from the drawn name); without an argument it hides it again.
TEST_F(ScenarioProgram, BackgroundCommandShowsAndHidesThePicture) {
  Stage("background", R"(
command 10 "BG_05D0"
command 22 300 1
command 26
command 10
command 22 300 1
command 26
command 23
stop
)");
  SetVariables(nullptr, "", "26");
  const ProgramResult result = RunProgram(folder_ + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<uint8_t> shown = ReadBytes(folder_ + "capture00.bmp");
  const std::vector<uint8_t> hidden = ReadBytes(folder_ + "capture01.bmp");
  ASSERT_FALSE(shown.empty());
  ASSERT_FALSE(hidden.empty());
  // The demo backgrounds' flat colour has every channel from 80 to 229.
  const uint32_t colour = BmpPixel(shown, 400, 300);
  for (int shift = 0; shift < 24; shift += 8) {
    EXPECT_GE(colour >> shift & 0xFF, 80u) << std::hex << colour;
    EXPECT_LE(colour >> shift & 0xFF, 229u) << std::hex << colour;
  }
  EXPECT_EQ(BmpPixel(shown, 700, 100), colour);
  EXPECT_EQ(BmpPixel(hidden, 400, 300), 0u);
}

// WM_DESTROY while the loop waits for a message or a timed wait ends the
// program normally: the first start's system data and the history are saved.
TEST_F(ScenarioProgram, DestroyedWindowEndsTheGameAndSavesTheSystemData) {
  const char* const scripts[] = {"command 0\nstop\n", "command 22 60000 1\nstop\n"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    Stage(script[8] == '0' ? "destroy_message" : "destroy_wait", script);
    SetVariables(nullptr, "");
    MessageBoxWatcher boxes;
    EXPECT_EQ(RunActing(folder_, [](HWND window) { PostMessageA(window, WM_DESTROY, 0, 0); }), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    ExpectFirstStartSaves(folder_);
  }
}

// F12 opens the quit confirmation over the waiting message; Yes ends the game.
TEST_F(ScenarioProgram, F12AndYesEndTheGame) {
  Stage("quit", "command 0\nstop\n");
  SetVariables(nullptr, "");
  EXPECT_EQ(RunActing(folder_,
                                   [](HWND window) {
                                     SetForegroundWindow(window);
                                     Sleep(300);
                                     PressAndWaitForDialog(window, VK_F12, kQuitYes);
                                     ClickAt(window, kQuitYes.x, kQuitYes.y);
                                   }),
            0);
  ExpectFirstStartSaves(folder_);
}

// Command 6 with staff row 3 at work offers chips 4 and 18; a click on the
// second stores 17 in register 169 and the script goes on.
TEST_F(ScenarioProgram, ChipSelectPickIsStoredAndTheScriptGoesOn) {
  Stage("chip_select", "expr r253 807 =\nexpr f104 1 =\ncommand 6\ncommand 26\ncommand 23\nstop\n");
  SetVariables(nullptr, "169");
  chipRunFolder = folder_;
  EXPECT_EQ(RunActing(folder_, ClickChipUntilTheScriptGoesOn), 0);
  const std::vector<TracedCommand> commands = Commands();
  const TracedCommand* chips = Find(commands, 6);
  const TracedCommand* next = Find(commands, 26);
  ASSERT_TRUE(chips && next);
  EXPECT_EQ(chips->registers.at(169), 0);
  EXPECT_EQ(next->registers.at(169), 17);
  EXPECT_TRUE(Find(commands, 23));
}

// The message window's save button opens the save and load list, which
// finds no slot file and records that in the system data; a right click
// leaves it and the game goes on to its end.
TEST_F(ScenarioProgram, TheSaveButtonOpensTheListThatRecordsThatNoSaveExists) {
  Stage("savelist", "command 0\nstop\n");
  SetVariables(nullptr, "");
  EXPECT_EQ(RunActing(folder_,
                      [](HWND window) {
                        SetForegroundWindow(window);
                        // The button takes clicks once the window is up: click
                        // until the list covers the screen's middle.
                        const POINT middle{400, 300};
                        const COLORREF before = ScreenColours(window, {middle}).front();
                        for (int tries = 0; tries < 20; ++tries) {
                          ClickAt(window, 677 + 40, 468 + 99 + 12);
                          if (WaitForChangeToRest(window, middle, before, 30)) break;
                        }
                        RightClickAt(window, 400, 300);
                        Sleep(2000);  // and closes
                        PostMessageA(window, WM_DESTROY, 0, 0);
                      }),
            0);
  const auto system = SaveChunks(ReadBytes(folder_ + "savedata\\save00.sav"));
  ASSERT_EQ(system.count(".reg"), 1u);
  EXPECT_EQ(ChunkWord(system.at(".reg"), 12), 0xFFFF);
}

void MouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendAndWait(input);
}

void MoveTo(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
  Sleep(200);
}

// A knob pressed at (x, y), dragged in steps to toX and released there. The
// mouse rests on the knob first: its sample starts playing, which may hold
// the game thread up for a while under Wine.
void DragKnob(HWND window, int x, int y, int toX) {
  MoveTo(window, x, y);
  Sleep(1000);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  Sleep(500);
  for (int step = 1; step <= 4; ++step) MoveTo(window, x + (toX - x) * step / 4, y);
  Sleep(300);
  MouseButton(MOUSEEVENTF_LEFTUP);
  Sleep(300);
}

// The message window's configuration button opens the screen over the
// waiting message; the music and effects knobs dragged to their ends, a right
// click closes it, and the ended program saves the volumes with the system
// data (registers 4 and 5).
TEST_F(ScenarioProgram, ConfigurationKnobsReachTheirEndsInTheSystemData) {
  struct Case {
    const char* name;
    void (*act)(HWND window);
    int32_t music, effects;
  } cases[] = {
      {"config_music_left", [](HWND window) {
         // Music 18 (knob x 265), effects 48 (knob x 297).
         DragKnob(window, 269, 140, 0);
         DragKnob(window, 301, 212, 799);
       }, 1, 61},
      {"config_music_right", [](HWND window) {
         DragKnob(window, 269, 140, 799);
         DragKnob(window, 301, 212, 0);
       }, 31, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.name, "command 0\nstop\n");
    SetVariables(nullptr, "");
    static void (*drag)(HWND) = nullptr;
    static std::string folder;
    drag = c.act;
    folder = folder_;
    EXPECT_EQ(RunActing(folder_,
                        [](HWND window) {
                          SetForegroundWindow(window);
                          Sleep(300);
                          // The press, the screen's 20 opening frames and 30 of its own.
                          size_t frames = TracedFrames(folder);
                          ClickAt(window, 741, 549);  // the configuration button
                          WaitForFrames(folder, frames, 51);
                          drag(window);
                          MoveTo(window, 100, 560);
                          frames = TracedFrames(folder);
                          MouseButton(MOUSEEVENTF_RIGHTDOWN);
                          MouseButton(MOUSEEVENTF_RIGHTUP);
                          WaitForFrames(folder, frames, 1 + 10 + 30);  // pressed, closed, the loop's
                          PostMessageA(window, WM_DESTROY, 0, 0);
                        }),
              0);
    const auto system = SaveChunks(ReadBytes(folder_ + "savedata\\save00.sav"));
    ASSERT_TRUE(system.count(".reg"));
    EXPECT_EQ(ChunkWord(system.at(".reg"), 4), c.music);
    EXPECT_EQ(ChunkWord(system.at(".reg"), 5), c.effects);
  }
}

size_t TracedCommands(const std::string& folder, int32_t id) {
  size_t count = 0;
  for (const TracedCommand& command : ReadTrace(folder)) count += command.id == id;
  return count;
}

// Nine messages, each advanced by Enter once shown; at the ninth, PgUp opens
// the history (20 frames), PgUp pages it, Esc closes it (20 frames), and the
// waiting message then takes Enter again and the script goes on.
TEST_F(ScenarioProgram, HistoryOpensOverTheWaitingMessageAndGivesItBack) {
  std::string script;
  for (int i = 0; i < 9; ++i) script += "expr s1 \"message " + std::to_string(i) + "\" =\ncommand 0\n";
  Stage("history", script + "command 26\ncommand 23\nstop\n");
  SetVariables(nullptr, "");
  static std::string folder;
  static COLORREF panel[2];  // the screen's middle with the history open, then closed
  folder = folder_;
  panel[0] = panel[1] = 0xFFFFFFFF;
  EXPECT_EQ(RunActing(folder_,
                      [](HWND window) {
                        SetForegroundWindow(window);
                        Sleep(300);
                        // Enter completes the text, the next one advances.
                        for (size_t shown = 1; shown < 9; ++shown) {
                          for (int reads = 0; reads < 200 && TracedCommands(folder, 0) <= shown; ++reads) {
                            PressKey(VK_RETURN);
                          }
                        }
                        size_t frames = TracedFrames(folder);
                        PressKey(VK_PRIOR);
                        WaitForFrames(folder, frames, 20 + 10);
                        panel[0] = ScreenColours(window, {{400, 300}}).front();
                        PressKey(VK_PRIOR);
                        frames = TracedFrames(folder);
                        PressKey(VK_ESCAPE);
                        WaitForFrames(folder, frames, 20 + 10);
                        panel[1] = ScreenColours(window, {{400, 300}}).front();
                        for (int reads = 0; reads < 200 && TracedCommands(folder, 26) == 0; ++reads) {
                          PressKey(VK_RETURN);
                        }
                      }),
            0);
  const std::vector<TracedCommand> commands = Commands();
  ASSERT_EQ(TracedCommands(folder_, 0), 9u);
  const TracedCommand* ninth = nullptr;
  for (const TracedCommand& command : commands)
    if (command.id == 0) ninth = &command;
  const TracedCommand* next = Find(commands, 26);
  ASSERT_TRUE(ninth && next);
  // The panel over the black scene, gone again after the closing.
  EXPECT_NE(panel[0], 0u);
  EXPECT_NE(panel[0], 0xFFFFFFFFu);
  EXPECT_EQ(panel[1], 0u);
  // The history's opening and closing, and the frames it ran between them.
  EXPECT_GE(next->frame - ninth->frame, 40u);
  EXPECT_TRUE(Find(commands, 23));
}

TEST_F(ScenarioProgram, NoVideoDeviceEndsWithMinusOneAndWritesNothing) {
  Stage("novideo", "command 23\nstop\n");
  ASSERT_TRUE(DeleteFileA((folder_ + "device\\video.dll").c_str()));
  const ProgramResult result = RunProgram(folder_ + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_FALSE(SaveExists("save00.sav"));
  EXPECT_FALSE(SaveExists("history.dat"));
}

// Command 29 plays the demo data's "OPENING.mpg" (4 s) through the movie
// device between the white-out (128 frames) and the black layer's fade (51
// frames); the script goes on at the stream's end, or after the fades alone
// without the file.
TEST_F(ScenarioProgram, TheOpeningPlaysToTheStreamsEndOrEndsAtOnceWithoutIt) {
  constexpr uint32_t kFadeFrames = 128 + 51;
  struct Case {
    const char* name;
    bool present;
  } cases[] = {{"opening", true}, {"opening_missing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.name, "command 29\ncommand 26\ncommand 23\nstop\n");
    if (!c.present) {
      ASSERT_TRUE(DeleteFileA((folder_ + "OPENING.mpg").c_str()));
    }
    SetVariables(nullptr, "");
    const ProgramResult result = RunProgram(folder_ + "marquell.exe");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.empty());
    const std::vector<TracedCommand> commands = Commands();
    const TracedCommand* movie = Find(commands, 29);
    const TracedCommand* next = Find(commands, 26);
    ASSERT_TRUE(movie && next);
    if (c.present) {
      // The white-out's two seconds and the stream's four at the least.
      EXPECT_GE(next->ms - movie->ms, 5900u);
      EXPECT_GT(next->frame - movie->frame, kFadeFrames);
    } else {
      // The fades' frames and the loop's own few, however slow they come.
      EXPECT_GE(next->frame - movie->frame, kFadeFrames);
      EXPECT_LE(next->frame - movie->frame, kFadeFrames + 6);
    }
    EXPECT_TRUE(Find(commands, 23));
  }
}

// Esc skips the opening. F12 pauses it and asks whether to quit: the Esc that
// refuses also skips the movie, and the script goes on; Yes ends the game
// before the script's next command. The opening here lasts 30 s: a script
// that goes on well before that had its movie skipped.
TEST_F(ScenarioProgram, EscSkipsTheOpeningAndF12AsksWhetherToQuit) {
  constexpr uint32_t kLongMovieMs = 30000;
  struct Case {
    const char* name;
    void (*act)(HWND window);
    bool goesOn;
  } cases[] = {
      {"opening_esc",
       [](HWND window) {
         FocusOnMovie(window);
         PressKey(VK_ESCAPE);
       },
       true},
      {"opening_refused",
       [](HWND window) {
         FocusOnMovie(window);
         PressAndWaitForDialog(window, VK_F12, kQuitYes);
         PressKey(VK_ESCAPE);
       },
       true},
      {"opening_quit",
       [](HWND window) {
         FocusOnMovie(window);
         PressAndWaitForDialog(window, VK_F12, kQuitYes);
         ClickAt(window, kQuitYes.x, kQuitYes.y);
       },
       false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.name, "command 29\ncommand 26\ncommand 23\nstop\n");
    CopyInto(TestBinFolder() + "movies\\long_opening.mpg", folder_ + "OPENING.mpg");
    SetVariables(nullptr, "");
    EXPECT_EQ(RunActing(folder_, c.act), 0);
    const std::vector<TracedCommand> commands = Commands();
    const TracedCommand* movie = Find(commands, 29);
    const TracedCommand* next = Find(commands, 26);
    ASSERT_TRUE(movie);
    ASSERT_EQ(next != nullptr, c.goesOn);
    if (next) {
      EXPECT_LT(next->ms - movie->ms, kLongMovieMs);
    }
  }
}

// Grey, yellow, green, blue, black at 75 %, as the opening's bars stand at
// x = 50, 150, 350, 650, 750 when the movie fills the screen's width.
const COLORREF kScaledBars[] = {RGB(191, 191, 191), RGB(191, 191, 0), RGB(0, 191, 0), RGB(0, 0, 191),
                                RGB(0, 0, 0)};

// Each colour within the coding's error of its bar.
bool ShowsScaledBars(const std::vector<COLORREF>& seen) {
  if (seen.size() != std::size(kScaledBars)) return false;
  for (size_t i = 0; i < seen.size(); ++i) {
    const COLORREF bar = kScaledBars[i];
    if (std::abs(GetRValue(seen[i]) - GetRValue(bar)) > 24 || std::abs(GetGValue(seen[i]) - GetGValue(bar)) > 24 ||
        std::abs(GetBValue(seen[i]) - GetBValue(bar)) > 24) {
      return false;
    }
  }
  return true;
}

// Mid-movie, the 400-pixel movie covers the 800-pixel screen: its eight
// colour bars stand 100 pixels wide each. The screen is read every 100 ms
// (the white-out before the movie takes about two seconds, longer on a
// loaded machine) until it shows them or the game has ended.
TEST_F(ScenarioProgram, TheOpeningIsScaledToTheScreensWidth) {
  Stage("opening_scaled", "command 29\ncommand 26\ncommand 23\nstop\n");
  SetVariables(nullptr, "");
  static std::vector<COLORREF> seen;
  seen.clear();
  EXPECT_EQ(RunActing(folder_,
                      [](HWND window) {
                        for (int reads = 0; reads < 600 && IsWindow(window); ++reads) {
                          seen = ScreenColours(window, {{50, 300}, {150, 300}, {350, 300}, {650, 300}, {750, 300}});
                          if (ShowsScaledBars(seen)) return;
                          Sleep(100);
                        }
                      }),
            0);
  ASSERT_EQ(seen.size(), std::size(kScaledBars));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(GetRValue(seen[i]), GetRValue(kScaledBars[i]), 24);
    EXPECT_NEAR(GetGValue(seen[i]), GetGValue(kScaledBars[i]), 24);
    EXPECT_NEAR(GetBValue(seen[i]), GetBValue(kScaledBars[i]), 24);
  }
}

// A 16-bit mono PCM wave of a quiet 440 Hz tone, MS long.
void WriteTone(const std::string& path, uint32_t ms) {
  const uint32_t rate = 8000, samples = rate * ms / 1000, data = samples * 2;
  std::vector<uint8_t> bytes;
  auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
  };
  auto tag = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
  tag("RIFF");
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(data, 4);
  for (uint32_t i = 0; i < samples; ++i) put(uint16_t(int16_t(2000 * std::sin(i * 2 * 3.14159265 * 440 / rate))), 2);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The first logo's voices of the fifteen heroines; whichever the run draws,
// a loose copy in the program folder is played before the archive's.
const char* const kFirstLogoVoices[] = {"SY03846A", "SY03500B", "SY02146C", "SY03847D", "SY03626E",
                                        "SY00673F", "SY02326G", "SY01818H", "SY01268I", "SY01639J",
                                        "SY01900K", "SY01337L", "SY01265M", "SY01820N", "SY01523O"};
constexpr uint32_t kLongVoiceMs = 6000;

// The logos before the title: a right click or Esc while the first logo's
// 6-s voice plays cuts it short (well under the 360 frames the voice lasts),
// a left click or Enter does not (the wait lasts the voice); an uncut first
// logo pauses 500 ms before the second one fades in. The title then starts a
// game, whose return to the title leaves the program.
TEST_F(ScenarioProgram, RightClickOrEscCutsTheFirstLogoLeftClickOrEnterDoesNot) {
  struct Case {
    const char* name;
    void (*act)(HWND window);
    bool cut;
  } cases[] = {
      {"logo_right", [](HWND window) { RightClickAt(window, 400, 300); }, true},
      {"logo_esc", [](HWND) { PressKey(VK_ESCAPE); }, true},
      {"logo_left", [](HWND window) { ClickAt(window, 400, 300); }, false},
      {"logo_enter", [](HWND) { PressKey(VK_RETURN); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.name, "command 26\ncommand 23\nstop\n");
    for (const char* voice : kFirstLogoVoices) WriteTone(folder_ + voice + ".wav", kLongVoiceMs);
    SetVariables(nullptr, "");
    SetTitleVariables("1", nullptr);
    static void (*act)(HWND);
    act = c.act;
    EXPECT_EQ(RunActing(
                  folder_,
                  [](HWND window) {
                    SetForegroundWindow(window);
                    Sleep(300);
                    act(window);
                  },
                  "logo1"),
              0);
    const std::vector<TracedStep> steps = ReadSteps(folder_);
    const TracedStep* wait = FindStep(steps, "logo1");
    const TracedStep* end = FindStep(steps, "logo1 end");
    const TracedStep* second = FindStep(steps, "logo2");
    ASSERT_TRUE(wait && end && second);
    if (c.cut) {
      EXPECT_LT(end->frame - wait->frame, 240u);
    } else {
      EXPECT_GE(end->ms - wait->ms, kLongVoiceMs);
      // The white fade (27 frames), then the pause.
      EXPECT_GE(second->ms - end->ms, 500u);
      EXPECT_GE(second->frame - end->frame, 27u);
    }
    // The title that follows started a game.
    EXPECT_TRUE(Find(Commands(), 23));
  }
}

// The title left to the player: after more than the idle time (2 s in this
// run, a minute in the game) the screen turns white and the 4-s opening
// plays; the exit button then ends the program with its system data saved.
TEST_F(ScenarioProgram, IdleTitleTurnsWhiteForTheMovieAndItsExitButtonEndsTheGame) {
  Stage("title_idle", "command 26\nstop\n");
  SetVariables(nullptr, "");
  SetTitleVariables(nullptr, "0", "2000", "attract");
  static std::string folder;
  folder = folder_;
  EXPECT_EQ(RunActing(
                folder_,
                [](HWND window) {
                  SetForegroundWindow(window);
                  for (int reads = 0; reads < 1200 && !FindStep(ReadSteps(folder), "attract end"); ++reads) Sleep(50);
                  // Pressed again until the game ends: a press that falls
                  // into the next attract movie does nothing.
                  for (int presses = 0; presses < 60 && IsWindow(window); ++presses) {
                    ClickAt(window, 416 + 106, 468 + 22);
                    Sleep(300);
                  }
                },
                "title"),
            0);
  const std::vector<TracedStep> steps = ReadSteps(folder_);
  const TracedStep* title = FindStep(steps, "title");
  const TracedStep* attract = FindStep(steps, "attract");
  const TracedStep* back = FindStep(steps, "attract end");
  ASSERT_TRUE(title && attract && back);
  EXPECT_GT(attract->ms - title->ms, 2000u);
  EXPECT_GE(attract->frame - title->frame, 27u);  // at least the white fade's frames
  EXPECT_GE(back->ms - attract->ms, 4000u);       // the movie
  const std::vector<uint8_t> white = ReadBytes(folder_ + "capture00.bmp");
  for (const POINT at : {POINT{10, 10}, POINT{400, 300}, POINT{790, 590}}) {
    EXPECT_EQ(BmpPixel(white, at.x, at.y), 0xFFFFFFu) << at.x << "," << at.y;
  }
  // No game was started.
  EXPECT_FALSE(Find(Commands(), 26));
  ExpectFirstStartSaves(folder_);
}

// An ending with heroine 6's flag last: the credits run for at least the
// six seconds of their song (a click before it ends does not leave them),
// clicks take the grade screen to its end, the title phase follows and the
// game ends with the heroine kept in the system data.
TEST_F(ScenarioProgram, AnEndingRunsTheCreditsAndTheGradeAndKeepsTheHeroine) {
  Stage("ending", R"(
expr r508 1 =
expr f118 1 =
expr f121 1 =
expr r163 400 =
command 15
stop
)");
  SetVariables(nullptr, "");
  const DWORD started = GetTickCount();
  EXPECT_EQ(RunActing(folder_,
                      [](HWND window) {
                        SetForegroundWindow(window);
                        // Clicks until the program has ended (RunActing then checks it did).
                        for (int i = 0; i < 300 && IsWindow(window); ++i) {
                          ClickAt(window, 400, 300);
                          Sleep(300);
                        }
                      }),
            0);
  EXPECT_GE(GetTickCount() - started, 6000u);
  const auto system = SaveChunks(ReadBytes(folder_ + "savedata\\save00.sav"));
  ASSERT_TRUE(system.count(".reg"));
  EXPECT_EQ(ChunkWord(system.at(".reg"), 11), 6);
}

}  // namespace
