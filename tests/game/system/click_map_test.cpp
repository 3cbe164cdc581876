// The click map over memory pictures: regions by exact colour, the map's
// edges, missing pictures and reloading.
#include <gtest/gtest.h>

#include "game/system/click_map.h"
#include "game/system/click_map_colours.h"
#include "game/system/game_surfaces.h"
#include "tests/game/system/memory_video.h"

namespace {

using frameworktest::MemoryPicture;
using frameworktest::MemoryVideo;

class ClickMapTest : public testing::Test {
 protected:
  // A strip of the 60 region colours, each changed by `offset` in its blue channel.
  void AddStrip(const std::string& name, uint32_t alpha, int offset) {
    MemoryPicture strip{kClickRegions, 1, {}};
    // Region n lands at x = n - 1, which the tests count on when they look a region up.
    for (int region = 1; region <= kClickRegions; ++region) {
      const uint32_t colour = ClickRegionColour(region);
      // The change goes inward from either end of the byte: with an offset of 1, 0xFF becomes 0xFE
      // and 0 becomes 1, so the green channel is never touched.
      const uint32_t blue = (colour & 0xFF) ? (colour & 0xFF) - offset : offset;
      strip.pixels.push_back(alpha << 24 | (colour & 0xFFFF00) | blue);
    }
    video_.pictures[name] = strip;
  }

  MemoryVideo video_;
};

TEST_F(ClickMapTest, EachRegionColourAnswersItsRegionWhateverItsAlpha) {
  AddStrip("strip_clm.mcg", 0, 0);
  AddStrip("blurred_clm.mcg", 0xFF, 1);
  _CLICKMAP exact("strip_clm", 10, 20), blurred("blurred_clm", 0, 0);
  for (int region = 1; region <= kClickRegions; ++region) {
    EXPECT_EQ(exact.RegionAt(uint32_t(10 + region - 1), 20), region);
    // A difference of one in blue is enough to answer 0; there is no nearest-colour match.
    EXPECT_EQ(blurred.RegionAt(uint32_t(region - 1), 0), 0) << region;
  }
  EXPECT_EQ(video_.lastKey, kGamePictureKey);
}

TEST_F(ClickMapTest, PointsOffTheMapAnswerZero) {
  video_.pictures["box_clm.MCG"] = MemoryPicture{200, 100, std::vector<uint32_t>(200 * 100, 0xFF0000)};
  _CLICKMAP map("box_clm", 100, 50);
  // 200 x 100 placed at (100, 50) covers x 100 to 299 and y 50 to 149, so this is the last point
  // inside, and 300 and 150 are the first outside.
  EXPECT_EQ(map.RegionAt(299, 149), 1);
  EXPECT_EQ(map.RegionAt(100, 50), 1);
  EXPECT_EQ(map.RegionAt(300, 149), 0);
  EXPECT_EQ(map.RegionAt(299, 150), 0);
  EXPECT_EQ(map.RegionAt(99, 60), 0);
  // Every lock a query takes on the picture must be given back, also when the point is off the
  // map.
  EXPECT_EQ(video_.OpenLocks(), 0u);
}

TEST_F(ClickMapTest, AMissingMapAnswersZeroEverywhere) {
  _CLICKMAP map("nothing_clm", 0, 0);
  EXPECT_EQ(map.RegionAt(0, 0), 0);
  EXPECT_EQ(map.RegionAt(400, 300), 0);
  EXPECT_EQ(video_.LiveSurfaces(), 0u);
}

TEST_F(ClickMapTest, ReloadKeepsASurfaceOfTheSameSizeAndTakesEitherSpelling) {
  video_.pictures["a_clm.MCG"] = MemoryPicture{2, 1, {0xFF0000, 0xFF0000}};
  video_.pictures["b_clm.mcg"] = MemoryPicture{2, 1, {0x0000FF, 0x0000FF}};
  video_.pictures["c_clm.MCG"] = MemoryPicture{3, 1, {0xFFFF00, 0xFFFF00, 0xFFFF00}};
  _CLICKMAP map("a_clm", 0, 0);
  // The second map is 2 x 1 like the first, so its reload must not raise this count.
  const int made = video_.created;
  EXPECT_EQ(map.Reload("b_clm.mcg", 5, 0), 1);
  EXPECT_EQ(video_.created, made);
  // With the map moved to x = 5 its two pixels lie at 5 and 6, and this is the second.
  EXPECT_EQ(map.RegionAt(6, 0), 3);
  EXPECT_EQ(map.Reload("c_clm", 0, 0), 1);
  EXPECT_EQ(map.RegionAt(2, 0), 2);
  EXPECT_EQ(map.Reload("gone_clm", 9, 9), 1);  // not found: the map stays
  // The failed reload keeps the old origin as well as the picture: with (9, 9) taken over, this
  // point would be off the map.
  EXPECT_EQ(map.RegionAt(2, 0), 2);
  map.Release();
  EXPECT_EQ(video_.LiveSurfaces(), 0u);
}

}  // namespace
