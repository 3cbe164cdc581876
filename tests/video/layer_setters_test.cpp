// The renderer setters' storage and the snapshot's derivation over layer
// records, against the recording driver parts.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/video/fake_layer_platform.h"
#include "tests/video/test_pictures.h"
#include "video/capture_selection.h"
#include "video/layer_derivation.h"
#include "video/layer_setters.h"
#include "video/video_layers.h"

namespace {

using videotest::FakeLayerPlatform;
using videotest::TestPicture;

// Each test starts with three layers, not yet linked, over surfaces of 200x100, 64x32 and 8x8
// pixels. The pictures are declared last and therefore destroyed first, which is why the
// destructor body empties the layer list while they still exist.
class LayerSettersTest : public testing::Test {
 protected:
  LayerSettersTest() {
    // The ready flag is raised before the first CreateLayer. Layer 3 passes no name, so creation
    // must also accept null there.
    layers_.SetDeviceReady(true);
    EXPECT_EQ(layers_.CreateLayer(1, parent_.Handle(), "parent"), 0);
    EXPECT_EQ(layers_.CreateLayer(2, child_.Handle(), "child"), 0);
    EXPECT_EQ(layers_.CreateLayer(3, grandchild_.Handle(), nullptr), 0);
  }
  ~LayerSettersTest() override { layers_.DeleteAll(); }

  // The result of Find is dereferenced without a test, so only numbers 1 to 3, which the
  // constructor creates, may be passed.
  LayerRecord& Record(uint32_t number) { return *layers_.List().Find(number); }
  // Clears the dirty bits so that a setter's own marks show.
  void Settle(uint32_t number) { Record(number).dirty = 0; }

