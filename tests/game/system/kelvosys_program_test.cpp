// The game module in the real program folder: the host runs Main, whose
// exceptions end the game, whose script commands reach the framework with
// their arguments, whose main context keeps the read-text history and the
// message log in save files, and whose quit confirmation answers the player;
// and the screen effect's cross draw, seen through screen captures.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "codecs/image/writer/picture_writer.h"
#include "script/assembler/script_assembler.h"
#include "script/assembler/source_assembler.h"
#include "script/state/save_file.h"
#include "tests/game/system/save_chunks.h"
#include "tests/support/pe_exports.h"
#include "tests/support/program_run.h"
#include "tests/support/window_input.h"

namespace {

using namespace testsupport;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A 24-bit picture as SaveBmp writes it (rows bottom-up): 0xRRGGBB at (x, y),
// or 0xFF000000 outside it.
struct SavedPicture {
  explicit SavedPicture(const std::string& path) : bytes(ReadBytes(path)) {
    if (bytes.size() >= 54) {
      std::memcpy(&width, &bytes[18], 4);
      std::memcpy(&height, &bytes[22], 4);
    }
  }
  uint32_t At(int32_t x, int32_t y) const {
    const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
    const size_t at = 54 + size_t(height - 1 - y) * row + size_t(x) * 3;
    if (x < 0 || y < 0 || x >= width || y >= height || at + 3 > bytes.size()) return 0xFF000000;
    return uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at];
  }
  std::vector<uint8_t> bytes;
  int32_t width = 0, height = 0;
};

class KelvosysProgram : public ::testing::Test {
 protected:
  // A copy of the program folder whose game module is the test build.
  void Stage(const std::string& name) {
    folder_ = MakeProgramFolder("kelvosys_" + name);
    CopyInto(TestBinFolder() + "game_modules\\kelvosys.dll", folder_ + "kelvosys.dll");
    CopyDistribution(folder_);
    // The game reads its scripts and save files through these devices.
    for (const char* device : {"device\\file.dll", "device\\lorvance.dll"}) {
      EXPECT_NE(GetFileAttributesA((folder_ + device).c_str()), INVALID_FILE_ATTRIBUTES) << device;
    }
  }

  void AddScript(const std::string& source) {
    const SourceResult script = AssembleSource(source);
    ASSERT_EQ(script.error, "");
    AddScriptImage(script.image);
  }

  void AddScriptImage(const std::vector<uint8_t>& image) {
    std::ofstream(folder_ + "SYSINIT.MES", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  }

  // The commands log of a run in "commands" mode.
  std::string RunCommands() {
    DeleteFileA((folder_ + "commands.log").c_str());
    const ProgramResult result = Run("commands");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.boxes.empty());
    std::ifstream in(folder_ + "commands.log");
    std::stringstream log;
    log << in.rdbuf();
    return log.str();
  }

  ProgramResult Run(const char* mode) {
    SetEnvironmentVariableA("KELVOSYS_PROBE", mode);
    ProgramResult result = RunProgram(folder_ + "marquell.exe");
    SetEnvironmentVariableA("KELVOSYS_PROBE", nullptr);
    EXPECT_FALSE(result.timedOut);
    return result;
  }

  // The chunks of a save file in the save folder, tag to body.
  std::map<std::string, std::vector<uint8_t>> Chunks(const std::string& name) {
    SCOPED_TRACE(name);
    return SaveChunks(ReadBytes(folder_ + "savedata\\" + name));
  }

  std::string folder_;
};

TEST_F(KelvosysProgram, ExceptionClassHaltsWithMinusOneAndIntIsTheExitCode) {
  Stage("throw");
  const ProgramResult halted = Run("exception");
  EXPECT_EQ(halted.exitCode, -1);
  ASSERT_EQ(halted.boxes.size(), 1u);
  EXPECT_EQ(halted.boxes[0].title, "[QX-14] System Exception Halt!!");
  EXPECT_EQ(halted.boxes[0].text, "実行中に例外エラーが発生しました。");

  const ProgramResult thrown = Run("int");
  EXPECT_EQ(thrown.exitCode, 7);
  EXPECT_TRUE(thrown.boxes.empty());
}

