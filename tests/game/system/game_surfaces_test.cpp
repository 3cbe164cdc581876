// The game's surfaces over memory surfaces: the picture-name rule and its
// bound, loading, the pixel slots with their locks, and SaveBmp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/system/exception_class.h"
#include "game/system/file_names.h"
#include "game/system/game_surfaces.h"
#include "tests/game/system/memory_video.h"

namespace {

using frameworktest::MemoryPicture;
using frameworktest::MemoryVideo;

TEST(FileNamesTest, PictureNamesFollowTheFirstExtensionFoundOrGetMcg) {
  // A name without a known extension gets .MCG, and one that has it keeps its spelling. Text after
  // the extension is cut, so "ev02.mcgold" ends as "ev02.mcg".
  const struct {
    const char* given;
    const char* completed;
  } cases[] = {
      {"bg01", "bg01.MCG"},
      {"face_a.bmp", "face_a.bmp"},
      {"ev02.mcgold", "ev02.mcg"},
      {"ev03.MCA", "ev03.MCA"},
  };
  for (const auto& c : cases) {
    FrameworkName out;
    ASSERT_TRUE(CompletePictureName(c.given, out)) << c.given;
    EXPECT_STREQ(out, c.completed) << c.given;
  }
}

TEST(FileNamesTest, NamesThatDoNotFitWithTheirExtensionAreRefused) {
  FrameworkName out;
  // With the four characters of ".MCG", 59 letters make 63 and leave room for the terminator; 60
  // make 64 and do not.
  const std::string fits(59, 'a'), tooLong(60, 'a');
  EXPECT_TRUE(CompletePictureName(fits.c_str(), out));
  EXPECT_EQ(std::strlen(out), 63u);
  EXPECT_FALSE(CompletePictureName(tooLong.c_str(), out));
  EXPECT_FALSE(AppendUnlessPresent(std::string(64, 'b').c_str(), "", out));
}

class GameSurfacesTest : public testing::Test {
 protected:
  // Stores a picture of a single colour under the exact name given, extension included, because
  // the search compares whole names.
  void AddPicture(const std::string& name, int32_t width, int32_t height, uint32_t pixel) {
    video_.pictures[name] = MemoryPicture{width, height, std::vector<uint32_t>(size_t(width) * height, pixel)};
  }

  MemoryVideo video_;
};

TEST_F(GameSurfacesTest, LoadFindsTheCompletedNameAndDecodesWithTheGameKey) {
  AddPicture("bg01.MCG", 4, 3, 0xFF123456);
  _FILESURFACE surface("bg01");
  int32_t width = 0, height = 0;
  ASSERT_EQ(surface.GetSize(&width, &height), 1);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 3);
  // (3, 2) is the last pixel of the 4 by 3 picture, so the decode must have reached the end.
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 3, 2), 0xFF123456u);
  EXPECT_EQ(video_.lastKey, kGamePictureKey);
}

TEST_F(GameSurfacesTest, MissingBitmapAndOverlongPicturesLoadNothing) {
  AddPicture("shot.bmp", 2, 2, 0xFFFFFFFF);  // found, but no codec reads bitmaps
  // The answer tells only whether the name could be completed: a missing picture and a bitmap
  // still answer 1, while 61 letters plus ".MCG" do not fit and answer 0. The null handle is what
  // shows that nothing was loaded.
  const struct {
    std::string name;
    int answer;
  } cases[] = {{"nothere", 1}, {"shot.bmp", 1}, {std::string(61, 'x'), 0}};
  for (const auto& c : cases) {
    _FILESURFACE surface;
    EXPECT_EQ(surface.Load(c.name.c_str()), c.answer) << c.name;
    EXPECT_EQ(surface.GetHandle(), nullptr) << c.name;
  }
  // OpenMedia records each request before checking it, so an empty list means that no decode was
  // even tried.
  EXPECT_TRUE(video_.requests.empty());
}

