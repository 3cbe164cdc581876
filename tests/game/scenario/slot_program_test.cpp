// A game saved into a slot in one run of the real program and loaded from
// the title's load button in the next (the test build of the game module
// opens the list in save mode at the first message and traces the list's
// steps): the slot file and the system data as the save left them, the
// scene and the script position the load brings back, and slot files that
// must not load.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "script/state/save_file.h"
#include "tests/game/system/save_chunks.h"
#include "tests/support/program_run.h"
#include "tests/support/save_list_actions.h"
#include "tests/support/trace_run.h"
#include "tests/support/window_input.h"

namespace {

using namespace testsupport;

// The script names itself in string slot 11, as the game's scripts do.
// Register 30 marks its place: 1 at the message the game is saved at, 2
// after it. The date, the money and the heroines' registers (the
// seventh ahead) travel in the slot.
constexpr char kScript[] = R"(
expr s11 "SYSINIT.MES" =
expr r253 725 =
expr r254 3 =
expr r162 4321 =
expr r103 20 =
expr r107 60 =
command 10 "BG_05D0"
expr r30 1 =
command 0
expr r30 2 =
command 26
command 23
stop
)";
constexpr char kTracedRegisters[] = "30,253,162,722,723";

constexpr int kSlot = 3;  // page 1, row 3
const std::string kSlotFile = SlotFileName(kSlot);
constexpr char kMarker[] = "たんばーりんのせーぶきろく";

std::string runFolder;  // of the run the actions below act on

uint32_t SaveTimeKeyOf(const SYSTEMTIME& t) {
  const uint32_t days = ((t.wYear % 100) * 12 + t.wMonth - 1) * 31 + t.wDay - 1;
  return days * 100000u + t.wHour * 3600u + t.wMinute * 60u + t.wSecond;
}

// The key of a file's local last write time, as the game keys saves.
uint32_t FileKey(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  FILETIME local;
  SYSTEMTIME time{};
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &time);
  return SaveTimeKeyOf(time);
}

bool Traced(int32_t id) {
  for (const TracedCommand& command : ReadTrace(runFolder))
    if (command.id == id) return true;
  return false;
}

// Clicks the waiting message on until the script has gone past it.
void AdvancePastTheMessage(HWND window) {
  for (int clicks = 0; clicks < 60 && !Traced(26); ++clicks) {
    ClickAt(window, 400, 250);
    Sleep(500);
  }
}

// The list opened in save mode: row 3 saved, the list left, the message
// clicked on.
void SaveIntoRowThree(HWND window) {
  ASSERT_TRUE(SaveIntoRow(window, runFolder, kSlot));
  AdvancePastTheMessage(window);
}

// The newest slot loaded from the title, and the game on past its message.
void LoadAndAdvance(HWND window) {
  ASSERT_TRUE(LoadTheSelectedRow(window, runFolder));
  AdvancePastTheMessage(window);
}

bool questionSeen = false;  // by the last TryTheSelectedRowAndQuit

// The list in load mode: execute, Yes when a question opens, a right click
// when the list is still open, then, once a loaded game has reached its
// message, the quit from whichever screen is up.
void TryTheSelectedRowAndQuit(HWND window) {
  SetForegroundWindow(window);
  ASSERT_TRUE(WaitForStep(runFolder, "load list"));
  WaitForFrames(runFolder, TracedFrames(runFolder), 10);
  const COLORREF before = ScreenColours(window, {kQuitYes}).front();
  ClickAt(window, kSaveListExecute.x, kSaveListExecute.y);
  questionSeen = QuestionOpens(window, runFolder, before);
  if (questionSeen) {
    Sleep(200);
    ClickAt(window, kQuitYes.x, kQuitYes.y);
  }
  // A load has left the list after these frames.
  WaitForFrames(runFolder, TracedFrames(runFolder), 120);
  if (!FindStep(ReadSteps(runFolder), "list end")) RightClickAt(window, 400, 300);
  ASSERT_TRUE(WaitForStep(runFolder, "list end"));
  const size_t left = TracedFrames(runFolder);
  for (int reads = 0; reads < 1800 && ReadTrace(runFolder).empty() && TracedFrames(runFolder) < left + 300; ++reads)
    Sleep(100);
  PressAndWaitForDialog(window, VK_F12, kQuitYes);
  ClickAt(window, kQuitYes.x, kQuitYes.y);
}

void SetVariables(const char* title, const char* saveList, const char* captureCommand, const char* captureStep) {
  SetEnvironmentVariableA("KELVOSYS_TITLE", title);
  SetEnvironmentVariableA("KELVOSYS_SAVE_LIST", saveList);
  SetEnvironmentVariableA("KELVOSYS_TRACE_REGISTERS", kTracedRegisters);
  SetEnvironmentVariableA("KELVOSYS_CAPTURE_COMMAND", captureCommand);
  SetEnvironmentVariableA("KELVOSYS_CAPTURE_STEP", captureStep);
}

