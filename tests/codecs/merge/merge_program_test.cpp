// The archive codec inside a running host: a game reads the fixture
// archive's members through the file device and the host's file search.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/codecs/merge/merge_fixture.h"
#include "tests/support/program_run.h"

namespace {

using namespace testsupport;

// Builds a program folder from the built host, its file device and codec, a driver module from the
// test build and the probe as the game. It then writes the fixture archive into the data folder
// and runs the program. The probe's answer arrives as the exit code, so 0 means that its checks
// passed.
TEST(MergeProgram, GameReadsMembersThroughTheFileDeviceAndTheSearch) {
  const std::string folder = MakeProgramFolder("merge_program");
  CopyInto(DistFolder() + "marquell.exe", folder + "marquell.exe");
  CopyInto(DistFolder() + "device\\file.dll", folder + "device\\file.dll");
  CopyInto(DistFolder() + "device\\codec\\mergecodec.dll", folder + "device\\codec\\mergecodec.dll");
  CopyInto(TestBinFolder() + "host_modules\\driver\\dxbridge.dll", folder + "device\\driver\\dxbridge.dll");
  CopyInto(TestBinFolder() + "merge_modules\\merge_probe_game.dll", folder + "game.dll");
  CreateDirectoryA((folder + "data").c_str(), nullptr);
  std::string error;
  const auto archive = WriteArchive(merge_fixture::kArchiveName, merge_fixture::Members(), &error);
  ASSERT_FALSE(archive.empty()) << error;
  std::ofstream out(folder + "data\\" + merge_fixture::kArchiveName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
  // Closing flushes the stream, so the check below covers the whole write and the host finds a
  // complete archive.
  out.close();
  ASSERT_TRUE(out.good());

  const ProgramResult result = RunProgram(folder + "marquell.exe");
  // A hang or a message box fails the test too, even with exit code 0.
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << "first failed check of the probe";
  EXPECT_TRUE(result.boxes.empty());
}

}  // namespace