TEST_F(GameSurfacesTest, LoadIntoDecodesOnlyAPictureOfTheSurfacesSize) {
  AddPicture("same.MCG", 2, 2, 0xFF00FF00);
  AddPicture("other.MCG", 3, 2, 0xFFFF0000);
  _FILESURFACE surface(2, 2);
  // A picture of another size also answers 1, but the surface keeps the opaque black it was
  // created with.
  EXPECT_EQ(surface.LoadInto("other"), 1);
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 0, 0), 0xFF000000u);
  EXPECT_EQ(surface.LoadInto("same"), 1);
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 1, 1), 0xFF00FF00u);
}

TEST_F(GameSurfacesTest, PixelSlotsWorkUnderAWriteLockAndKeepToTheSurface) {
  _FILESURFACE surface(4, 2);
  // Starting at (2, 1) in a 4 by 2 surface, only columns 2 and 3 of row 1 are left after clipping.
  // The fill also sets alpha to 0xFF.
  ASSERT_EQ(surface.FillRect(0x102030, 2, 1, 10, 10), 1);  // reaches past the edges
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 3, 1), 0xFF102030u);
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 1, 1), 0xFF000000u);
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 3, 0), 0xFF000000u);

  ASSERT_EQ(surface.Fill(0xFFFFFF), 1);
  ASSERT_EQ(surface.SetAlphaRect(128, 0, 0, 1, 1), 1);
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 0, 0), 0x80FFFFFFu);
  // Only the alpha byte changes, so the white stays beneath a fully transparent pixel.
  ASSERT_EQ(surface.SetAlphaAll(0), 1);
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 2, 1), 0x00FFFFFFu);

  video_.SetPixel(surface.GetHandle(), 0, 0, 0xFF6496C8);  // (100, 150, 200)
  ASSERT_EQ(surface.ColourFilter(0, 0, 1, 1, 3), 1);
  EXPECT_EQ(video_.PixelAt(surface.GetHandle(), 0, 0), 0xFF836D4Fu);  // (131, 109, 79)
  // Every pixel operation above has to lock for writing and release its lock again, which the
  // count of open locks confirms.
  for (int mode : video_.lockModes) EXPECT_EQ(mode, kLockExclusive);
  EXPECT_EQ(video_.OpenLocks(), 0u);
}

TEST_F(GameSurfacesTest, OperationsWhoseLockFailsAnswerZero) {
  _FILESURFACE surface(2, 2);
  video_.failLocks = true;
  EXPECT_EQ(surface.Fill(0x123456), 0);
  EXPECT_EQ(surface.ColourKeyToAlpha(0), 0);
  EXPECT_EQ(surface.SaveBmp("shot"), 0);
  // Opening a file for writing creates its entry at once, so the empty map shows that no file was
  // opened after the failed lock.
  EXPECT_TRUE(video_.files.empty());
  // A surface object that holds no picture refuses the operation as well.
  _FILESURFACE none;
  EXPECT_EQ(none.SetAlphaAll(1), 0);
}

TEST_F(GameSurfacesTest, MirrorReversesRowsAndRefusesItsOwnSurface) {
  _FILESURFACE source(3, 1), target(3, 1);
  video_.SetPixel(source.GetHandle(), 0, 0, 0xFF0000AA);
  video_.SetPixel(source.GetHandle(), 1, 0, 0xFF0000BB);
  video_.SetPixel(source.GetHandle(), 2, 0, 0xFF0000CC);
  // The three columns land in reverse order: AA BB CC becomes CC BB AA.
  ASSERT_EQ(target.Mirror(0, 0, 3, 1, &source, 0, 0), 1);
  EXPECT_EQ(video_.PixelAt(target.GetHandle(), 0, 0), 0xFF0000CCu);
  EXPECT_EQ(video_.PixelAt(target.GetHandle(), 2, 0), 0xFF0000AAu);
  EXPECT_EQ(target.Mirror(0, 0, 3, 1, &target, 0, 0), 0);
  // Columns 1 to 3 would be needed, but the target ends at column 2; the call is refused, not
  // clipped.
  EXPECT_EQ(target.Mirror(1, 0, 3, 1, &source, 0, 0), 0);  // would reach past the edge
}

