// The scenario runtime in the real program through the test build of the
// game module, whose trace lists every pumped frame and every game command
// with chosen registers: auto advance, timed waits, register commands, the
// end of the program by WM_DESTROY with the system data it writes, a start
// without a video device, the opening movie of the demo data, the
// configuration screen whose volumes the saved system data keeps, and the
// message history over a waiting message.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "script/assembler/source_assembler.h"
#include "tests/game/system/save_chunks.h"
#include "tests/support/program_run.h"

namespace {

using namespace testsupport;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct TracedCommand {
  int32_t id;
  uint32_t frame;
  uint32_t ms;
  std::map<uint32_t, int32_t> registers;
};

// The game commands of the trace in FOLDER.
std::vector<TracedCommand> ReadTrace(const std::string& folder) {
  std::vector<TracedCommand> commands;
  std::ifstream in(folder + "trace.log");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("C ", 0) != 0) continue;
    std::istringstream fields(line.substr(2));
    TracedCommand command{};
    fields >> command.id >> command.frame >> command.ms;
    for (std::string item; fields >> item;) {
      const size_t equals = item.find('=');
      command.registers[std::stoul(item.substr(1, equals - 1))] = std::stoi(item.substr(equals + 1));
    }
    commands.push_back(command);
  }
  return commands;
}

class ScenarioProgram : public ::testing::Test {
 protected:
  void Stage(const std::string& name, const std::string& script) {
    folder_ = MakeProgramFolder("scenario_" + name);
    CopyInto(TestBinFolder() + "trace_modules\\kelvosys.dll", folder_ + "kelvosys.dll");
    CopyDistribution(folder_);
    const SourceResult assembled = AssembleSource(script);
    ASSERT_EQ(assembled.error, "");
    std::ofstream(folder_ + "SYSINIT.MES", std::ios::binary)
        .write(reinterpret_cast<const char*>(assembled.image.data()), std::streamsize(assembled.image.size()));
  }

  void SetVariables(const char* autoSpeed, const char* registers, const char* captureCommand = nullptr) {
    SetEnvironmentVariableA("KELVOSYS_AUTO", autoSpeed);
    SetEnvironmentVariableA("KELVOSYS_TRACE_REGISTERS", registers);
    SetEnvironmentVariableA("KELVOSYS_CAPTURE_COMMAND", captureCommand);
  }
  ~ScenarioProgram() override { SetVariables(nullptr, nullptr); }

  std::vector<TracedCommand> Commands() { return ReadTrace(folder_); }
  // The first command ID at or after index FROM.
  const TracedCommand* Find(const std::vector<TracedCommand>& commands, int32_t id, size_t from = 0) {
    for (size_t i = from; i < commands.size(); ++i)
      if (commands[i].id == id) return &commands[i];
    return nullptr;
  }