TEST_F(KelvosysProgram, ShippedModuleExportsOnlyMainAndEndsNormally) {
  const auto exports = ReadPeExports(ReadWholeFile(DistFolder() + "kelvosys.dll"));
  ASSERT_TRUE(exports);
  EXPECT_EQ(exports->names, std::vector<std::string>{"Main"});

  // The probe's variable does not reach the shipped module.
  Stage("shipped");
  ASSERT_TRUE(DeleteFileA((folder_ + "kelvosys.dll").c_str()));
  CopyInto(DistFolder() + "kelvosys.dll", folder_ + "kelvosys.dll");
  // The player leaves at the title: Esc passes the logos, the exit button
  // ends the game (pressed until the window is gone).
  std::atomic<bool> done{false};
  std::thread player([&done] {
    while (!done) {
      HWND window = FindWindowA(nullptr, "Kelvosys");
      if (window) {
        SetForegroundWindow(window);
        PressKey(VK_ESCAPE);
        ClickAt(window, 416 + 106, 468 + 22);
      }
      Sleep(200);
    }
  });
  const ProgramResult result = Run("int");
  done = true;
  player.join();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.boxes.empty());
  EXPECT_NE(GetFileAttributesA((folder_ + "savedata\\history.dat").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA((folder_ + "savedata\\save00.sav").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(KelvosysProgram, GameCommandArgumentsReachTheWrapperByKind) {
  Stage("commands");
  AddScript(R"(
expr r5 12 =
expr f3 1 =
expr s4 "slot" =
command 9 r5 f3 s4 "text" 42 ( "jo" "ined" + )
stop
)");
  EXPECT_EQ(RunCommands(),
            "command 9\n"
            "i 0 1 9\ns 0 1 -\n"
            "i 1 1 9\ns 1 1 -\n"
            "i 2 1 12\ns 2 1 -\n"
            "i 3 1 1\ns 3 1 -\n"
            "i 4 1 -1\ns 4 1 slot\n"
            "i 5 1 -1\ns 5 1 text\n"
            "i 6 1 42\ns 6 1 -\n"
            "i 7 1 -1\ns 7 1 joined\n"
            "i 8 0 -1\ns 8 0 -\n");
}

// Clearing whole banks, text assigned to each kind of variable, and text
// equality by the system's comparison.
TEST_F(KelvosysProgram, ClearAllAndTextAssignmentReachTheGame) {
  Stage("assign");
  AddScript(R"(
expr r5 12 =
expr f3 1 =
statement clear 1
expr r6 7 =
statement clear 0 0
expr f4 1 =
expr s4 "slot" =
expr s5 s4 =
expr s5 "+" +=
expr f7 "text" =
expr r8 "abc" "abc" == =
expr r9 "pointer" =
command 9 r5 f3 r6 f4 s5 f7 r8 r9
stop
)");
  const std::string log = RunCommands();
  EXPECT_EQ(log.substr(0, log.find("i 8 ")),
            "command 9\n"
            "i 0 1 9\ns 0 1 -\n"
            "i 1 1 9\ns 1 1 -\n"
            "i 2 1 0\ns 2 1 -\n"
            "i 3 1 0\ns 3 1 -\n"
            "i 4 1 7\ns 4 1 -\n"
            "i 5 1 1\ns 5 1 -\n"
            "i 6 1 -1\ns 6 1 slot+\n"
            "i 7 1 1\ns 7 1 -\n");
  // Register 9 holds the literal's address inside the loaded script.
  const size_t last = log.find("i 8 1 ");
  ASSERT_NE(last, std::string::npos) << log;
  EXPECT_NE(std::stol(log.substr(last + 6)), 0);
}

// A message number past the script's own count reads bits beyond its range;
// the step goes on, and the bits are kept in the history for the next run.
TEST_F(KelvosysProgram, MessageNumbersPastTheScriptsCountRun) {
  Stage("numbers");
  ScriptAssembler script;
  script.Message(0, 10, {"first"}).Message(0, 11, {"second"});
  script.Command({Arg::Int(1), Arg::Flag(10), Arg::Flag(11), Arg::String(0)}).End();
  AddScriptImage(script.Build({.overrideMessageCount = true, .messageCount = 1}));
  const std::string firstRun = RunCommands();
  EXPECT_NE(firstRun.find("i 2 1 0\n"), std::string::npos) << firstRun;
  EXPECT_NE(firstRun.find("i 3 1 0\n"), std::string::npos) << firstRun;
  EXPECT_NE(firstRun.find("s 4 1 second\n"), std::string::npos) << firstRun;
  const std::string secondRun = RunCommands();
  EXPECT_NE(secondRun.find("i 2 1 1\n"), std::string::npos) << secondRun;
  EXPECT_NE(secondRun.find("i 3 1 1\n"), std::string::npos) << secondRun;
}

TEST_F(KelvosysProgram, HistoryFileMarksMessagesReadForTheNextRun) {
  Stage("history");
  AddScript(R"(
message 0 10 "first"
command 1 f10
message 0 10 "second"
command 1 f10
stop
)");
  auto readFlags = [&] {
    DeleteFileA((folder_ + "commands.log").c_str());
    EXPECT_EQ(Run("commands").exitCode, 0);
    std::ifstream in(folder_ + "commands.log");
    std::string flags;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("i 2 1 ", 0) == 0) flags += line.substr(6);
    return flags;
  };
  EXPECT_EQ(readFlags(), "00");
  const std::vector<uint8_t> history = ReadBytes(folder_ + "savedata\\history.dat");
  ASSERT_GE(history.size(), 16u);
  EXPECT_EQ(std::string(history.begin(), history.begin() + 4), "save");
  const auto chunks = Chunks("history.dat");
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks.begin()->first, ".his");
  EXPECT_EQ(readFlags(), "11");
}

TEST_F(KelvosysProgram, SlotAfter120MessagesHoldsTheNewest100WithTheirExtraRecords) {
  Stage("backlog");
  std::string source;
  for (int i = 0; i < 120; ++i) source += "command 1 \"message " + std::to_string(i) + "\" " + std::to_string(i) + "\n";
  AddScript(source + "command 2\nstop\n");
  EXPECT_EQ(Run("backlog").exitCode, 0);

  const auto chunks = Chunks("save01.sav");
  ASSERT_EQ(chunks.count(".log"), 1u);
  const std::vector<uint8_t>& body = chunks.at(".log");
  auto word = [&](size_t at) {
    uint32_t value = 0;
    if (at + 4 <= body.size()) std::memcpy(&value, body.data() + at, 4);
    return value;
  };
  EXPECT_EQ(word(0), 100u);  // capacity
  ASSERT_EQ(word(4), 100u);  // entries
  size_t at = 12;
  for (uint32_t i = 0; i < 100 && at + 8 <= body.size(); ++i) {
    const uint32_t number = 119 - i;  // newest first
    const uint32_t textBytes = word(at);
    ASSERT_EQ(word(at + 4), 44u) << i;
    ASSERT_LE(at + 8 + textBytes + 44, body.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data() + at + 8)), "message " + std::to_string(number));
    EXPECT_EQ(word(at + 8 + textBytes), number);
    EXPECT_EQ(word(at + 8 + textBytes + 40), number);
    at += 8 + textBytes + 44;
  }
  EXPECT_EQ(at, body.size());
}