  FakeLayerPlatform platform_;
  VideoLayers layers_{platform_};
  LayerSetters setters_{layers_};
  TestPicture parent_{200, 100, kSurfaceArgb};
  TestPicture child_{64, 32, kSurfaceArgb};
  TestPicture grandchild_{8, 8, kSurfaceArgb};
};

// Number 9 is never created. A null source rectangle is accepted for layer 1 further down, so the
// -1 expected here comes from the missing layer and not from the other arguments.
TEST_F(LayerSettersTest, EverySetterRefusesAnUnknownLayer) {
  _IExtendCall* noCall = nullptr;
  const int results[] = {
      setters_.ShowLayer(9, 1),          setters_.SetSourceRect(9, nullptr),
      setters_.SetBlendMode(9, 2),       setters_.SetAlpha(9, 1),
      setters_.SetColour(9, 1),          setters_.SetTone(9, 1, 1),
      setters_.SetPosition(9, 1, 1, 1),  setters_.SetRotation(9, 0, 0, 0, 0, 0, 90),
      setters_.SetScale(9, 0, 0, 0, 50, 50), setters_.SetSmoothing(9, 1),
      setters_.AttachExtend(9, noCall, 0)};
  for (int result : results) EXPECT_EQ(result, -1);
}

TEST_F(LayerSettersTest, PositionAlphaColourAndToneStoreTheirRules) {
  Settle(1);
  // Truncation goes toward zero: -3.7 becomes -3, not the -4 that rounding down would give. Z
  // keeps its fraction.
  EXPECT_EQ(setters_.SetPosition(1, 10.9f, -3.7f, 0.25f), 0);
  EXPECT_EQ(Record(1).position[0], 10.0f);
  EXPECT_EQ(Record(1).position[1], -3.0f);
  EXPECT_EQ(Record(1).position[2], 0.25f);
  EXPECT_EQ(Record(1).dirty, kLayerDirtyTransform);

  Settle(1);
  // 300 clamps to the top of the range, which is the 1.0 already stored, and an unchanged value
  // sets no dirty bit. The -5 further down clamps to 0, a real change, and marks the colour.
  setters_.SetAlpha(1, 300);
  EXPECT_EQ(Record(1).colour[3], 1.0f);
  EXPECT_EQ(Record(1).dirty, 0u) << "alpha was already 1";
  setters_.SetAlpha(1, -5);
  EXPECT_EQ(Record(1).colour[3], 0.0f);
  EXPECT_EQ(Record(1).dirty, kLayerDirtyColour);

  // Red is the lowest byte, so 0x00FF8000 splits into red 0x00, green 0x80 = 128 and blue 0xFF.
  setters_.SetColour(1, 0x00FF8000);
  EXPECT_EQ(Record(1).colour[0], 0.0f);
  EXPECT_EQ(Record(1).colour[1], 128.0f / 255.0f);
  EXPECT_EQ(Record(1).colour[2], 1.0f);
  Settle(1);
  setters_.SetColour(1, 0x00FF8000);
  EXPECT_EQ(Record(1).dirty, 0u);

  // The last argument is a percentage kept in slot 3; 150 is cut to 100 and stored as 1.0.
  setters_.SetTone(1, 0x0000FF, 150);
  EXPECT_EQ(Record(1).tone[0], 1.0f);
  EXPECT_EQ(Record(1).tone[3], 1.0f);
  EXPECT_EQ(Record(1).dirty, kLayerDirtyTone);
}

TEST_F(LayerSettersTest, ScaleFactorsAndPivot) {
  // Half a percent is added before dividing: 50 gives 50.5 / 100 = 0.505 and 200 gives 2.005,
  // while 99.5 and 100 both end at 1. A Y of -1 takes over the X percentage. At a factor of 1 the
  // pivot is dropped to 0; otherwise 40.7 is cut to 40.
  struct Case {
    float percentX, percentY, factorX, factorY, pivotX;
  } cases[] = {
      {50, -1, 0.505f, 0.505f, 40}, {100, 100, 1, 1, 0}, {99.5f, 99.5f, 1, 1, 0}, {200, -1, 2.005f, 2.005f, 40}};
  for (const Case& c : cases) {
    EXPECT_EQ(setters_.SetScale(1, 40.7f, 30, 0, c.percentX, c.percentY), 0);
    EXPECT_FLOAT_EQ(Record(1).scale[0], c.factorX) << c.percentX;
    EXPECT_FLOAT_EQ(Record(1).scale[1], c.factorY) << c.percentX;
    EXPECT_EQ(Record(1).scalePivot[0], c.pivotX) << c.percentX;
  }
  // Only Y may be negative; a negative X is refused even though Y holds a usable 50.
  EXPECT_EQ(setters_.SetScale(1, 0, 0, 0, -1, 50), -1);
  Settle(1);
  // The last table row left 200 percent about a pivot cut to 40, 30. Passing 40 instead of 40.7
  // stores the same values, so the comparison must be made after truncation.
  setters_.SetScale(1, 40, 30, 0, 200, -1);
  EXPECT_EQ(Record(1).dirty, 0u) << "unchanged";
}

TEST_F(LayerSettersTest, RotationReducesTurnsAndCorrectsXForTheEye) {
  // 450 loses one whole turn and becomes 90, and the pivot's 40.9 is cut to 40.
  setters_.SetRotation(1, 40.9f, 30, 0, 0, 0, 450);
  EXPECT_EQ(Record(1).rotationPivot[0], 40.0f);
  EXPECT_EQ(Record(1).rotationAngles[2], 90.0f);
  setters_.SetRotation(1, 40, 30, 0, 0, 0, -90);
  EXPECT_EQ(Record(1).rotationAngles[2], -90.0f) << "negative angles stay as given";
  setters_.SetRotation(1, 40, 30, 0, 0, 0, 0);
  EXPECT_EQ(Record(1).rotationPivot[0], 0.0f) << "no turn drops the pivot";

  // A quarter turn about X shows the layer edge-on: the angle at which the
  // line of sight from the eye meets the pivot.
  const float* eye = platform_.graphics.eye;
  // The eye is at y 300 and z 724.26, so a pivot at y 100 lies 200 above it: acos(200 / 751.4) is
  // about 74.6 degrees, stored in place of the requested 90.
  setters_.SetRotation(1, 0, 100, 0, 90, 0, 0);
  const float expected = std::acos((eye[1] - 100.0f) / std::hypot(eye[1] - 100.0f, eye[2])) * 180.0f / 3.1415927f;
  EXPECT_FLOAT_EQ(Record(1).rotationAngles[0], expected);
  // Moving the layer redoes the correction for the new place.
  setters_.SetPosition(1, 0, 200, 0);
  // Position 200 plus pivot 100 puts the pivot at y 300, level with the eye, so the sight angle is
  // now 90 degrees. Correcting the stored 74.6 again would give another result.
  const float moved = std::acos((eye[1] - 300.0f) / std::hypot(eye[1] - 300.0f, eye[2])) * 180.0f / 3.1415927f;
  EXPECT_FLOAT_EQ(Record(1).rotationAngles[0], moved);
  // Slot 3 keeps the X angle as requested, which lets a later move recompute the correction from
  // the original number.
  EXPECT_EQ(Record(1).rotationRequest[3], 90.0f);
}

TEST_F(LayerSettersTest, SourceRectShowAndBlend) {
  // The right edge of 211 passes the picture's 200 columns, and the rectangle is refused rather
  // than clipped.
  const SurfaceRect tooWide{10, 0, 211, 100};
  EXPECT_EQ(setters_.SetSourceRect(1, &tooWide), -1);
  const SurfaceRect part{10, 20, 110, 70};
  Settle(1);
  EXPECT_EQ(setters_.SetSourceRect(1, &part), 0);
  EXPECT_EQ(Record(1).sourceRect[3], 70.0f);
  EXPECT_EQ(Record(1).dirty, kLayerDirtySource);
  // Null restores the whole picture, whose right edge is 200.
  EXPECT_EQ(setters_.SetSourceRect(1, nullptr), 0);
  EXPECT_EQ(Record(1).sourceRect[2], 200.0f);

  EXPECT_EQ(setters_.ShowLayer(1, 0x80000000u), 0);
  EXPECT_EQ(Record(1).hidden, kLayerHiddenSelf) << "bit 31 is ignored";
  EXPECT_EQ(setters_.ShowLayer(1, 1), 0);
  EXPECT_EQ(Record(1).hidden, 0u);

  Settle(1);
  setters_.SetBlendMode(1, 2);
  setters_.SetBlendMode(1, 2);
  EXPECT_EQ(Record(1).dirty, kLayerDirtyBlend);
  // The setter only stores the mode and marks the layer; blendInUse is filled in by the
  // derivation.
  DeriveBlendMode(&Record(1));
  EXPECT_EQ(Record(1).blendInUse, 2);
}

TEST_F(LayerSettersTest, SmoothingReachesGrandchildren) {
  // The links form a chain 1, 2, 3, so layer 3 is reached only if the setter descends past direct
  // children.
  ASSERT_EQ(layers_.AddChild(1, 2), 0);
  ASSERT_EQ(layers_.AddChild(2, 3), 0);
  setters_.SetSmoothing(1, 0);
  for (uint32_t n : {1u, 2u, 3u}) EXPECT_EQ(Record(n).filter & kLayerFilterSmoothingOff, kLayerFilterSmoothingOff) << n;
  setters_.SetSmoothing(1, 1);
  EXPECT_EQ(Record(3).filter & kLayerFilterSmoothingOff, 0u);
}

TEST_F(LayerSettersTest, ChildPlacedInItsParentsScaledFrame) {
  ASSERT_EQ(layers_.AddChild(1, 2), 0);
  // The parent's 50 percent becomes 0.505, so the child's x of 100 shrinks to 50.5 and is added to
  // the parent's 20, giving 70.5.
  setters_.SetPosition(1, 20, 10, 0);
  setters_.SetScale(1, 0, 0, 0, 50, -1);
  setters_.SetPosition(2, 100, 0, 0);
  // The child comes first in list order only after a swap; derive it first
  // so its parent is brought up to date through it.
  DeriveTransform(&Record(2), platform_);
  EXPECT_FLOAT_EQ(Record(1).screenOrigin[0], 20.0f);
  EXPECT_FLOAT_EQ(Record(2).screenOrigin[0], 20.0f + 50.5f);
  EXPECT_FLOAT_EQ(Record(2).scaleTranslation[0], 0.505f);
  EXPECT_EQ(Record(1).dirty & kLayerDirtyTransform, 0u);
  EXPECT_EQ(Record(2).dirty & kLayerDirtyTransform, 0u);
  EXPECT_EQ(Record(2).filter & (kLayerFilterScaled | kLayerFilterAncestor),
            kLayerFilterScaled | kLayerFilterAncestor);
  EXPECT_EQ(platform_.lastSignalled, Record(2).changeEvent);

  // A rotation of the child turns about the screen point of its pivot.
  setters_.SetRotation(2, 40, 30, 0, 0, 0, 90);
  // Pivots recorded by the first derivation are discarded, so the count of one belongs to the
  // child's new rotation. Its pivot 40, 30 lands at 70.5 + 20.2 = 90.7 and 10 + 15.15 = 25.15.
  platform_.graphics.rotationPivots.clear();
  DeriveTransform(&Record(2), platform_);
  ASSERT_EQ(platform_.graphics.rotationPivots.size(), 1u);
  EXPECT_FLOAT_EQ(platform_.graphics.rotationPivots[0].x, 70.5f + 40 * 0.505f);
  EXPECT_FLOAT_EQ(platform_.graphics.rotationPivots[0].y, 10.0f + 30 * 0.505f);
}

TEST_F(LayerSettersTest, ColourAndToneMultiplyDownTheGroup) {
  ASSERT_EQ(layers_.AddChild(1, 2), 0);
  // Expected products are: red 128 / 255 from the parent times the child's own 1, alpha 51 / 255 =
  // 0.2, and tone weight 0.5 x 0.5 = 0.25.
  setters_.SetColour(1, 0x000080);
  setters_.SetAlpha(2, 51);
  setters_.SetTone(1, 0x0000FF, 50);
  setters_.SetTone(2, 0x0000FF, 50);
  // The parent is derived before the child, which multiplies its own values with the parent's.
  for (uint32_t n : {1u, 2u}) {
    DeriveColour(&Record(n));
    DeriveTone(&Record(n));
  }
  EXPECT_FLOAT_EQ(Record(2).effectiveColour[0], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(Record(2).effectiveColour[3], 0.2f);
  EXPECT_FLOAT_EQ(Record(2).effectiveTone[3], 0.25f);
  EXPECT_EQ(Record(2).dirty & (kLayerDirtyColour | kLayerDirtyTone), 0u);
}

TEST_F(LayerSettersTest, CaptureSelectionOfAParentWithAHiddenChild) {
  ASSERT_EQ(layers_.AddChild(1, 2), 0);
  ASSERT_EQ(layers_.AddChild(2, 3), 0);
  setters_.ShowLayer(2, 0);
  // Flag 2 takes in the descendants and flag 1 restricts the choice to visible layers. With both
  // set, the hidden layer 2 also keeps out layer 3, which is not hidden itself; with 2 alone the
  // whole chain is chosen.
  struct Case {
    uint32_t flags;
    int32_t parent, child, grandchild;
  } cases[] = {{3, 1, 0, 0}, {2, 1, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 0}};
  for (const Case& c : cases) {
    // Selections persist in the records, so they are cleared before each row to keep one result
    // out of the next.
    for (uint32_t n : {1u, 2u, 3u}) Record(n).selectedForCapture = 0;
    SelectForCapture(layers_.List(), &Record(1), c.flags);
    EXPECT_EQ(Record(1).selectedForCapture, c.parent) << c.flags;
    EXPECT_EQ(Record(2).selectedForCapture, c.child) << c.flags;
    EXPECT_EQ(Record(3).selectedForCapture, c.grandchild) << c.flags;
  }
  // A hidden layer asked for when visible only is deselected.
  Record(2).selectedForCapture = 1;
  SelectForCapture(layers_.List(), &Record(2), 1);
  EXPECT_EQ(Record(2).selectedForCapture, 0);
}

}  // namespace
