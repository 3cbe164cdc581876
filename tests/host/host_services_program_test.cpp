// File search, the codec chain, the extend dispatcher and the end-user font,
// driven by a probe game module inside a running host.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/icon_fixture.h"
#include "tests/host/program_folder.h"
#include "tests/support/program_run.h"

namespace {

using namespace hosttest;

// Hands the commands to the probe game as probe.txt, runs the host to its end and returns the log.
// The checks here do not stop the test, so callers assert the number of lines before they index
// them. The log is not cleared first: a test that runs twice in one folder deletes it in between.
std::vector<std::string> RunProbe(const Folder& folder, const std::string& commands) {
  WriteFile(folder, "probe.txt", commands);
  const auto result = testsupport::RunProgram(folder.path + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  const auto log = ReadLog(folder);
  EXPECT_GE(Find(log, "probe done"), 0) << Joined(log);
  return log;
}

// Drops the trailing backslash that Folder::path carries, giving the form in which the host
// reports folders. The path must not be empty.
std::string Program(const Folder& folder) { return folder.path.substr(0, folder.path.size() - 1); }

// Where a depth-first search of the tree meets NAME first (case-insensitive),
// following the directory search's own order.
std::string FirstFolderWith(const std::string& folder, const std::string& name) {
  // DirectoryOrder must leave out "." and "..", or the recursion would not end.
  for (const std::string& entry : DirectoryOrder(folder + "\\*")) {
    const std::string path = folder + "\\" + entry;
    if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
      // A subfolder is searched as soon as it is met, so a hit deep inside it wins over a file
      // that comes later in the folder above.
      const std::string found = FirstFolderWith(path, name);
      if (!found.empty()) return found;
    } else if (lstrcmpiA(entry.c_str(), name.c_str()) == 0) {
      // Only files count as a hit; a folder of that name is entered like the others.
      return folder;
    }
  }
  return "";
}

// Keeps the log's order, so the n-th line kept belongs to the n-th command of that kind. rfind
// with position 0 matches only at the start of a line.
std::vector<std::string> Starting(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : log)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

TEST(HostSearch, FindsByNameOnDiskThenAmongArchiveMembers) {
  const Folder folder = Stage("search", "probe_services");
  // Two files share one name and differ in size, 5 and 7 bytes, so the size in the answer tells
  // which of them was found.
  WriteFile(folder, "data\\deep\\Target.TXT", "12345");
  WriteFile(folder, "other\\target.txt", "1234567");
  WriteFile(folder, "data\\deep\\y.bin", "");
  WriteFile(folder, "sub\\表.txt", "12");  // the kanji's second byte is a backslash
  const std::string base = Program(folder);
  // The number after the name, in hexadecimal, chooses where to look. The answers below fix its
  // meaning: member.alpha is found with 2 but not with 1, and with 0 not even a file that exists
  // on disk is found.
  const auto log = RunProbe(folder, "find target.txt 1\n"
                                    "find data\\deep\\target.txt 1\n"
                                    "find " + base + "\\other\\TARGET.txt 1\n"
                                    "find missing.txt ffffffff\n"
                                    "find member.alpha 1\n"
                                    "find member.alpha 2\n"
                                    "find target.txt 0\n"
                                    "find 表.txt 1\n");
  const auto finds = Starting(log, "find ");
  ASSERT_EQ(finds.size(), 8u) << Joined(log);
  // Which of the two files a bare name meets first depends on the file system's order, so the
  // expected folder is worked out by the same walk and not written down.
  const std::string first = FirstFolderWith(base, "target.txt");
  const std::string size = first.find("deep") != std::string::npos ? "5" : "7";
  // An answer reads name, folder, full path and size. The name is spelled as it was asked for, not
  // as on disk: the file in data\deep is Target.TXT.
  EXPECT_EQ(finds[0], "find 0 target.txt|" + first + "|" + first + "\\target.txt|" + size);
  EXPECT_EQ(finds[1], "find 0 target.txt|" + base + "\\data\\deep|" + base + "\\data\\deep\\target.txt|5");
  EXPECT_EQ(finds[2], "find 0 TARGET.txt|" + base + "\\other|" + base + "\\other\\TARGET.txt|7");
  // For a failed search only the result is compared, since the remaining fields are not part of
  // what is tested.
  EXPECT_EQ(finds[3].substr(0, 8), "find -1 ");
  EXPECT_EQ(finds[4].substr(0, 8), "find -1 ");
  EXPECT_EQ(finds[5].substr(0, 7), "find 0 ");
  EXPECT_EQ(finds[6].substr(0, 8), "find -1 ");
  EXPECT_EQ(finds[7], "find 0 表.txt|" + base + "\\sub|" + base + "\\sub\\表.txt|2");
}

TEST(HostSearch, FindAllListsTheStartFolderFirstThenEachFolderBelow) {
  const Folder folder = Stage("findall", "probe_services");
  WriteFile(folder, "a.mrg", "");
  WriteFile(folder, "b.mrg", "");
  WriteFile(folder, "sub\\c.mrg", "");
  WriteFile(folder, "sub\\inner\\d.mrg", "");
  const std::string base = Program(folder);
  const auto matches = Starting(RunProbe(folder, "findall *.mrg\n"), "match ");
  ASSERT_EQ(matches.size(), 4u);
  // Within a folder the list runs against the directory search's order.
  const auto top = DirectoryOrder(base + "\\*.mrg");
  ASSERT_EQ(top.size(), 2u);
  // If the directory search answers a.mrg and then b.mrg, the matches start with b.mrg, followed
  // by a.mrg. The files in sub and sub\inner come after both. The files are empty, hence the size
  // 0.
  EXPECT_EQ(matches[0], "match 0 " + top[1] + "|" + base + "|" + base + "\\" + top[1] + "|0");
  EXPECT_EQ(matches[1], "match 0 " + top[0] + "|" + base + "|" + base + "\\" + top[0] + "|0");
  EXPECT_EQ(matches[2], "match 0 c.mrg|" + base + "\\sub|" + base + "\\sub\\c.mrg|0");
  EXPECT_EQ(matches[3], "match 0 d.mrg|" + base + "\\sub\\inner|" + base + "\\sub\\inner\\d.mrg|0");
}

TEST(HostSearch, LinkedFoldersAreNotFollowed) {
  // A link below the program folder back to it would make the tree endless.
  RemoveTree(testsupport::TestBinFolder() + "folders\\search_loop");
  const Folder folder = Stage("search_loop", "probe_services");
  WriteFile(folder, "data\\inner\\x.txt", "1");
  const std::string base = Program(folder);
  // Following this link would lead from the program folder through data\inner\back to the program
  // folder again, without end.
  ASSERT_TRUE(MakeFolderLink(base + "\\data\\inner\\back", base));
  WriteFile(folder, "elsewhere\\only.txt", "1");
  // This link makes no loop but offers a second way to only.txt, which would then be listed twice.
  ASSERT_TRUE(MakeFolderLink(base + "\\data\\away", base + "\\elsewhere"));
  const auto log = RunProbe(folder, "find missing.txt 1\nfind x.txt 1\nfindall *.txt\n");
  const auto finds = Starting(log, "find ");
  ASSERT_EQ(finds.size(), 2u) << Joined(log);
  // A name that exists nowhere forces the search through the whole tree, so this answer comes only
  // if the walk ends.
  EXPECT_EQ(finds[0].substr(0, 8), "find -1 ");
  EXPECT_EQ(finds[1], "find 0 x.txt|" + base + "\\data\\inner|" + base + "\\data\\inner\\x.txt|1");
  const auto matches = Starting(log, "match ");
  // probe.txt, x.txt and only.txt, each once, by their own folders.
  EXPECT_EQ(matches.size(), 3u) << Joined(log);
  for (const std::string& match : matches) {
    // The links' own paths: the program folder's path may hold these words.
    EXPECT_EQ(match.find("\\inner\\back"), std::string::npos) << match;
    EXPECT_EQ(match.find("\\data\\away"), std::string::npos) << match;
  }
  // The links are taken away with the tree, so that they do not stay on disk after the test.
  RemoveTree(base);
}

// An unknown key answers -1 with no object, and the control command arrives at the extend as
// TickAll. The last command walks one call object through its life: create, Command, running
// state, Control, Release. The extend's own line precedes the probe's answer each time, as it is
// written during the call.
TEST(HostExtends, CreateCallControlAndTickByKey) {
  const Folder folder = Stage("extends", "probe_services");
  const auto log = RunProbe(folder, "create 20202\ncontrol 10000\ncall 10101\n");
  ExpectInOrder(log, {"create -1 none", "extend TickAll", "control -1", "create 0 call",
                      "extend call Command 4 321", "command 0", "running 0 1", "extend call Control 0", "start 0",
                      "extend call Release", "release 0"});
}

// With no extend loaded the answer is -2, which keeps this case apart from the -1 for a key that
// no extend knows.
TEST(HostExtends, WithoutExtendsCreateAndTickAnswerMinusTwo) {
  Modules modules;
  modules.extend = false;
  const Folder folder = Stage("no_extends", "probe_services", modules);
  ExpectInOrder(RunProbe(folder, "create 10101\ncontrol 10000\n"), {"create -2 none", "control -2"});
}

TEST(HostWindow, ClassIconIsTheProgramsIcon) {
  const Folder folder = Stage("class_icon", "probe_services");
  EXPECT_GE(Find(RunProbe(folder, "classicon\n"), "class icon set"), 0);
}

TEST(HostWindow, GameClockStandsStillWhileMinimised) {
  const Folder folder = Stage("minimise", "probe_services");
  ExpectInOrder(RunProbe(folder, "minimise\n"), {"minimised clock advanced 0", "active clock advanced yes"});
}

TEST(HostWindow, AltEnterSwitchesOnTheMainThreadAndTheGameSwitchesBack) {
  const Folder folder = Stage("alt_enter", "probe_services");
  // In full screen the window is moved up and left by its frame and caption, so that the client
  // area starts at the screen's corner. With a frame of 3 and a caption of 19 pixels the corner is
  // "-3 -22".
  const std::string corner = std::to_string(-GetSystemMetrics(SM_CXDLGFRAME)) + " " +
                             std::to_string(-(GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION)));
  ExpectInOrder(RunProbe(folder, "altenter\n"), {"driver SetFullScreen 1", "full screen 1 at " + corner,
                                                  "driver SetFullScreen 0", "windowed 0", "full screen 0"});
}

