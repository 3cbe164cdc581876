// The demo as it ships, in the real program through the test build of the
// game module: a new game from the title plays the whole story (skipping
// every message, taking the first choice and chip, the work screens clicked
// through) to the credits and back to the title; the scenes are found in
// the captured frames by the demo pictures' flat colours and the message
// text; and a setting changed on the configuration screen is kept in
// "save00.sav" across a restart, the window's place in the registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/game/demo/work_screen_clicks.h"
#include "tests/game/system/save_chunks.h"
#include "tests/support/program_run.h"
#include "tests/support/save_list_actions.h"
#include "tests/support/trace_run.h"
#include "tests/support/window_input.h"

namespace {

using namespace testsupport;

constexpr int32_t kGameCommands = 31;
constexpr int32_t kReturnToTitle = 23;  // only on the choice the first pick passes over
// Bounds only a hung run: the story takes minutes on a loaded machine.
constexpr DWORD kStoryBoundMs = 900000;

// The folder of the run that the acting functions below act on.
std::string actingFolder;

// The flat colour (0xRRGGBB) the demo data gives a family of names (the
// letters before the number): channels 80 + the bytes of the CRC-32 of the
// lower-case family, each taken modulo 150.
uint32_t FamilyColour(const std::string& family) {
  uint32_t crc = 0xFFFFFFFF;
  for (char c : family) {
    crc ^= uint8_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  crc = ~crc;
  const uint32_t r = 80 + crc % 150, g = 80 + (crc >> 8) % 150, b = 80 + (crc >> 16) % 150;
  return r << 16 | g << 8 | b;
}

// Every channel within a few steps (the display may round).
bool NearColour(uint32_t shown, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = int(shown >> shift & 0xFF), b = int(expected >> shift & 0xFF);
    if (a - b > 4 || b - a > 4) return false;
  }
  return true;
}

// White text pixels in the message window's text area.
int MessageTextPixels(const std::vector<uint8_t>& bmp) {
  int white = 0;
  for (int32_t y = 490; y < 570; ++y)
    for (int32_t x = 54; x < 655; ++x) white += (BmpPixel(bmp, x, y) & 0xF0F0F0) == 0xF0F0F0;
  return white;
}

class DemoProgram : public ::testing::Test {
 protected:
  void Stage(const std::string& name) {
    folder_ = MakeProgramFolder("demo_" + name);
    CopyInto(TestBinFolder() + "trace_modules\\kelvosys.dll", folder_ + "kelvosys.dll");
    CopyDistribution(folder_);
  }
  ~DemoProgram() override {
    for (const char* name : {"KELVOSYS_SKIP", "KELVOSYS_PICK", "KELVOSYS_CAPTURE_COMMAND", "KELVOSYS_CAPTURE_STEP",
                             "KELVOSYS_TITLE", "KELVOSYS_AUTO", "KELVOSYS_SAVE_LIST", "KELVOSYS_TRACE_REGISTERS"})
      SetEnvironmentVariableA(name, nullptr);
  }

  std::string CapturePath(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "capture%02d.bmp", n);
    return folder_ + name;
  }
  std::vector<uint8_t> Capture(int n) const { return ReadBytes(CapturePath(n)); }

  std::string folder_;
};

// Clicks through the work screens of the run in actingFolder.
void ClickThroughTheWorkScreens(HWND window) { demotest::ClickThroughTheWorkScreens(window, actingFolder); }