void ClearVariables() {
  for (const char* name : {"KELVOSYS_TITLE", "KELVOSYS_SAVE_LIST", "KELVOSYS_TRACE_REGISTERS",
                           "KELVOSYS_CAPTURE_COMMAND", "KELVOSYS_CAPTURE_STEP"})
    SetEnvironmentVariableA(name, nullptr);
}

std::vector<uint8_t> Payload(const std::string& path) {
  const std::vector<uint8_t> file = ReadBytes(path);
  std::vector<uint8_t> payload;
  EXPECT_EQ(DecodeSaveFile(file.data(), uint32_t(file.size()), &payload), 0) << path;
  return payload;
}

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + 4);
}

// The payload with the body of its chunk TAG replaced by BODY, the other
// chunks as they were.
std::vector<uint8_t> WithChunk(const std::vector<uint8_t>& payload, const char* tag,
                               const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out;
  for (size_t at = 0; at + 8 <= payload.size();) {
    uint32_t size = 0;
    std::memcpy(&size, &payload[at + 4], 4);
    out.insert(out.end(), payload.begin() + ptrdiff_t(at), payload.begin() + ptrdiff_t(at + 4));
    if (std::memcmp(&payload[at], tag, 4) != 0) {
      out.insert(out.end(), payload.begin() + ptrdiff_t(at + 4), payload.begin() + ptrdiff_t(at + size));
    } else {
      AppendWord(out, uint32_t(body.size() + 8));
      out.insert(out.end(), body.begin(), body.end());
    }
    at += size;
  }
  return out;
}

