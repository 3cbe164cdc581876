// A transition in the real program: the host, the driver, the video and file
// devices, "maskextend" and a probe game (mask_probe_game.cpp) that answers
// the first failed check as exit code.
#include <gtest/gtest.h>

#include <fstream>

#include "codecs/image/writer/picture_writer.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::CopyInto;

// 800x600, bright on the left and dark on the right.
std::vector<uint8_t> LeftToRightPattern() {
  picturewriter::RgbaImage image{800, 600, std::vector<uint8_t>(800 * 600 * 4)};
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) image.pixels[(size_t(y) * 800 + x) * 4 + 3] = uint8_t(255 - x * 255 / 799);
  return picturewriter::WriteAcd(image);
}

TEST(MaskProgram, AnAppearingLayerIsHalfShownAt250MsAndWholeBy1s) {
  const std::string folder = testsupport::MakeProgramFolder("mask_program");
  const std::string dist = testsupport::DistFolder();
  CopyInto(dist + "marquell.exe", folder + "marquell.exe");
  CopyInto(dist + "device\\driver\\dxbridge.dll", folder + "device\\driver\\dxbridge.dll");
  CopyInto(dist + "device\\video.dll", folder + "device\\video.dll");
  CopyInto(dist + "device\\file.dll", folder + "device\\file.dll");
  CopyInto(dist + "device\\extend\\maskextend.dll", folder + "device\\extend\\maskextend.dll");
  CopyInto(testsupport::TestBinFolder() + "mask_modules\\game.dll", folder + "game.dll");
  const std::vector<uint8_t> pattern = LeftToRightPattern();
  std::ofstream(folder + "ramp.acd", std::ios::binary)
      .write(reinterpret_cast<const char*>(pattern.data()), std::streamsize(pattern.size()));

  const testsupport::ProgramResult result = testsupport::RunProgram(folder + "marquell.exe", "", 120000);
  EXPECT_FALSE(result.timedOut);
  EXPECT_TRUE(result.boxes.empty());
  EXPECT_EQ(result.exitCode, 0) << "first failed check";
}

}  // namespace
