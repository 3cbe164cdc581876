// The audio plug-in inside a running host with the real driver: a probe
// game plays through the service table on Wine's DirectSound.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using namespace testsupport;

TEST(AudioProgram, GamePlaysThroughTheServiceTableAndTheHostShutsTheDeviceDown) {
  const std::string folder = MakeProgramFolder("audio_program");
  CopyInto(DistFolder() + "marquell.exe", folder + "marquell.exe");
  CopyInto(DistFolder() + "device\\driver\\dxbridge.dll", folder + "device\\driver\\dxbridge.dll");
  CopyInto(DistFolder() + "device\\audio.dll", folder + "device\\audio.dll");
  CopyInto(TestBinFolder() + "audio_modules\\audio_probe_game.dll", folder + "game.dll");
  const ProgramResult result = RunProgram(folder + "marquell.exe", "", 120000);
  EXPECT_FALSE(result.timedOut);
  EXPECT_TRUE(result.boxes.empty());
  EXPECT_EQ(result.exitCode, 0) << "first failed check of the probe";
}

}  // namespace
