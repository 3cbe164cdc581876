/*
 * Checks the arithmetic behind layer placement on plain values, with no layer list, surface or
 * driver involved. Requests are first normalised, with positions cut to whole pixels, percentages
 * turned into factors and turns reduced; the results then feed the perspective correction and the
 * placement of a layer inside its parent. The functions keep no state between calls, so a parent's
 * placement has to be computed first and handed to the child's.
 */
#include "video/transform/layer_transform.h"

#include <gtest/gtest.h>

namespace {

TEST(LayerTransform, PositionsKeepWholePixelsInXAndY) {
  const Vec3f p = TruncatedPosition(10.9f, -3.7f, 0.25f);
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.y, -3.0f);
  EXPECT_EQ(p.z, 0.25f);
}

TEST(LayerTransform, ScalePercentagesBecomeFactors) {
  // The factor is (percent + 0.5) / 100 except at 100, which stays 1. A Y of -1 copies X, as in
  // the first row, while a negative X refuses the request.
  struct Case {
    float percentX, percentY;
    bool refused;
    float factorX, factorY, pivotX;
  };
  const Case cases[] = {
      {50.0f, -1.0f, false, 0.505f, 0.505f, 40.0f},
      {100.0f, 100.0f, false, 1.0f, 1.0f, 0.0f},  // no scale: the pivot is dropped
      {99.5f, 99.5f, false, 1.0f, 1.0f, 0.0f},
      {200.0f, 50.0f, false, 2.005f, 0.505f, 40.0f},
      {-1.0f, 100.0f, true, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const ScaleRequest r = ScaleFromPercent(40.7f, 30.2f, 1.5f, c.percentX, c.percentY);
    EXPECT_EQ(r.refused, c.refused) << c.percentX;
    EXPECT_FLOAT_EQ(r.factorX, c.factorX) << c.percentX;
    EXPECT_FLOAT_EQ(r.factorY, c.factorY) << c.percentX;
    EXPECT_EQ(r.pivot.x, c.pivotX) << c.percentX;
  }
  EXPECT_EQ(ScaleFromPercent(0, 0, 0, 99.5f, 99.5f).factorX, 1.0f);  // exactly, not nearly
}

TEST(LayerTransform, RotationRequestsReduceWholeTurnsAndDropAnUnusedPivot) {
  // 450 drops one turn to 90, 720 drops two to 0, and -90 is less than a turn and keeps its sign.
  const RotationRequest turned = NormalisedRotation({40.8f, 30.1f, 2.0f}, {450.0f, -90.0f, 720.0f});
  EXPECT_EQ(turned.angles.x, 90.0f);
  EXPECT_EQ(turned.angles.y, -90.0f);
  EXPECT_EQ(turned.angles.z, 0.0f);
  EXPECT_EQ(turned.pivot.x, 40.0f);
  EXPECT_EQ(turned.pivot.y, 30.0f);
  // 360 reduces to 0, leaving no turn about any axis, so the pivot is cleared, Z included.
  const RotationRequest still = NormalisedRotation({40.0f, 30.0f, 2.0f}, {0.0f, 360.0f, 0.0f});
  EXPECT_EQ(still.pivot.x, 0.0f);
  EXPECT_EQ(still.pivot.z, 0.0f);
}

TEST(LayerTransform, PerspectiveCorrectionMapsQuarterTurnsToTheLineOfSight) {
  struct Case {
    float requested, lineOfSight, expected;
  };
  // Each quarter is stretched linearly so that 90 lands on the line of sight. With sight at 60, 45
  // gives 45 x 60 / 90 = 30 and 135 gives 60 + 120 / 2 = 120; past 180 the pattern repeats, so 270
  // gives 180 + 60 = 240.
  const Case cases[] = {
      {0.0f, 60.0f, 0.0f},   {45.0f, 60.0f, 30.0f},  {90.0f, 60.0f, 60.0f},
      {135.0f, 60.0f, 120.0f}, {180.0f, 60.0f, 180.0f}, {270.0f, 60.0f, 240.0f},
      {90.0f, 90.0f, 90.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(PerspectiveAngle(c.requested, c.lineOfSight), c.expected) << c.requested;
  }
  EXPECT_NEAR(AngleFromVector(1.0f, 1.0f), 45.0f, 1e-4);
  EXPECT_NEAR(AngleFromVector(0.0f, 5.0f), 90.0f, 1e-4);

  // A pivot straight in front of the eye needs no correction; one above it does.
  const Vec3f eye{400.0f, 300.0f, 700.0f};
  const RotationRequest r = NormalisedRotation({40.0f, 30.0f, 0.0f}, {60.0f, 60.0f, 10.0f});
  // Position 360, 270 plus pivot 40, 30 is 400, 300, exactly the eye's x and y. X and Y therefore
  // keep their 60 degrees, and Z is passed through.
  const Vec3f ahead = AnglesInUse(r, {360.0f, 270.0f, 0.0f}, eye);
  EXPECT_NEAR(ahead.x, 60.0f, 1e-3);
  EXPECT_NEAR(ahead.y, 60.0f, 1e-3);
  EXPECT_EQ(ahead.z, 10.0f);
  // The pivot is now at y -400, but its x still equals the eye's, so only the rotation about X is
  // corrected, to 30.
  const Vec3f above = AnglesInUse(r, {360.0f, -430.0f, 0.0f}, eye);
  EXPECT_NEAR(above.x, 60.0f * 45.0f / 90.0f, 1e-3);  // 700 up, 700 deep: sight at 45 degrees
  EXPECT_NEAR(above.y, 60.0f, 1e-3);
}

TEST(LayerTransform, ChildrenArePlacedInTheirParentsScaledFrame) {
  OwnTransform parentOwn{{200.0f, 100.0f, 0.0f}, {0, 0, 0}, {0, 0, 0}, 0.505f, 0.505f};
  const Placement parent = PlaceLayer(parentOwn, nullptr);
  EXPECT_FLOAT_EQ(parent.originX, 200.0f);
  OwnTransform childOwn{{100.0f, 0.0f, 0.0f}, {0, 0, 0}, {0, 0, 0}, 1.0f, 1.0f};
  // The child's offset of 100 is measured in the parent's scaled pixels, hence 100 x 0.505 = 50.5.
  const Placement child = PlaceLayer(childOwn, &parent);
  EXPECT_FLOAT_EQ(child.originX - parent.originX, 50.5f);
  EXPECT_FLOAT_EQ(child.originY, 100.0f);
  EXPECT_FLOAT_EQ(child.factorX, 0.505f);

  // Scaling about a pivot keeps the pivot's screen point in place.
  OwnTransform pivoted{{10.0f, 20.0f, 0.0f}, {40.0f, 30.0f, 0.0f}, {50.0f, 40.0f, 0.0f}, 2.0f, 3.0f};
  const Placement p = PlaceLayer(pivoted, nullptr);
  EXPECT_FLOAT_EQ(p.originX + 50.0f * 2.0f, 10.0f + 50.0f);
  EXPECT_FLOAT_EQ(p.originY + 40.0f * 3.0f, 20.0f + 40.0f);
  EXPECT_FLOAT_EQ(p.rotationX, p.originX + 80.0f);
  EXPECT_FLOAT_EQ(p.rotationY, p.originY + 90.0f);

  // Moving the parent moves the child by as much.
  parentOwn.position.x += 50.0f;
  const Placement moved = PlaceLayer(parentOwn, nullptr);
  EXPECT_FLOAT_EQ(PlaceLayer(childOwn, &moved).originX - child.originX, 50.0f);
}

TEST(LayerTransform, ColoursAlphaAndToneFromTheSetters) {
  const Rgbf red = ColourFromBgr(0x0000FF);
  EXPECT_EQ(red.red, 1.0f);
  EXPECT_EQ(red.green, 0.0f);
  EXPECT_FLOAT_EQ(ColourFromBgr(0x804020).blue, 128.0f / 255.0f);
  EXPECT_EQ(AlphaFromByte(300), 1.0f);
  EXPECT_EQ(AlphaFromByte(-5), 0.0f);
  EXPECT_EQ(ToneWeight(150), 1.0f);
  EXPECT_EQ(ToneWeight(50), 0.5f);
  // One negative factor is enough for a refusal.
  EXPECT_FALSE(DiagonalScales(1.0f, -1.0f, 1.0f));
  EXPECT_TRUE(DiagonalScales(0.505f, 1.0f, 1.0f));
}

}  // namespace
