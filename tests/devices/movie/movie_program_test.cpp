// Movies in the real host with the real devices, codecs and driver: a
// program folder with a loose movie and one inside an archive made by
// mrg_pack, and a probe game (movie_probe_game.cpp) that plays both through
// the service table and answers the first failed check as exit code.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using testsupport::CopyInto;

TEST(MovieProgram, LooseAndArchivedMoviesPlayToTheirEndThroughTheDevices) {
  const std::string folder = testsupport::MakeProgramFolder("movie_program");
  const std::string dist = testsupport::DistFolder();
  CopyInto(dist + "marquell.exe", folder + "marquell.exe");
  for (const char* module : {"driver\\dxbridge.dll", "video.dll", "audio.dll", "file.dll",
                             "resource.dll", "movie.dll", "codec\\mediacodec.dll",
                             "codec\\mergecodec.dll"})
    CopyInto(dist + "device\\" + module, folder + "device\\" + module);
  CopyInto(testsupport::TestBinFolder() + "movie_modules\\game.dll", folder + "game.dll");
  const std::string fixtures = MOVIE_FIXTURES "\\";
  CopyInto(fixtures + "bars.mpg", folder + "bars.mpg");
  // An LZSS member, unpacked by the archive codec as the file device reads it;
  // the packer runs beside the runtime libraries of the folder.
  CopyInto(MRG_PACK, folder + "mrg_pack.exe");
  const testsupport::ProgramResult packed = testsupport::RunProgram(
      folder + "mrg_pack.exe", "-m 1 movies.mrg " + fixtures + "bars_b.mpg=inside.mpg", 120000);
  ASSERT_EQ(packed.exitCode, 0);

  const testsupport::ProgramResult result = testsupport::RunProgram(folder + "marquell.exe", "", 150000);
  EXPECT_FALSE(result.timedOut);
  EXPECT_TRUE(result.boxes.empty());
  EXPECT_EQ(result.exitCode, 0) << "first failed check";
}

}  // namespace