// The probe clicks No, then presses Enter over Yes; it answers the number of
// its first failed check (quit_probe.cpp).
TEST_F(KelvosysProgram, QuitBoxAppearsGoesOnNoAndEndsTheProgramOnYes) {
  Stage("quit");
  const ProgramResult result = Run("quit");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.boxes.empty());
}

// Layers, pixel operations, the BMP writer and the click map over the real
// devices; the probe answers the number of its first failed check
// (framework_probe.cpp).
TEST_F(KelvosysProgram, FrameworkDrawsMovesBlendsAndWritesOverTheRealDevices) {
  Stage("pixels");
  const ProgramResult result = Run("pixels");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.boxes.empty());
}

// The cross draw closes in from the four edges (40 steps: 40 columns and
// rows from each edge), ends with the whole screen copied, and a second call
// draws its own rectangle even with a step count that rounds down to 0.
TEST_F(KelvosysProgram, CrossDrawClosesInFromTheEdgesAndEachCallDrawsItsOwnRectangle) {
  Stage("crossdraw");
  const ProgramResult result = Run("crossdraw");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.boxes.empty());
  std::ifstream log(folder_ + "crossdraw.log");
  std::string answers;
  std::getline(log, answers);
  EXPECT_EQ(answers, "1 1");

  constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;
  const SavedPicture middle(folder_ + "cross_mid.bmp");
  ASSERT_EQ(middle.width, 800);
  ASSERT_EQ(middle.height, 600);
  const struct {
    int32_t x, y;
    uint32_t colour;
  } inMiddle[] = {{0, 0, kWhite},     {39, 300, kWhite},  {40, 300, kBlack},  {760, 300, kWhite},
                  {759, 300, kBlack}, {400, 39, kWhite},  {400, 40, kBlack},  {400, 560, kWhite},
                  {400, 559, kBlack}, {400, 300, kBlack}, {799, 599, kWhite}, {41, 41, kBlack}};
  for (const auto& point : inMiddle) {
    EXPECT_EQ(middle.At(point.x, point.y), point.colour) << point.x << "," << point.y;
  }

  const SavedPicture end(folder_ + "cross_end.bmp");
  const SavedPicture second(folder_ + "cross_second.bmp");
  for (int32_t y = 0; y < 600; y += 11) {
    for (int32_t x = 0; x < 800; x += 13) {
      ASSERT_EQ(end.At(x, y), kWhite) << x << "," << y;
      ASSERT_EQ(second.At(x, y), y >= 100 && y < 200 ? kRed : kWhite) << x << "," << y;
    }
  }
  for (const int32_t y : {99, 100, 199, 200}) {
    EXPECT_EQ(second.At(0, y), y >= 100 && y < 200 ? kRed : kWhite) << y;
    EXPECT_EQ(second.At(799, y), y >= 100 && y < 200 ? kRed : kWhite) << y;
  }
}