TEST(HostWindow, CursorAndIconFilesThroughTheFileDevice) {
  Modules modules;
  // The cursor and icon files have to be read from disk, which needs the real file device in place
  // of the test one.
  modules.realFileDevice = true;
  const Folder folder = Stage("cursor", "probe_services", modules);
  const auto cursor = IconFile(2, 32, 1, 5, 7);
  const auto icon = IconFile(1, 48, 8);
  WriteFile(folder, "cursors\\point.cur", std::string(cursor.begin(), cursor.end()));
  WriteFile(folder, "game.ico", std::string(icon.begin(), icon.end()));
  WriteFile(folder, "short.cur", std::string(cursor.begin(), cursor.begin() + 40));
  // Only a file that cannot be found answers -1. The cut-off cursor file is found, so it answers
  // 0, but the class cursor goes back to the arrow, just as it does for "-". The 5 and 7 given to
  // IconFile come back in the first class cursor line.
  ExpectInOrder(RunProbe(folder, "cursor point.cur\ncursor -\ncursor missing.cur\ncursor short.cur\n"
                                 "icon game.ico\nclassicon\nicon missing.ico\n"),
                {"cursor 0", "class cursor 5 7", "cursor 0", "class cursor arrow", "cursor -1", "cursor 0",
                 "class cursor arrow", "icon 0", "class icon set", "icon -1"});
}