TEST_F(DemoProgram, ANewGamePlaysTheStoryThroughEveryCommandToTheCredits) {
  Stage("story");
  SetEnvironmentVariableA("KELVOSYS_SKIP", "1");
  SetEnvironmentVariableA("KELVOSYS_PICK", "1");
  // The title, then the frames before the quake, the eyecatch and the ending.
  SetEnvironmentVariableA("KELVOSYS_CAPTURE_STEP", "title");
  SetEnvironmentVariableA("KELVOSYS_CAPTURE_COMMAND", "19,17,15");
  actingFolder = folder_;
  EXPECT_EQ(RunActing(folder_, ClickThroughTheWorkScreens, nullptr, kStoryBoundMs), 0);

  std::set<int32_t> ran;
  for (const TracedCommand& command : ReadTrace(folder_)) ran.insert(command.id);
  for (int32_t id = 0; id < kGameCommands; ++id) {
    if (id == kReturnToTitle) continue;
    EXPECT_TRUE(ran.count(id)) << "command " << id << " never ran";
  }
  EXPECT_FALSE(ran.count(kReturnToTitle));

  // Pictures are flat colours by family; the festival is a memory, shown
  // without saturation (grey at the colour's lightness).
  const uint32_t akane = FamilyColour("BU_A"), beni = FamilyColour("BU_B"), backgrounds = FamilyColour("BG_");
  const uint32_t festival = FamilyColour("EVP");
  const uint32_t high = std::max({festival >> 16, festival >> 8 & 0xFF, festival & 0xFF});
  const uint32_t low = std::min({festival >> 16, festival >> 8 & 0xFF, festival & 0xFF});
  const uint32_t grey = (high + low) / 2 * 0x010101;
  struct Scene {
    const char* what;
    int capture;
    POINT at;
    uint32_t colour;
  } scenes[] = {
      {"Akane at the left before the quake", 1, {100, 300}, akane},
      {"Beni at the right before the quake", 1, {700, 300}, beni},
      {"the festival picture before the eyecatch", 2, {400, 300}, grey},
      {"the festival picture's edge", 2, {40, 300}, grey},
      {"the night shop front of the ending", 3, {40, 300}, backgrounds},
  };
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.what);
    const std::vector<uint8_t> frame = Capture(s.capture);
    ASSERT_FALSE(frame.empty());
    const uint32_t shown = BmpPixel(frame, s.at.x, s.at.y);
    EXPECT_TRUE(NearColour(shown, s.colour)) << std::hex << shown << " for " << s.colour;
    EXPECT_GT(MessageTextPixels(frame), 50);
  }
  // The title picture on the first visit and on the one after the ending.
  for (int capture : {0, 4}) {
    const uint32_t shown = BmpPixel(Capture(capture), 400, 100);
    EXPECT_TRUE(NearColour(shown, FamilyColour("fr_st"))) << capture << ": " << std::hex << shown;
  }

  // The ending kept its heroine and the festival picture stays unlocked for
  // the gallery.
  const auto system = SaveChunks(ReadBytes(folder_ + "savedata\\save00.sav"));
  ASSERT_TRUE(system.count(".reg") && system.count(".flg"));
  EXPECT_EQ(ChunkWord(system.at(".reg"), 11), 1);
  constexpr size_t kFestivalPictureFlag = 400 + (501 - 315);
  EXPECT_EQ(ChunkFlag(system.at(".flg"), kFestivalPictureFlag), 1);
}

// Opens the configuration from the message window at the first message
// (again while the screen has not opened: the window may not take the
// button yet), sets skipping to every message once the screen's own loop
// runs, closes the screen and ends the program once it has closed.
void SetSkipAllAndClose(HWND window) {
  SetForegroundWindow(window);
  for (int i = 0; i < 600 && !FindCommand(ReadTrace(actingFolder), 0); ++i) Sleep(100);
  for (int tries = 0; tries < 20 && !FindStep(ReadSteps(actingFolder), "configuration"); ++tries) {
    ClickAt(window, 741, 549);  // the configuration button
    for (int reads = 0; reads < 50 && !FindStep(ReadSteps(actingFolder), "configuration"); ++reads) Sleep(100);
  }
  ASSERT_TRUE(FindStep(ReadSteps(actingFolder), "configuration"));
  ClickAt(window, 516, 182);  // skip every message
  WaitForFrames(actingFolder, TracedFrames(actingFolder), 10);
  ClickAt(window, 485, 552);  // close
  ASSERT_TRUE(WaitForStep(actingFolder, "configuration end"));
  PostMessageA(window, WM_DESTROY, 0, 0);
}

TEST_F(DemoProgram, ASettingChangedInTheGameIsKeptAfterARestart) {
  Stage("setting");
  constexpr char kKey[] = "SOFTWARE\\Tavik\\Marquell\\kelvosys";
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, "screen");
    RegCloseKey(key);
  }
  actingFolder = folder_;
  EXPECT_EQ(RunActing(folder_, SetSkipAllAndClose), 0);
  constexpr size_t kSkipModeWord = 1;
  constexpr int32_t kSkipEveryMessage = 2;
  const auto first = SaveChunks(ReadBytes(folder_ + "savedata\\save00.sav"));
  ASSERT_TRUE(first.count(".reg"));
  EXPECT_EQ(ChunkWord(first.at(".reg"), kSkipModeWord), kSkipEveryMessage);
  DWORD place = 0, size = sizeof place;
  EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, kKey, "screen", RRF_RT_ANY, nullptr, &place, &size), ERROR_SUCCESS);

  // A second start that leaves from the title writes back what it loaded.
  SetEnvironmentVariableA("KELVOSYS_TITLE", "6");
  const ProgramResult second = RunProgram(folder_ + "marquell.exe");
  EXPECT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_TRUE(ReadTrace(folder_).empty());
  const auto kept = SaveChunks(ReadBytes(folder_ + "savedata\\save00.sav"));
  ASSERT_TRUE(kept.count(".reg"));
  EXPECT_EQ(ChunkWord(kept.at(".reg"), kSkipModeWord), kSkipEveryMessage);
}

