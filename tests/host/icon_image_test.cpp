// Locating the first image of icon and cursor files.
#include <gtest/gtest.h>

#include <vector>

#include "host/icon_image.h"
#include "tests/host/icon_fixture.h"

namespace {

using hosttest::IconFile;
using hosttest::Put16;
using hosttest::Put32;

TEST(IconImage, LocatesCursorPlanesAndHotSpot) {
  const auto file = IconFile(2, 32, 1, 5, 7);
  const auto image = LocateIconImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->cursor);
  EXPECT_EQ(image->hotSpotX, 5);
  EXPECT_EQ(image->hotSpotY, 7);
  // The file's info header says 64, colour and mask rows together; the image reports the 32 of the
  // picture alone.
  EXPECT_EQ(image->height, 32);
  // Two palette entries of four bytes follow the 40-byte header at one bit per pixel.
  EXPECT_EQ(image->headerSize, 40u + 8u);
  EXPECT_EQ(image->colourBits, file.data() + 22 + 48);
  // A row of 32 one-bit pixels fills 4 bytes, so 32 rows put the mask 128 bytes after the colour
  // bits.
  EXPECT_EQ(image->maskBits, image->colourBits + 128);
}

TEST(IconImage, FourBitIconKeepsSixteenColourPalette) {
  const auto file = IconFile(1, 32, 4);
  const auto image = LocateIconImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->cursor);
  EXPECT_EQ(image->headerSize, 40u + 64u);
  // Four bits for each of 32 pixels make 16 bytes a row.
  EXPECT_EQ(image->colourSize, 32u * 16u);
}

// Sixteen mask bits need 2 bytes, but bitmap rows end on a 4-byte boundary, so 16 rows take 64
// bytes, not 32.
TEST(IconImage, NarrowMaskRowsArePadded) {
  const auto file = IconFile(1, 16, 1);
  const auto image = LocateIconImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->maskSize, 16u * 4u);
}

TEST(IconImage, RefusesOtherTypesAndShortFiles) {
  auto other = IconFile(3, 32, 1);
  EXPECT_FALSE(LocateIconImage(other.data(), other.size()));
  const auto file = IconFile(2, 32, 1, 5, 7);
  // 21 is one byte short of the directory, 40 stops inside the info header that ends at 62, and
  // the last lacks one mask byte.
  for (size_t size : {size_t(0), size_t(21), size_t(40), file.size() - 1})
    EXPECT_FALSE(LocateIconImage(file.data(), size)) << size;
  auto offset = IconFile(1, 32, 8);
  // An image offset so near 2^32 that adding the image's length in 32 bits would wrap to a small,
  // plausible end.
  Put32(offset, 18, 0xFFFFFFF0);
  EXPECT_FALSE(LocateIconImage(offset.data(), offset.size()));
  // Headers GDI would read past what is handed to it: a version-5 header and
  // colour masks after the header.
  auto larger = IconFile(1, 32, 32);
  Put32(larger, 22, 124);
  EXPECT_FALSE(LocateIconImage(larger.data(), larger.size()));
  auto masks = IconFile(1, 32, 32);
  // Offset 16 of the info header is its compression field, where 3 is BI_BITFIELDS.
  Put32(masks, 22 + 16, 3);
  EXPECT_FALSE(LocateIconImage(masks.data(), masks.size()));
}

}  // namespace
