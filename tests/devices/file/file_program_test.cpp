// The file plug-in inside a running host: found by the host's search, its
// archive fallback answered by a codec of the host's chain, and reached by
// the game through the service table.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/program_run.h"

namespace {

using namespace testsupport;

// A failed assertion leaves this helper only; the calling test goes on. Binary mode keeps the byte
// count equal to the text's length.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

// Builds a program folder, runs the host in it as a separate process, then judges the exit code
// and the file left on disk.
TEST(FileProgram, GameOpensReadsAndWritesThroughTheServiceTable) {
  const std::string folder = MakeProgramFolder("file_program");
  CopyInto(DistFolder() + "marquell.exe", folder + "marquell.exe");
  CopyInto(DistFolder() + "device\\file.dll", folder + "device\\file.dll");
  CopyInto(TestBinFolder() + "host_modules\\driver\\dxbridge.dll", folder + "device\\driver\\dxbridge.dll");
  // The stub goes where codecs are searched for, and the probe below takes the name of the game
  // module.
  CopyInto(TestBinFolder() + "file_modules\\stubfile.dll", folder + "device\\codec\\stubfile.dll");
  CopyInto(TestBinFolder() + "file_modules\\file_probe_game.dll", folder + "game.dll");
  CreateDirectoryA((folder + "data").c_str(), nullptr);
  CreateDirectoryA((folder + "data\\deep").c_str(), nullptr);
  CreateDirectoryA((folder + "data\\deep\\er").c_str(), nullptr);
  CreateDirectoryA((folder + "savedata").c_str(), nullptr);
  WriteText(folder + "data\\deep\\er\\story.txt", "story text");
  WriteText(folder + "data\\empty.bin", "");
  // The folder path ends in a separator, so this names a file in its parent. It must exist during
  // the run, or the probe's refusals would prove nothing.
  const std::string outside = folder + "..\\file_program_outside.txt";
  WriteText(outside, "outside");

  const ProgramResult result = RunProgram(folder + "marquell.exe");
  // Removed before the checks, as it lies outside the program folder.
  DeleteFileA(outside.c_str());
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << "first failed check of the probe";
  // Read after the process has ended, so this sees what reached the disk and not a view the host
  // still holds.
  std::ifstream written(folder + "savedata\\w.bin", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), "zzzzz");
}

}  // namespace
