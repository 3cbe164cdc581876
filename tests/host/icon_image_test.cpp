// Locating the first image of icon and cursor files.
#include <gtest/gtest.h>

#include <vector>

#include "host/icon_image.h"

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { Put16(b, at, uint16_t(v)); Put16(b, at + 2, uint16_t(v >> 16)); }

std::vector<uint8_t> IconFile(uint16_t type, int width, int height, uint16_t bits) {
  const size_t palette = bits <= 8 ? (4u << bits) : 0;
  const size_t colourRow = ((width * bits + 31) / 32) * 4, maskRow = ((width + 31) / 32) * 4;
  std::vector<uint8_t> b(22 + 40 + palette + (colourRow + maskRow) * height, 0);
  Put16(b, 2, type);
  Put16(b, 4, 1);
  b[6] = uint8_t(width);
  b[7] = uint8_t(height);
  Put16(b, 10, 5);
  Put16(b, 12, 7);
  Put32(b, 14, uint32_t(b.size() - 22));
  Put32(b, 18, 22);
  Put32(b, 22, 40);
  Put32(b, 26, uint32_t(width));
  Put32(b, 30, uint32_t(height * 2));
  Put16(b, 34, 1);
  Put16(b, 36, bits);
  return b;
}

TEST(IconImage, LocatesCursorPlanesAndHotSpot) {
  const auto file = IconFile(2, 32, 32, 1);
  const auto image = LocateIconImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->cursor);
  EXPECT_EQ(image->hotSpotX, 5);
  EXPECT_EQ(image->hotSpotY, 7);
  EXPECT_EQ(image->height, 32);
  EXPECT_EQ(image->headerSize, 40u + 8u);
  EXPECT_EQ(image->colourBits, file.data() + 22 + 48);
  EXPECT_EQ(image->maskBits, image->colourBits + 128);
}

TEST(IconImage, FourBitIconKeepsSixteenColourPalette) {
  const auto file = IconFile(1, 32, 32, 4);
  const auto image = LocateIconImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->cursor);
  EXPECT_EQ(image->headerSize, 40u + 64u);
  EXPECT_EQ(image->colourSize, 32u * 16u);
}

TEST(IconImage, NarrowMaskRowsArePadded) {
  const auto file = IconFile(1, 16, 16, 1);
  const auto image = LocateIconImage(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->maskSize, 16u * 4u);
}

TEST(IconImage, RefusesOtherTypesAndShortFiles) {
  auto other = IconFile(3, 32, 32, 1);
  EXPECT_FALSE(LocateIconImage(other.data(), other.size()));
  const auto file = IconFile(2, 32, 32, 1);
  for (size_t size : {size_t(0), size_t(21), size_t(40), file.size() - 1})
    EXPECT_FALSE(LocateIconImage(file.data(), size)) << size;
  auto offset = IconFile(1, 32, 32, 8);
  Put32(offset, 18, 0xFFFFFFF0);
  EXPECT_FALSE(LocateIconImage(offset.data(), offset.size()));
}

}  // namespace