// Akane's greeting, the opening day's third message: the shop front with
// her at the centre. The story is saved there into row 2.
constexpr char kGreeting[] = "3";
constexpr int kSaveRow = 2;
constexpr int32_t kBeniComesIn = 11;  // the command after the greeting
// The date, the day part and the money (the emotion requests the script
// sets before the greeting are used up by the time the list opens).
constexpr char kSavedRegisters[] = "253,254,162";

// Ends the game from whatever waits: F12, then Yes.
void Quit(HWND window) {
  PressAndWaitForDialog(window, VK_F12, kQuitYes);
  ClickAt(window, kQuitYes.x, kQuitYes.y);
}

// Auto mode brings the greeting after the short opening movie, and the list
// opens there; saves into the row and quits from the story as it goes on.
void SaveAtTheGreeting(HWND window) {
  ASSERT_TRUE(SaveIntoRow(window, actingFolder, kSaveRow));
  Quit(window);
}

// Loads the newest slot from the title and quits once the story has gone on
// past the loaded message.
void LoadAndGoOn(HWND window) {
  ASSERT_TRUE(LoadTheSelectedRow(window, actingFolder));
  for (int reads = 0; reads < 1200 && !FindCommand(ReadTrace(actingFolder), kBeniComesIn); ++reads) Sleep(100);
  Quit(window);
}

TEST_F(DemoProgram, TheStorySavedAtAMessageLoadsInANewRunWithTheSameScene) {
  Stage("save");
  SetEnvironmentVariableA("KELVOSYS_AUTO", "3");
  SetEnvironmentVariableA("KELVOSYS_SAVE_LIST", kGreeting);
  SetEnvironmentVariableA("KELVOSYS_TRACE_REGISTERS", kSavedRegisters);
  SetEnvironmentVariableA("KELVOSYS_CAPTURE_COMMAND", "0");
  actingFolder = folder_;
  EXPECT_EQ(RunActing(folder_, SaveAtTheGreeting), 0);
  ASSERT_TRUE(FileExists(folder_ + "savedata\\" + SlotFileName(kSaveRow)));
  std::vector<TracedCommand> messages;
  for (const TracedCommand& command : ReadTrace(folder_))
    if (command.id == 0) messages.push_back(command);
  ASSERT_GE(messages.size(), 3u);
  const TracedCommand greeting = messages[2];
  const std::vector<uint8_t> saved = Capture(2);
  ASSERT_FALSE(saved.empty());
  for (size_t n = 0; n < messages.size(); ++n) DeleteFileA(CapturePath(int(n)).c_str());

  SetEnvironmentVariableA("KELVOSYS_SAVE_LIST", nullptr);
  SetEnvironmentVariableA("KELVOSYS_TITLE", "2,6");
  EXPECT_EQ(RunActing(folder_, LoadAndGoOn, "title"), 0);
  const std::vector<TracedCommand> commands = ReadTrace(folder_);
  ASSERT_GE(commands.size(), 2u);
  // The story goes on at the greeting, not at the day's top.
  EXPECT_EQ(commands[0].id, 0);
  EXPECT_EQ(commands[0].registers, greeting.registers);
  EXPECT_EQ(commands[1].id, kBeniComesIn);

  // Akane at the centre of the shop front, as when it was saved.
  const std::vector<uint8_t> loaded = Capture(0);
  ASSERT_FALSE(loaded.empty());
  struct Place {
    POINT at;
    uint32_t colour;
  } places[] = {{{400, 300}, FamilyColour("BU_A")}, {{40, 300}, FamilyColour("BG_")}};
  for (const Place& p : places) {
    EXPECT_TRUE(NearColour(BmpPixel(saved, p.at.x, p.at.y), p.colour)) << p.at.x;
    EXPECT_EQ(BmpPixel(loaded, p.at.x, p.at.y), BmpPixel(saved, p.at.x, p.at.y)) << p.at.x;
  }
}

}  // namespace
