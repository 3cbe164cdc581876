// The lorvance plug-in inside a running host: it binds, hands over its
// device, and answers the game through the service table's script entries.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using namespace testsupport;

TEST(LorvanceProgram, GameReachesTheScriptEngineThroughTheServiceTable) {
  const std::string folder = MakeProgramFolder("lorvance_program");
  CopyInto(DistFolder() + "marquell.exe", folder + "marquell.exe");
  CopyInto(DistFolder() + "device\\lorvance.dll", folder + "device\\lorvance.dll");
  CopyInto(TestBinFolder() + "host_modules\\driver\\dxbridge.dll",
           folder + "device\\driver\\dxbridge.dll");
  CopyInto(TestBinFolder() + "lorvance_probe_game.dll", folder + "game.dll");

  const ProgramResult result = RunProgram(folder + "marquell.exe");
  EXPECT_FALSE(result.timedOut);
  // The probe answers the number of its first failed check.
  EXPECT_EQ(result.exitCode, 0);
  // Contexts make the save folder under the program folder.
  const DWORD attributes = GetFileAttributesA((folder + "savedata").c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