// Writes the window position the next run will read, x in the high word and y in the low word. The
// key is created if it is missing.
void SetScreenValue(DWORD value) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\game", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "screen", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

TEST(HostWindow, StoredPositionIsKeptOnTheScreen) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The stored position is that of the outer window, so the limits need its full size: with frames
  // of 3 and a caption of 19 pixels, 806 by 625.
  const int outerWidth = 800 + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int outerHeight = 600 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  struct Case {
    DWORD stored;
    int left, top;
  };
  // On a 1024x768 screen with that 806x625 window, the second case stores 924, 718 and expects
  // 218, 143. The third stores 0x80108000, whose halves 0x8010 and 0x8000 both have the top bit
  // set, and expects 0, 0.
  const Case cases[] = {
      {DWORD(30) << 16 | 40, 30, 40},
      // Past the right and bottom edges: moved back so that the window ends there.
      {DWORD(screenWidth - 100) << 16 | DWORD(screenHeight - 50), screenWidth - outerWidth,
       screenHeight - outerHeight},
      // A negative x and a y of 0x8000 or more place it at the edge.
      {0x80100000u | 0x8000u, 0, 0},
  };
  const Folder folder = Stage("stored_position", "probe_services");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetScreenValue(c.stored);
    // The folder is shared by the cases; a window line left from an earlier run could otherwise be
    // taken for this one's.
    DeleteFileA(folder.log.c_str());
    const auto log = RunProbe(folder, "windowrect\n");
    EXPECT_GE(Find(log, "window " + std::to_string(c.left) + " " + std::to_string(c.top) + " " +
                            std::to_string(outerWidth) + " " + std::to_string(outerHeight)),
              0)
        << Joined(log);
  }
  // Clears the position so that later runs start without one.
  RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\game");
}