// A ".nrg" body of ASCII texts.
std::vector<uint8_t> StringsBody(const std::map<uint32_t, std::string>& strings) {
  std::vector<uint8_t> body;
  AppendWord(body, uint32_t(strings.size()));
  for (const auto& [slot, text] : strings) {
    AppendWord(body, slot);
    AppendWord(body, uint32_t(text.size()));  // one byte a character
    AppendWord(body, uint32_t(text.size() + 1));
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
  }
  return body;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SlotProgram : public ::testing::Test {
 protected:
  ~SlotProgram() override { ClearVariables(); }

  // Runs the game from its start to the save into row 3 and on to its end.
  void SaveOnce() {
    runFolder = StageTraceProgram("slot_save", kScript);
    SetVariables(nullptr, "1", "0", nullptr);
    EXPECT_EQ(RunActing(runFolder, SaveIntoRowThree), 0);
  }
};

// The save: the slot file holds the marker, the scene and the script
// running, registers 722 (the top heroine) and 723 (the script file's time
// key); the ended program's system data names the slot as the last save.
// The load from the title in a new run: the list opens on that row, and the
// game goes on at the saved message with its registers and background.
TEST_F(SlotProgram, SavedSlotLoadsFromTheTitleAtTheSavedMessage) {
  SaveOnce();
  const std::string slotPath = runFolder + "savedata\\" + kSlotFile;
  ASSERT_TRUE(FileExists(slotPath));
  const auto slot = SaveChunks(ReadBytes(slotPath));
  for (const char* tag : {".reg", ".flg", ".nrg", ".mes", ".log"}) EXPECT_EQ(slot.count(tag), 1u) << tag;
  ASSERT_EQ(slot.count(".reg"), 1u);
  ASSERT_EQ(slot.count(".nrg"), 1u);
  const std::vector<uint8_t>& registers = slot.at(".reg");
  const std::map<uint32_t, std::string> strings = SavedStrings(slot.at(".nrg"));
  EXPECT_EQ(strings.count(105) ? strings.at(105) : "", kMarker);
  EXPECT_EQ(strings.count(110) ? strings.at(110) : "", "SYSINIT.MES");
  EXPECT_EQ(strings.count(101) ? strings.at(101) : "", "BG_05D0");
  EXPECT_EQ(ChunkWord(registers, 722), 7);
  const uint32_t scriptKey = FileKey(runFolder + "SYSINIT.MES");
  EXPECT_NE(scriptKey, 0u);
  EXPECT_EQ(uint32_t(ChunkWord(registers, 723)), scriptKey);
  EXPECT_EQ(ChunkWord(registers, 253), 725);
  EXPECT_EQ(ChunkWord(registers, 30), 1);

  const auto system = SaveChunks(ReadBytes(runFolder + "savedata\\save00.sav"));
  ASSERT_EQ(system.count(".reg"), 1u);
  ASSERT_EQ(system.count(".nrg"), 1u);
  EXPECT_EQ(ChunkWord(system.at(".reg"), 12), kSlot);
  EXPECT_EQ(uint32_t(ChunkWord(system.at(".reg"), 13)), FileKey(slotPath));
  const std::map<uint32_t, std::string> systemStrings = SavedStrings(system.at(".nrg"));
  EXPECT_EQ(systemStrings.count(0) ? systemStrings.at(0) : "", kSlotFile);

  // The scene as saved, for the comparison after the load.
  const std::vector<uint8_t> saved = ReadBytes(runFolder + "capture00.bmp");
  ASSERT_FALSE(saved.empty());
  DeleteFileA((runFolder + "capture00.bmp").c_str());

  SetVariables("2,6", nullptr, "0", nullptr);
  EXPECT_EQ(RunActing(runFolder, LoadAndAdvance, "title"), 0);
  const std::vector<TracedStep> steps = ReadSteps(runFolder);
  const TracedStep* list = FindStep(steps, "load list");
  ASSERT_TRUE(list);
  ASSERT_TRUE(FindStep(steps, "list end"));
  const std::vector<TracedCommand> commands = ReadTrace(runFolder);
  ASSERT_GE(commands.size(), 2u);
  // No command ran before the list: the game starts at the saved message,
  // not at the script's top (whose first command shows the background).
  const TracedCommand& resumed = commands[0];
  EXPECT_EQ(resumed.id, 0);
  EXPECT_GT(resumed.frame, list->frame);
  EXPECT_EQ(resumed.registers.at(30), 1);
  EXPECT_EQ(resumed.registers.at(253), 725);
  EXPECT_EQ(resumed.registers.at(162), 4321);
  EXPECT_EQ(resumed.registers.at(722), 7);
  EXPECT_EQ(uint32_t(resumed.registers.at(723)), scriptKey);
  EXPECT_EQ(commands[1].id, 26);
  EXPECT_EQ(commands[1].registers.at(30), 2);
  for (const TracedCommand& command : commands) EXPECT_NE(command.id, 10);

  // The background is back: the demo backgrounds' flat colour (every
  // channel 80-229) where the saved run showed the same.
  const std::vector<uint8_t> loaded = ReadBytes(runFolder + "capture00.bmp");
  ASSERT_FALSE(loaded.empty());
  for (const POINT at : {POINT{400, 200}, POINT{700, 100}, POINT{200, 150}}) {
    const uint32_t colour = BmpPixel(loaded, at.x, at.y);
    EXPECT_EQ(colour, BmpPixel(saved, at.x, at.y)) << at.x << "," << at.y;
    for (int shift = 0; shift < 24; shift += 8) {
      EXPECT_GE(colour >> shift & 0xFF, 80u) << std::hex << colour;
      EXPECT_LE(colour >> shift & 0xFF, 229u) << std::hex << colour;
    }
  }
}

struct SlotCase {
  const char* name;
  void (*damage)(const std::string& path);  // null: the file as saved
  bool asks;    // the row can be picked: the load question opens
  bool loads;   // Yes loads the game, which goes on at its message
};

void CutInHalf(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  bytes.resize(bytes.size() / 2);
  WriteBytes(path, bytes);
}

void NameScriptOutsideTheFolder(const std::string& path) {
  std::map<uint32_t, std::string> strings = SavedStrings(SaveChunks(ReadBytes(path)).at(".nrg"));
  strings[110] = "..\\x";
  WriteBytes(path, EncodeSaveFile(WithChunk(Payload(path), ".nrg", StringsBody(strings))));
}

// The file as a game whose contexts hold one flag fewer would save it.
void DropTheLastFlag(const std::string& path) {
  std::vector<uint8_t> flags = SaveChunks(ReadBytes(path)).at(".flg");
  uint32_t count = 0;
  std::memcpy(&count, flags.data(), 4);
  --count;
  std::memcpy(flags.data(), &count, 4);
  flags.resize(4 + (count + 7) / 8);
  WriteBytes(path, EncodeSaveFile(WithChunk(Payload(path), ".flg", flags)));
}

// A slot file cut short, or one saved from contexts of other sizes, reads as
// an empty row the load cannot pick; one whose script name climbs out of the
// program folder asks and is refused.
// Either way the list stays, no game starts, and the program quits
// normally from the title; the file as saved loads with the same steps.
TEST_F(SlotProgram, DamagedSlotsAreNotLoaded) {
  SaveOnce();
  const std::string slotPath = runFolder + "savedata\\" + kSlotFile;
  ASSERT_TRUE(FileExists(slotPath));
  const std::vector<uint8_t> saved = ReadBytes(slotPath);
  const SlotCase cases[] = {
      {"as saved", nullptr, true, true},
      {"cut short", CutInHalf, false, false},
      {"one flag fewer", DropTheLastFlag, false, false},
      {"script outside the folder", NameScriptOutsideTheFolder, true, false},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(slotPath, saved);
    if (c.damage) c.damage(slotPath);
    SetVariables("2", nullptr, nullptr, nullptr);
    questionSeen = false;
    EXPECT_EQ(RunActing(runFolder, TryTheSelectedRowAndQuit, "title"), 0);
    EXPECT_EQ(questionSeen, c.asks);
    ASSERT_TRUE(FindStep(ReadSteps(runFolder), "list end"));
    const std::vector<TracedCommand> commands = ReadTrace(runFolder);
    EXPECT_EQ(!commands.empty(), c.loads);
    if (c.loads && !commands.empty()) EXPECT_EQ(commands.front().registers.at(30), 1);
  }
}

}  // namespace
