// The video device in the real host with the real driver: a program folder
// with the host, the driver, the video device and a probe game
// (video_probe_game.cpp) that answers the first failed check as exit code.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using testsupport::CopyInto;

TEST(VideoProgram, ProbeGameReachesLayersAndSurfacesThroughTheServiceTable) {
  const std::string folder = testsupport::MakeProgramFolder("video_program");
  const std::string dist = testsupport::DistFolder();
  CopyInto(dist + "marquell.exe", folder + "marquell.exe");
  CopyInto(dist + "device\\driver\\dxbridge.dll", folder + "device\\driver\\dxbridge.dll");
  CopyInto(dist + "device\\video.dll", folder + "device\\video.dll");
  CopyInto(testsupport::TestBinFolder() + "video_modules\\game.dll", folder + "game.dll");
  const testsupport::ProgramResult result = testsupport::RunProgram(folder + "marquell.exe", "", 120000);
  EXPECT_FALSE(result.timedOut);
  EXPECT_TRUE(result.boxes.empty());
  EXPECT_EQ(result.exitCode, 0) << "first failed check";
}

}  // namespace
