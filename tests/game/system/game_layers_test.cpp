// The game's layer objects over the video device's own layer operations and
// memory surfaces: creation and names, groups, setters after renumbering and
// the hit tests.
#include <gtest/gtest.h>

#include "game/system/game_layers.h"
#include "tests/game/system/memory_video.h"

namespace {

using frameworktest::MemoryVideo;

class GameLayersTest : public testing::Test {
 protected:
  // Lives around each test body, so layers declared in a test go out of scope while its services
  // are still bound.
  MemoryVideo video_;
};

TEST_F(GameLayersTest, CreateRefusesTakenAndOverlongNames) {
  _FILELAYER first(4, 4, 10, "FRAME");
  _FILELAYER second(4, 4, 11, "FRAME");
  // Sixteen characters, so the name needs 17 bytes with its terminator and no layer is made.
  _FILELAYER overlong(4, 4, 12, "SIXTEEN_LETTERS_");
  LayerInfo info{};
  EXPECT_EQ(first.GetInfo(&info), 1);
  EXPECT_EQ(info.number, 10);
  EXPECT_EQ(second.GetInfo(&info), 0);
  EXPECT_EQ(overlong.GetInfo(&info), 0);
  EXPECT_EQ(second.SetAlpha(10), 0);
  EXPECT_EQ(GetLayerNumber(&first), 10u);
}

TEST_F(GameLayersTest, SettersFollowTheLayerAfterItsNumberChanged) {
  _FILELAYER image(4, 4, 10, "IMAGE");
  // The layer moves from 10 to the free number 30, and the setters below must find it there.
  ASSERT_EQ(image.SwapOrder(30), 1);
  ASSERT_EQ(image.SetAlpha(128), 1);
  LayerInfo info{};
  ASSERT_EQ(video_.GetLayerInfo(30, &info), 0);
  EXPECT_EQ(info.alpha, 128);
  ASSERT_EQ(image.SetColour(0x112233), 1);
  // Red and blue change places on the way to the device: 0x112233 arrives as 0x332211.
  EXPECT_EQ(video_.lastColour, 0x332211u);
  image.Destroy();
  EXPECT_EQ(image.SetPosition(1, 1), 0);
}

TEST_F(GameLayersTest, ChildrenJoinOneParentAndMoveWithIt) {
  _SURFACELAYER canvas(420, 106, 20, "BASE"), other(10, 10, 21, "OTHER");
  _FILELAYER child(10, 10, 22, "CHILD");
  ASSERT_EQ(canvas.AddChild(&child), 1);
  // The child still belongs to canvas, so another parent can neither take nor release it.
  EXPECT_EQ(other.AddChild(&child), 0);
  EXPECT_EQ(other.RemoveChild(&child), 0);
  child.SetPosition(5, 5);
  canvas.SetPosition(100, 100);
  // The child's position is relative to its parent: 100 + 5 = 105.
  EXPECT_EQ(child.HitTest(105, 105), 1);
  canvas.SetPosition(150, 100);  // 50 to the right: the child follows
  EXPECT_EQ(child.HitTest(105, 105), 0);
  EXPECT_EQ(child.HitTest(155, 105), 1);
  EXPECT_EQ(canvas.RemoveChild(&child), 1);
  // Once detached, the parent's offset no longer counts.
  EXPECT_EQ(child.HitTest(155, 105), 0);
}

TEST_F(GameLayersTest, ImageHitTestsNeedAnOpaquePixelAndWorkLeftOfTheScreen) {
  _FILELAYER image(10, 10, 10, "IMAGE");
  image.GetSurface().SetAlphaRect(0, 0, 0, 5, 10);  // left half transparent
  image.SetPosition(-8, 0);
  // Screen x 0 minus the image's x of -8 gives column 8, in the opaque half.
  EXPECT_EQ(image.HitTest(0, 3), 1);  // pixel 8
  image.SetPosition(-2, 0);
  EXPECT_EQ(image.HitTest(0, 3), 0);  // pixel 2 is transparent
  // 8 - (-2) = 10, while the columns run from 0 to 9.
  EXPECT_EQ(image.HitTest(8, 3), 0);  // beyond the right edge
}

TEST_F(GameLayersTest, CanvasHitTestsIncludeBothEdges) {
  _SURFACELAYER canvas(100, 50, 10, "CANVAS");
  canvas.SetPosition(200, 100);
  // The far corner, 200 + 100 and 100 + 50, still counts as inside.
  EXPECT_EQ(canvas.HitTest(300, 150), 1);
  EXPECT_EQ(canvas.HitTest(200, 100), 1);
  EXPECT_EQ(canvas.HitTest(301, 150), 0);
  EXPECT_EQ(canvas.HitTest(199, 120), 0);
}

TEST_F(GameLayersTest, CanvasSwapsOnlyWithAnExistingLayer) {
  _SURFACELAYER canvas(10, 10, 10, "CANVAS"), other(10, 10, 11, "OTHER");
  _FILELAYER unnamed(4, 4, 12, "");
  EXPECT_EQ(canvas.SwapOrderWith(&unnamed), 0);
  ASSERT_EQ(canvas.SwapOrderWith(&other), 1);
  EXPECT_EQ(GetLayerNumber(&canvas), 11u);
  EXPECT_EQ(GetLayerNumber(&other), 10u);
}

}  // namespace