  bool SaveExists(const char* name) {
    return GetFileAttributesA((folder_ + "savedata\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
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
  EXPECT_GE(commands[2].ms - commands[1].ms, 850u);
  EXPECT_LE(commands[2].ms - commands[1].ms, 1200u);
  EXPECT_EQ(commands[3].id, 19);
  EXPECT_GE(commands[4].frame - commands[3].frame, 16u);
  EXPECT_GE(commands[4].ms - commands[3].ms, 240u);
  EXPECT_EQ(commands[9].id, 23);
}

// Each visible window of the game process.
BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  auto* list = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(windows);
  if (process == list->first && IsWindowVisible(window)) list->second.push_back(window);
  return TRUE;
}

int32_t Word(const std::vector<uint8_t>& body, size_t index) {
  int32_t value = 0;
  if (4 + 4 * index + 4 <= body.size()) std::memcpy(&value, body.data() + 4 + 4 * index, 4);
  return value;
}

// Flag n is bit 7 - n % 8 of byte n / 8.
int Bit(const std::vector<uint8_t>& body, size_t index) {
  return 4 + index / 8 < body.size() ? (body[4 + index / 8] >> (7 - index % 8)) & 1 : -1;
}

void Send(INPUT input) {
  SendInput(1, &input, sizeof input);
  Sleep(100);
}

void PressKey(WORD key) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  Send(input);
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(input);
}

void ClickAt(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
  Sleep(200);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  Send(input);
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  Send(input);
}

// Runs the game in FOLDER and hands its window to ACT once the first game
// command ran; the run must then end by itself. Answers the exit code.
int32_t RunActing(const std::string& folder, void (*act)(HWND window)) {
  const std::string program = folder + "marquell.exe";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + program + "\"";
  EXPECT_TRUE(CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder.c_str(), &startup, &process));
  for (int i = 0; i < 600 && ReadTrace(folder).empty(); ++i) Sleep(50);
  EXPECT_FALSE(ReadTrace(folder).empty());
  std::pair<DWORD, std::vector<HWND>> windows{process.dwProcessId, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  EXPECT_EQ(windows.second.size(), 1u);
  if (windows.second.size() == 1) act(windows.second[0]);
  const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  EXPECT_TRUE(ended);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return int32_t(code);
}

// The system data of a first start, and the history, as an ended run left them.
void ExpectFirstStartSaves(const std::string& folder) {
  const auto system = SaveChunks(ReadBytes(folder + "savedata\\save00.sav"));
  std::vector<std::string> tags;
  for (const auto& [tag, body] : system) tags.push_back(tag);
  ASSERT_EQ(tags, (std::vector<std::string>{".flg", ".nrg", ".reg"}));
  const std::vector<uint8_t>& registers = system.at(".reg");
  const std::pair<size_t, int32_t> firstStart[] = {{4, 18}, {5, 48}, {6, 27}, {7, 37}, {9, 2}, {14, 0}};
  for (const auto& [index, value] : firstStart) EXPECT_EQ(Word(registers, index), value) << index;
  const std::vector<uint8_t>& flags = system.at(".flg");
  for (size_t flag = 15; flag <= 36; ++flag) EXPECT_EQ(Bit(flags, flag), 1) << flag;
  EXPECT_EQ(Bit(flags, 40), 1);
  const auto history = SaveChunks(ReadBytes(folder + "savedata\\history.dat"));
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history.begin()->first, ".his");
}

// WM_DESTROY while the loop waits for a message or a timed wait ends the
// program normally: the first start's system data and the history are saved.
// The colour (0xRRGGBB) at (x, y) of the 24-bit bottom-up BMP file BYTES.
uint32_t BmpPixel(const std::vector<uint8_t>& bytes, int32_t x, int32_t y) {
  if (bytes.size() < 54) return 0xFFFFFFFF;
  int32_t width = 0, height = 0;
  uint32_t offset = 0;
  std::memcpy(&offset, &bytes[10], 4);
  std::memcpy(&width, &bytes[18], 4);
  std::memcpy(&height, &bytes[22], 4);
  const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
  const size_t at = offset + size_t(height - 1 - y) * row + size_t(x) * 3;
  if (at + 3 > bytes.size()) return 0xFFFFFFFF;
  return uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at];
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
                                     PressKey(VK_F12);
                                     Sleep(1500);  // the box zooms open
                                     ClickAt(window, 190 + 63 + 69, 206 + 75 + 12);
                                   }),
            0);
  ExpectFirstStartSaves(folder_);
}

std::vector<COLORREF> ScreenColours(HWND window, const std::vector<POINT>& points);

// The frames the game has pumped so far, from the trace in FOLDER.
size_t TracedFrames(const std::string& folder) {
  std::ifstream in(folder + "trace.log");
  size_t frames = 0;
  for (std::string line; std::getline(in, line);) frames += line.rfind("F ", 0) == 0;
  return frames;
}

// Waits until the game has pumped COUNT frames more than FROM: a screen's
// opening or closing has ended and its own loop runs, however slowly Wine
// draws them.
void WaitForFrames(const std::string& folder, size_t from, size_t count) {
  for (int reads = 0; reads < 600 && TracedFrames(folder) < from + count; ++reads) Sleep(100);
}

void MouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  Send(input);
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
    EXPECT_EQ(Word(system.at(".reg"), 4), c.music);
    EXPECT_EQ(Word(system.at(".reg"), 5), c.effects);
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
  struct Case {
    const char* name;
    bool present;
    uint32_t fromMs, toMs;  // from command 29 to the next
  } cases[] = {{"opening", true, 5900, 25000}, {"opening_missing", false, 0, 6000}};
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
    EXPECT_GE(next->ms - movie->ms, c.fromMs);
    EXPECT_LE(next->ms - movie->ms, c.toMs);
    EXPECT_TRUE(Find(commands, 23));
  }
}

// The colours of the screen in the window's client area at POINTS, read
// from the display while the game runs.
std::vector<COLORREF> ScreenColours(HWND window, const std::vector<POINT>& points) {
  std::vector<COLORREF> colours;
  HDC screen = GetDC(nullptr);
  for (POINT at : points) {
    ClientToScreen(window, &at);
    colours.push_back(GetPixel(screen, at.x, at.y));
  }
  ReleaseDC(nullptr, screen);
  return colours;
}

// The key once the white-out (about two seconds) has given way to the movie:
// the screen is read every 100 ms until its middle shows the green bar.
void FocusAndPress(HWND window, WORD key) {
  SetForegroundWindow(window);
  for (int reads = 0; reads < 100; ++reads) {
    const COLORREF middle = ScreenColours(window, {{350, 300}}).front();
    if (GetGValue(middle) > 150 && GetRValue(middle) < 60 && GetBValue(middle) < 60) break;
    Sleep(100);
  }
  Sleep(300);
  PressKey(key);
}

// Esc skips the opening. F12 pauses it and asks whether to quit: the Esc that
// refuses also skips the movie, and the script goes on; Yes ends the game
// before the script's next command.
TEST_F(ScenarioProgram, EscSkipsTheOpeningAndF12AsksWhetherToQuit) {
  struct Case {
    const char* name;
    void (*act)(HWND window);
    bool goesOn;
    uint32_t beforeMs;  // from command 29 to the next, at most
  } cases[] = {
      {"opening_esc", [](HWND window) { FocusAndPress(window, VK_ESCAPE); }, true, 5800},
      {"opening_refused",
       [](HWND window) {
         FocusAndPress(window, VK_F12);
         Sleep(1500);  // the box zooms open
         PressKey(VK_ESCAPE);
       },
       true, 7800},
      {"opening_quit",
       [](HWND window) {
         FocusAndPress(window, VK_F12);
         Sleep(1500);
         ClickAt(window, 190 + 63 + 69, 206 + 75 + 12);
       },
       false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.name, "command 29\ncommand 26\ncommand 23\nstop\n");
    SetVariables(nullptr, "");
    EXPECT_EQ(RunActing(folder_, c.act), 0);
    const std::vector<TracedCommand> commands = Commands();
    const TracedCommand* movie = Find(commands, 29);
    const TracedCommand* next = Find(commands, 26);
    ASSERT_TRUE(movie);
    ASSERT_EQ(next != nullptr, c.goesOn);
    // Well before the movie could have reached its end: the white-out, the
    // 4-s stream and, while the box is open, the paused time, then the fade.
    if (next) {
      EXPECT_LT(next->ms - movie->ms, c.beforeMs);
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
// (the white-out before the movie takes about two seconds) until it shows
// them or the movie has had time to end.
TEST_F(ScenarioProgram, TheOpeningIsScaledToTheScreensWidth) {
  Stage("opening_scaled", "command 29\ncommand 26\ncommand 23\nstop\n");
  SetVariables(nullptr, "");
  static std::vector<COLORREF> seen;
  seen.clear();
  EXPECT_EQ(RunActing(folder_,
                      [](HWND window) {
                        for (int reads = 0; reads < 120; ++reads) {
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

}  // namespace
