// Pixel stores by creation flags, lock pointers, dirty rectangles and the
// lock-sharing rule.
#include <gtest/gtest.h>

#include <cstdint>

#include "video/surface_layout.h"
#include "video/surface_lock_rules.h"

namespace {

// Lays out a zeroed surface and returns it. A refusal is reported without ending the test, because
// a function that returns a value cannot use the fatal assertions.
SurfaceObject Laid(int32_t width, int32_t height, uint32_t flags) {
  SurfaceObject surface{};
  EXPECT_TRUE(LayOutSurface(surface, width, height, flags)) << flags;
  return surface;
}

TEST(SurfaceLayout, FlagsChooseDepthPitchMasksAndStore) {
  // Width 801 is rounded up to 808, a multiple of 8, and the pitch follows: 808 x 2 = 1616, x 3 =
  // 2424 or x 4 = 3232. The second row loses flag 0x1 when stored, and the last keeps two bytes
  // per pixel in its pitch although its depth is 8 bits.
  struct Case {
    uint32_t flags;
    uint32_t storedFlags;
    uint16_t bits;
    int32_t pitch;  // for width 801
    uint32_t compression;
    uint32_t masks[3];
  } cases[] = {
      {0, 0, 0, 1616, 0, {0, 0, 0}},
      {0x101, 0x100, 16, 1616, 3, {0xF800, 0x7E0, 0x1F}},
      {0x2, 0x2, 16, 1616, 3, {0xF800, 0x7E0, 0x1F}},
      {0x1, 0x1, 16, 1616, 3, {0x7C00, 0x3E0, 0x1F}},
      {0x4, 0x4, 24, 2424, 0, {0, 0, 0}},
      {0x10004, 0x10004, 32, 3232, 3, {0xFF0000, 0xFF00, 0xFF}},
      {0x10000, 0x10000, 8, 1616, 3, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SurfaceObject surface = Laid(801, 600, c.flags);
    EXPECT_EQ(surface.flags, c.storedFlags) << c.flags;
    EXPECT_EQ(surface.header.size, 40u);
    EXPECT_EQ(surface.header.width, 808) << c.flags;
    EXPECT_EQ(surface.header.height, 600);
    EXPECT_EQ(surface.header.planes, 1);
    EXPECT_EQ(surface.header.bitsPerPixel, c.bits) << c.flags;
    EXPECT_EQ(surface.header.compression, c.compression) << c.flags;
    EXPECT_EQ(surface.pitch, c.pitch) << c.flags;
    EXPECT_EQ(surface.storeBytes, c.pitch * 600) << c.flags;
    EXPECT_EQ(surface.width, 801);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(surface.masks[i], c.masks[i]) << c.flags;
  }
  const SurfaceObject argb = Laid(801, 600, kSurfaceArgb);
  // 3232 x 600 is already a multiple of 16, so the mapping has the same size as the store.
  EXPECT_EQ(argb.storeBytes, 1939200);
  EXPECT_EQ(MappingBytes(argb), 1939200u);
  EXPECT_TRUE(StartsOpaqueBlack(argb));
  // One pixel still takes a row of 8, that is 8 x 3 = 24 bytes.
  EXPECT_EQ(MappingBytes(Laid(1, 1, 0x4)), 32u);  // 24 bytes rounded up to 16
}

TEST(SurfaceLayout, RefusesBadFlagsNegativeSizesAndStoresBeyondThirtyTwoBits) {
  // The last three rows fail on size: 65536 x 65536 x 4 needs 2^34 bytes, rounding 0x7FFFFFFF up
  // to a multiple of 8 overflows, and 40000 x 3 x 20000 = 2,400,000,000 exceeds a signed 32-bit
  // count. A negative width is refused even when there is no store.
  struct Case {
    int32_t width, height;
    uint32_t flags;
  } cases[] = {
      {8, 8, 0x10001}, {8, 8, 0x10002}, {8, 8, 0x10101},
      {-1, 8, kSurfaceArgb}, {8, -1, kSurfaceArgb}, {-8, 8, kSurfaceNoStore},
      {65536, 65536, kSurfaceArgb}, {0x7FFFFFFF, 1, 0}, {40000, 20000, 0x4},
  };
  for (const Case& c : cases) {
    SurfaceObject surface{};
    EXPECT_FALSE(LayOutSurface(surface, c.width, c.height, c.flags)) << c.width << " " << c.flags;
  }
}

TEST(SurfaceLayout, LockPointersUseEachSurfacesPitch) {
  const SurfaceObject argb = Laid(801, 600, kSurfaceArgb);
  SurfaceRect rect;
  const SurfaceRect corner{3, 2, 10, 10};
  ASSERT_TRUE(LockRectangle(argb, &corner, &rect));
  // Two rows of 3232 bytes plus three pixels of four bytes: 6464 + 12 = 6476.
  EXPECT_EQ(LockOffset(argb, rect), 6476u);

  // Alpha surfaces keep rows of two bytes per pixel.
  const SurfaceObject alpha = Laid(801, 600, kSurfaceAlpha);
  // The column advances by one byte although each row reserves two per pixel, so the offset is
  // 3232 + 3.
  EXPECT_EQ(LockOffset(alpha, corner), 2u * 1616u + 3u);
  const SurfaceObject rgb = Laid(801, 600, kSurfaceTrueColour);
  EXPECT_EQ(LockOffset(rgb, corner), 2u * 2424u + 9u);
}

TEST(SurfaceLayout, LockRectanglesMustBeInsideAndNotEmpty) {
  const SurfaceObject surface = Laid(100, 50, kSurfaceArgb);
  SurfaceRect rect;
  ASSERT_TRUE(LockRectangle(surface, nullptr, &rect));
  EXPECT_EQ(rect.right, 100);
  EXPECT_EQ(rect.bottom, 50);
  // In order: no width, bottom above top, left below zero, right past 100, bottom past 50. Edges
  // equal to the size are allowed, as the null request shows.
  const SurfaceRect refused[] = {{5, 5, 5, 10}, {5, 5, 10, 4}, {-1, 0, 10, 10}, {0, 0, 101, 10}, {0, 0, 10, 51}};
  for (const SurfaceRect& r : refused) EXPECT_FALSE(LockRectangle(surface, &r, &rect)) << r.left << r.right;
}

TEST(SurfaceLayout, DirtyRectangleIsTheUnionOfWrites) {
  // An all-zero rectangle means nothing is dirty yet. The first write replaces it; a plain union
  // would have kept left and top at 0.
  SurfaceRect dirty{};
  AddDirty(dirty, {10, 10, 20, 20});
  AddDirty(dirty, {30, 5, 40, 15});
  EXPECT_EQ(dirty.left, 10);
  EXPECT_EQ(dirty.top, 5);
  EXPECT_EQ(dirty.right, 40);
  EXPECT_EQ(dirty.bottom, 20);
}

TEST(SurfaceLockRules, ReadersShareWritersExcludeTheHolderReenters) {
  SurfaceObject surface{};
  EXPECT_TRUE(LockMayEnter(surface, 1, kLockExclusive));
  LockEnter(surface, 1, kLockRead);
  EXPECT_TRUE(LockMayEnter(surface, 2, kLockRead));
  EXPECT_FALSE(LockMayEnter(surface, 2, kLockExclusive));
  EXPECT_FALSE(LockMayEnter(surface, 2, kLockWrite));
  // The current holder may enter in a stronger mode than the one it holds, while the second caller
  // was just refused the same mode.
  EXPECT_TRUE(LockMayEnter(surface, 1, kLockExclusive));
  LockEnter(surface, 2, kLockRead);
  EXPECT_EQ(surface.lockCount, 2);
  // A second reader raises the count, but the first remains the recorded holder.
  EXPECT_EQ(surface.lockHolder, 1u);
  // Leaving returns true only when the last lock goes, and the holder is cleared at that point.
  EXPECT_FALSE(LockLeave(surface));
  EXPECT_TRUE(LockLeave(surface));
  EXPECT_EQ(surface.lockHolder, 0u);

  LockEnter(surface, 1, kLockExclusive);
  EXPECT_FALSE(LockMayEnter(surface, 2, kLockExclusive));
  EXPECT_FALSE(LockMayEnter(surface, 2, kLockRead));
  // Resetting the object drops the exclusive lock without leaving it.
  surface = SurfaceObject{};
  LockEnter(surface, 1, kLockWrite);
  // Write locks shut out neither each other nor, as here, a second caller; exclusion between
  // writers needs kLockExclusive.
  EXPECT_TRUE(LockMayEnter(surface, 2, kLockWrite));
}

}  // namespace