// Runs the probe with Wine reporting VERSION as the system's version.
std::vector<std::string> RunAsVersion(const Folder& folder, const char* version, const std::string& commands,
                                      std::vector<testsupport::SeenBox>* boxes) {
  // Wine reads settings for a single program from this key by the name of its executable, so only
  // marquell.exe sees the other version.
  const char key[] = "Software\\Wine\\AppDefaults\\marquell.exe";
  HKEY handle;
  RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
  RegSetValueExA(handle, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), DWORD(strlen(version) + 1));
  RegCloseKey(handle);
  WriteFile(folder, "probe.txt", commands);
  const auto result = testsupport::RunProgram(folder.path + "marquell.exe");
  // The key has to go right after the run, or later runs of marquell.exe would still report this
  // version.
  RegDeleteTreeA(HKEY_CURRENT_USER, key);
  EXPECT_EQ(result.exitCode, 0);
  *boxes = result.boxes;
  return ReadLog(folder);
}

TEST(HostWindow, DepthChangeIsAcceptedOnLaterSystemsAndUndoneOnWindows2000) {
  const Folder folder = Stage("display_change", "probe_services");
  std::vector<testsupport::SeenBox> boxes;
  // Accepted: no warning, and the switch requests still work.
  auto log = RunAsVersion(folder, "winxp", "displaychange 8\naltenter\n", &boxes);
  EXPECT_TRUE(boxes.empty());
  ExpectInOrder(log, {"display changed", "driver SetFullScreen 1", "probe done"});
  // Windows 2000: the next pump warns once and restores the start-up depth.
  DeleteFileA(folder.log.c_str());
  // The same folder and the same display change as above; only the reported version differs, so
  // the warning box can come from nothing else.
  log = RunAsVersion(folder, "win2k", "displaychange 8\n", &boxes);
  ASSERT_EQ(boxes.size(), 1u) << Joined(log);
  EXPECT_EQ(boxes[0].title, "[QX-14] Video Device Warning!!");
  EXPECT_EQ(boxes[0].text,
            "Windows 2000のＯＳ環境下では、システム実行中に色深度を変更する事は出来ません。\n"
            "色深度を変更する場合は、システム終了後に色深度を変更して下さい。\n\n"
            "[OK]ボタンを押すとシステム起動時の色深度に変更されます。");
}

// The end-user font keys.
const char kCodePageKey[] = "EUDC\\932";

// Writes a text value below HKEY_CURRENT_USER. The size passed includes the terminating zero, as
// the registry expects for REG_SZ.
void SetText(const char* key, const char* name, const std::string& text) {
  HKEY handle;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
  RegCloseKey(handle);
}

void SetNumber(const char* key, const char* name, DWORD value) {
  HKEY handle;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(handle);
}

// Answers "(none)" for a missing key, a missing value and a value that is not text, so a
// comparison with it also covers a key that was removed as a whole.
std::string Text(const char* key, const char* name) {
  char value[512] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return "(none)";
  return value;
}

// Accepts only a REG_DWORD. A number that was put back as text would read as 0xFFFFFFFF, which is
// how the test on types notices it.
DWORD Number(const char* key, const char* name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return 0xFFFFFFFF;
  return value;
}

