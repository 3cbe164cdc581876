// The picture_write command: raw RGBA files in, pictures out that the
// decoders read back, the .mcg's companion beside it, and refusals with
// exit code 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "codecs/image/mca_image.h"
#include "codecs/image/picture_requests.h"
#include "tests/codecs/image/picture_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Runs the command-line tool on one 12x6 image and decodes what it wrote, comparing pixels with
// the source. RunTool hands back the exit code and Read loads the output; the .acd is decoded
// first because its alpha goes into drawing the .mcg. All steps share one temporary folder named
// after the process id, and the raw input has to be on disk before the first run.
Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunTool(const std::string& arguments) {
  // A child that did not exit normally gives -1, which matches neither the 0 nor the 2 the test
  // expects.
  const int status = std::system((std::string(PICTURE_WRITE) + " " + arguments + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PictureWriteTool, WritesWhatTheDecodersRead) {
  const fs::path folder = fs::temp_directory_path() / ("picture_write_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const auto image = picturetest::MakeImage(12, 6, 2);
  const fs::path rgba = folder / "in.rgba";
  // The temporary stream is closed at the end of this statement, so the tool finds the complete
  // file.
  std::ofstream(rgba, std::ios::binary).write(reinterpret_cast<const char*>(image.pixels.data()),
                                               std::streamsize(image.pixels.size()));
  const std::string in = rgba.string(), out = (folder / "ev").string();

  ASSERT_EQ(RunTool("mcg 1 12 6 " + in + " " + out + ".mcg --scramble 9 --alpha"), 0);
  const Bytes mcg = Read(out + ".mcg");
  const Bytes acd = Read(out + ".acd");
  picture::AcdPicture alpha;
  ASSERT_TRUE(picture::DecodeAcd(acd.data(), uint32_t(acd.size()), &alpha));
  picturetest::GuardedSurface surface(12, 6);
  DecodeParams params = picturetest::Params(0, 0, 9);
  ASSERT_EQ(picture::DrawMcg(mcg.data(), uint32_t(mcg.size()), &alpha, params, surface.View()), 0);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 12; ++x) ASSERT_EQ(surface.At(x, y), picturetest::Argb(image, x, y, true));

  // Both frames come from the same raw file, the second placed at 3,2. The 40 given here has to be
  // passed to McaImage again.
  ASSERT_EQ(RunTool("mca 5 " + out + ".mca --bias 1 --scramble 40 12 6 0 0 " + in + " 12 6 3 2 " + in), 0);
  picture::McaImage mca(Read(out + ".mca"), 40);
  ASSERT_TRUE(mca.Valid());
  ASSERT_EQ(mca.FrameCount(), 2u);
  EXPECT_EQ(mca.Frame(1).x, 3);
  picturetest::GuardedSurface frame(12, 6);
  ASSERT_EQ(mca.DrawFrame(1, 0, 0, frame.View()), 0);
  EXPECT_EQ(frame.At(11, 5), picturetest::Argb(image, 11, 5, false));

  EXPECT_EQ(RunTool("mcg 9 12 6 " + in + " " + out + ".bad"), 2);
  // 13 x 6 pixels of four bytes would take 312 bytes, but the file holds 12 x 6 x 4 = 288.
  EXPECT_EQ(RunTool("mcg 6 13 6 " + in + " " + out + ".bad"), 2);  // size does not match the bytes
  EXPECT_EQ(RunTool("mca 6 " + out + ".bad 12 6 0 0 " + in), 2);   // frames carry no alpha
  EXPECT_FALSE(fs::exists(out + ".bad"));
  fs::remove_all(folder);
}

}  // namespace
