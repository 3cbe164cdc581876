// The embedded blank cursor file: a valid one-image cursor, all transparent.
#include <gtest/gtest.h>

#include "devices/input/blank_cursor.h"

namespace {

// Little-endian: the shift binds tighter than the OR, so bytes 02 00 give 2.
uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) { return Read16(b, at) | Read16(b, at + 2) << 16; }

TEST(BlankCursor, OneMonochromeImageWhoseEveryPixelIsTransparent) {
  const std::vector<uint8_t> file = BlankCursorFile();
  // A 6-byte header and one 16-byte directory entry. The assertion also keeps the fixed reads
  // below in range.
  ASSERT_GE(file.size(), 22u);
  EXPECT_EQ(Read16(file, 0), 0u);
  EXPECT_EQ(Read16(file, 2), 2u) << "a cursor, not an icon";
  EXPECT_EQ(Read16(file, 4), 1u);
  EXPECT_EQ(file[6], kBlankCursorSize);
  EXPECT_EQ(file[7], kBlankCursorSize);
  const uint32_t size = Read32(file, 14), offset = Read32(file, 18);
  // The image must end exactly where the file does.
  ASSERT_EQ(offset + size, file.size());
  EXPECT_EQ(Read32(file, offset), 40u);
  EXPECT_EQ(Read32(file, offset + 4), uint32_t(kBlankCursorSize));
  // The header's height counts both masks, one stacked on the other.
  EXPECT_EQ(Read32(file, offset + 8), uint32_t(2 * kBlankCursorSize));
  EXPECT_EQ(Read16(file, offset + 14), 1u) << "one bit per pixel";
  const size_t maskBytes = kBlankCursorSize * kBlankCursorSize / 8;
  // The pixels follow the 40-byte header and a palette of two 4-byte colours.
  const size_t colour = offset + 40 + 8;
  ASSERT_EQ(colour + 2 * maskBytes, file.size());
  for (size_t i = 0; i < maskBytes; ++i) {
    // A colour bit of 0 with a mask bit of 1 leaves the screen pixel as it was, which makes it
    // transparent.
    ASSERT_EQ(file[colour + i], 0x00) << i;
    ASSERT_EQ(file[colour + maskBytes + i], 0xFF) << i;
  }
}

}  // namespace