TEST_F(GameSurfacesTest, OpacityIsReadUnderAReadLockOnlyInside) {
  _FILESURFACE surface(2, 1);
  video_.SetPixel(surface.GetHandle(), 1, 0, 0xFE000000);
  EXPECT_EQ(surface.IsOpaqueAt(0, 0), 1);
  // Only alpha 0xFF counts as opaque; 0xFE already fails.
  EXPECT_EQ(surface.IsOpaqueAt(1, 0), 0);
  // Cleared so that the check below sees only the locks of the outside position, which must take
  // none.
  video_.lockModes.clear();
  EXPECT_EQ(surface.IsOpaqueAt(2, 0), 0);
  EXPECT_TRUE(video_.lockModes.empty());
}

TEST_F(GameSurfacesTest, CopyAlphaTakesOnlyTheSourcesAlpha) {
  _FILESURFACE source(2, 1), target(2, 1);
  video_.SetPixel(source.GetHandle(), 1, 0, 0x40ABCDEF);
  target.Fill(0x010203);
  ASSERT_EQ(target.CopyAlpha(0, 0, 2, 1, &source, 0, 0), 1);
  // The alpha 0x40 comes from the source, while the colour 0x010203 stays the target's own.
  EXPECT_EQ(video_.PixelAt(target.GetHandle(), 1, 0), 0x40010203u);
  EXPECT_EQ(video_.PixelAt(target.GetHandle(), 0, 0), 0xFF010203u);
}

TEST_F(GameSurfacesTest, SaveBmpWritesTheSurfaceAsABottomUpFile) {
  _FILESURFACE surface(3, 2);
  surface.Fill(0x123456);
  video_.SetPixel(surface.GetHandle(), 0, 1, 0xFFABCDEF);  // first pixel of the last row
  ASSERT_EQ(surface.SaveBmp("shot"), 1);
  ASSERT_EQ(video_.files.count("shot.bmp"), 1u);
  const std::vector<uint8_t>& bmp = video_.files["shot.bmp"];
  // A 54-byte header and two rows of 12 bytes: 3 pixels take 9 bytes, padded to a multiple of
  // four.
  ASSERT_EQ(bmp.size(), 78u);
  EXPECT_EQ(bmp[0], 'B');
  // Pixels are stored blue first, so 0xABCDEF begins with 0xEF and has its red, 0xAB, two bytes
  // later.
  EXPECT_EQ(bmp[54], 0xEF);  // file row 0 is surface row 1
  EXPECT_EQ(bmp[56], 0xAB);
  // 54 + 12 = 66 starts the second file row, which is surface row 0, with the blue of 0x123456.
  EXPECT_EQ(bmp[66], 0x56);
  EXPECT_EQ(bmp[65], 0);  // padding
  video_.failOpens = true;
  EXPECT_EQ(surface.SaveBmp("other.bmp"), 0);
}

TEST_F(GameSurfacesTest, DrawPositionOutsideTheSurfaceThrows) {
  AddPicture("walk.MCA", 4, 4, 0xFF000000);
  _FILESURFACE surface(4, 4);
  ASSERT_EQ(surface.LoadMca("walk"), 1);
  EXPECT_EQ(video_.requests.back(), "walk.MCA");
  // Valid columns are 0 to 3, so 4 is the first one outside.
  EXPECT_THROW(surface.SetDrawMcaPosition(4, 0), ExceptionClass);
  ASSERT_EQ(surface.SetDrawMcaPosition(3, 3), 1);
  EXPECT_EQ(video_.frameOffset[1], 3);
  EXPECT_EQ(surface.ReleaseMca(), 1);
  EXPECT_EQ(video_.animationsReleased, 1);
  _FILESURFACE still(4, 4);
  EXPECT_EQ(still.SetDrawMcaPosition(4, 0), 0);  // without animation: refused, no throw
}

}  // namespace