// The captured screen shown over black vanishes along a pattern: Run ends
// with the effect's layer gone.
TEST_F(KelvosysProgram, MaskRunDissolvesTheCapturedScreenAway) {
  Stage("maskrun");
  picturewriter::RgbaImage ramp{800, 600, std::vector<uint8_t>(800 * 600 * 4)};
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) ramp.pixels[(size_t(y) * 800 + x) * 4 + 3] = uint8_t(255 - x * 255 / 799);
  const std::vector<uint8_t> pattern = picturewriter::WriteAcd(ramp);
  std::ofstream(folder_ + "ramp.acd", std::ios::binary)
      .write(reinterpret_cast<const char*>(pattern.data()), std::streamsize(pattern.size()));

  const ProgramResult result = Run("maskrun");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.boxes.empty());
  std::ifstream log(folder_ + "maskrun.log");
  std::string answers;
  std::getline(log, answers);
  EXPECT_EQ(answers, "1 1 1");

  auto green = [](uint32_t colour) { return int(colour >> 8 & 0xFF); };
  const SavedPicture end(folder_ + "mask_end.bmp");
  ASSERT_EQ(end.width, 800);
  for (const int32_t x : {0, 100, 400, 700, 799}) EXPECT_LT(green(end.At(x, 300)), 16) << x;
}

TEST_F(KelvosysProgram, CrossDrawOfAnOddWidthHaltsTheGame) {
  Stage("crossdraw801");
  const ProgramResult result = Run("crossdraw801");
  EXPECT_EQ(result.exitCode, -1);
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].title, "[QX-14] System Exception Halt!!");
}

}  // namespace