// Gives each test an empty EUDC key, no lasting copy from an earlier run and a program folder of
// its own, named after the test. It works on the real keys of the current user and deletes
// whatever EUDC held before.
class EudcFont : public testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, "EUDC");
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\EudcLinks");
    folder_ = Stage(testing::UnitTest::GetInstance()->current_test_info()->name(), "probe_services");
    WriteFile(folder_, "fonts\\EUDC.TTE", "font");
    // Lower case on purpose, although the file is written as EUDC.TTE: the file search answers
    // with the name as it was asked for.
    fontPath_ = Program(folder_) + "\\fonts\\eudc.tte";
  }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "EUDC"); }
  Folder folder_;
  std::string fontPath_;
};

// There was nothing to put back, so the value must be gone after the run and not be left empty or
// naming the game's font. The eudc line in the log shows that the font was in use in between.
TEST_F(EudcFont, UserWithoutKeysHasNoDefaultAfterTheRun) {
  const auto log = RunProbe(folder_, "eudc\n");
  EXPECT_GE(Find(log, "eudc " + fontPath_), 0) << Joined(log);
  EXPECT_EQ(Text(kCodePageKey, "SystemDefaultEUDCFont"), "(none)");
}

TEST_F(EudcFont, UsersLinksAndDefaultComeBackWithTheirTypes) {
  const std::string previous = folder_.path + "old.tte";
  WriteFile(folder_, "old.tte", "old");
  SetText("EUDC", "SystemDefaultEUDCFont", "x");
  SetText(kCodePageKey, "SystemDefaultEUDCFont", previous);
  SetText(kCodePageKey, "ＭＳ ゴシック", "C:\\link.tte");
  // A number among the text values: the host has to keep each value's type when it saves and
  // restores the key.
  SetNumber(kCodePageKey, "Number", 5);
  const auto log = RunProbe(folder_, "eudc\n");
  EXPECT_GE(Find(log, "eudc " + fontPath_), 0) << Joined(log);
  EXPECT_EQ(Text(kCodePageKey, "SystemDefaultEUDCFont"), previous);
  EXPECT_EQ(Text(kCodePageKey, "ＭＳ ゴシック"), "C:\\link.tte");
  EXPECT_EQ(Number(kCodePageKey, "Number"), 5u);
}

TEST_F(EudcFont, PreviousDefaultOfTheLongestPathComesBack) {
  // Fills the name so that the whole path has MAX_PATH - 1 = 259 characters, the most that fits in
  // a MAX_PATH buffer with its terminating zero. With a folder path of 60 characters that is 195
  // times p and the 4 of ".tte".
  const std::string name = std::string(MAX_PATH - 1 - folder_.path.size() - 4, 'p') + ".tte";
  const std::string previous = folder_.path + name;
  ASSERT_EQ(previous.size(), size_t(MAX_PATH - 1));
  WriteFile(folder_, name, "old");
  SetText(kCodePageKey, "SystemDefaultEUDCFont", previous);
  const auto log = RunProbe(folder_, "eudc\n");
  EXPECT_GE(Find(log, "eudc " + fontPath_), 0) << Joined(log);
  EXPECT_EQ(Text(kCodePageKey, "SystemDefaultEUDCFont"), previous);
}

// The default already names the game's own font and there is no lasting copy, so it is no choice
// of the user's. Restoring it would leave the game's font in place after the run; it is removed
// instead.
TEST_F(EudcFont, LeftOverOwnDefaultIsRemoved) {
  SetText(kCodePageKey, "SystemDefaultEUDCFont", fontPath_);
  RunProbe(folder_, "eudc\n");
  EXPECT_EQ(Text(kCodePageKey, "SystemDefaultEUDCFont"), "(none)");
}

TEST_F(EudcFont, DefaultKeptByARunThatDiedComesBack) {
  // A run died with the game's font as the default and the user's in the
  // lasting copy: the next run puts the user's back at its end.
  const std::string previous = folder_.path + "old.tte";
  WriteFile(folder_, "old.tte", "old");
  // The lasting copy is what sets this case apart from the one before: the current default is
  // again the game's font, but here a user's value is known and must win.
  SetText("SOFTWARE\\Tavik\\Marquell\\EudcLinks", "SystemDefaultEUDCFont", previous);
  SetText(kCodePageKey, "SystemDefaultEUDCFont", fontPath_);
  const auto log = RunProbe(folder_, "eudc\n");
  EXPECT_GE(Find(log, "eudc " + fontPath_), 0) << Joined(log);
  EXPECT_EQ(Text(kCodePageKey, "SystemDefaultEUDCFont"), previous);
}

