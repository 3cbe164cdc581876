// The dialog zoom's frames over the in-memory video services.
#include <gtest/gtest.h>

#include <vector>

#include "game/system/dialog_zoom.h"
#include "tests/game/system/memory_video.h"

namespace {

using frameworktest::MemoryVideo;

// Steps DialogZoom over an in-memory video device and reads back the frames and scales it left.
// Opening climbs by 5 from 55 to 100; closing falls to 50 in ten frames, then spends an eleventh
// at 0, hence 10 + 11 = 21.
TEST(DialogZoomTest, OpeningAndClosingTakeTenFramesEach) {
  MemoryVideo video;
  _SURFACELAYER base(420, 106, 0xffff33, "FRM_ENDCHBASE");
  ASSERT_EQ(DialogZoom(1, base), 1);
  EXPECT_EQ(video.frames, 10);
  EXPECT_EQ(video.scales.front(), 55.0f);
  EXPECT_EQ(video.scales.back(), 100.0f);
  LayerInfo info{};
  ASSERT_EQ(base.GetInfo(&info), 1);
  EXPECT_EQ(info.alpha, 255);

  video.scales.clear();
  ASSERT_EQ(DialogZoom(0, base), 1);
  EXPECT_EQ(video.frames, 21);  // ten, then the one after hiding
  EXPECT_EQ(video.scales[9], 50.0f);
  EXPECT_EQ(video.scales.back(), 0.0f);
  ASSERT_EQ(base.GetInfo(&info), 1);
  EXPECT_EQ(info.alpha, 0);
}

TEST(DialogZoomTest, AFailedPumpEndsTheZoomAtItsFullSize) {
  MemoryVideo video;
  video.pumpFailsAfter = 3;
  _SURFACELAYER base(420, 106, 0xffff29, "FRM_CHECKBASE");
  EXPECT_EQ(DialogZoom(1, base), 0);
  // Three frames succeed; the fourth fails but is still counted.
  EXPECT_EQ(video.frames, 4);
  EXPECT_EQ(video.scales.back(), 100.0f);
}

}  // namespace