TEST_F(EudcFont, RunningProgramKeepsTheUsersDefaultInTheLastingCopy) {
  const std::string previous = folder_.path + "old.tte";
  WriteFile(folder_, "old.tte", "old");
  SetText(kCodePageKey, "SystemDefaultEUDCFont", previous);
  // eudcbackup reads the lasting copy while the host is still running. After the run the copy must
  // be gone, or the next run would take it for the remains of one that died.
  const auto log = RunProbe(folder_, "eudc\neudcbackup\n");
  EXPECT_GE(Find(log, "eudc backup " + previous), 0) << Joined(log);
  EXPECT_EQ(Text("SOFTWARE\\Tavik\\Marquell\\EudcLinks", "SystemDefaultEUDCFont"), "(none)");
}

// Does without the fixture, so no font file is put into the folder. The probe gets no commands
// either: the request to the codecs comes from the host's own search.
TEST(HostEudcFont, FontIsLookedForOnceTheCodecsRun) {
  // Without the font on disk the search asks the archives, which must have
  // started.
  const Folder folder = Stage("eudc_archive", "probe_services");
  const auto log = RunProbe(folder, "");
  // Looks for the first log line in which a codec is asked; the index stays -1 if that never
  // happens.
  int asked = -1;
  for (int i = 0; i < int(log.size()) && asked < 0; ++i)
    if (log[i].rfind("codec ", 0) == 0 && log[i].find(" GetInfo 2 ") != std::string::npos) asked = i;
  ASSERT_GE(asked, 0) << Joined(log);
  EXPECT_LT(Find(log, "codec alpha Start"), asked);
  EXPECT_LT(Find(log, "codec beta Start"), asked);
  // Needed besides the comparisons above: a missing Start line gives -1, which is also less than
  // the index of the request.
  EXPECT_GE(Find(log, "codec alpha Start"), 0);
  EXPECT_GE(Find(log, "codec beta Start"), 0);
}

TEST_F(EudcFont, HardwareFaultInTheGameHaltsAndStillRestores) {
  // The fault ends the game like any exception: the halt box, the quit, the
  // whole tear-down (the previous default back), exit code -1.
  const std::string previous = folder_.path + "old.tte";
  WriteFile(folder_, "old.tte", "old");
  for (const char* fault : {"null", "divide"}) {
    SCOPED_TRACE(fault);
    // Each round starts from the user's default and an empty log, so the second fault is not
    // judged by what the first one left behind.
    SetText(kCodePageKey, "SystemDefaultEUDCFont", previous);
    DeleteFileA(folder_.log.c_str());
    WriteFile(folder_, "probe.txt", std::string("eudc\nfault ") + fault + "\n");
    // RunProbe does not fit here, as it expects exit code 0 and "probe done", and this run reaches
    // neither.
    const auto result = testsupport::RunProgram(folder_.path + "marquell.exe");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].title, "[QX-14] System Exception Halt!!");
    EXPECT_EQ(result.boxes[0].text, "実行中に例外エラーが発生しました。");
    const auto log = ReadLog(folder_);
    // This line would mean that the probe carried on after the fault.
    EXPECT_EQ(Find(log, "fault survived"), -1) << Joined(log);
    ExpectInOrder(log, {"eudc " + fontPath_, std::string("fault ") + fault, "video 34 1 -2", "movie 6c 1",
                        "audio 54 1", "unload file", "driver Shutdown"});
    EXPECT_EQ(Text(kCodePageKey, "SystemDefaultEUDCFont"), previous);
  }
}

// The kept link and the one now under the key are merged: the first comes back and the second is
// not lost. Once they are restored, the key with the lasting copy must no longer open.
TEST_F(EudcFont, LinksKeptByARunThatDiedComeBack) {
  SetText("SOFTWARE\\Tavik\\Marquell\\EudcLinks", "Link", "C:\\kept.tte");
  SetText(kCodePageKey, "Other", "C:\\other.tte");
  RunProbe(folder_, "eudc\n");
  EXPECT_EQ(Text(kCodePageKey, "Link"), "C:\\kept.tte");
  EXPECT_EQ(Text(kCodePageKey, "Other"), "C:\\other.tte");
  HKEY backup;
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Tavik\\Marquell\\EudcLinks", 0, KEY_READ, &backup),
            ERROR_SUCCESS);
}

}  // namespace
