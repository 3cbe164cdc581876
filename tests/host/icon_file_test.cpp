// Icons and cursors built from the bytes of icon and cursor files.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "host/icon_file.h"

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { Put16(b, at, uint16_t(v)); Put16(b, at + 2, uint16_t(v >> 16)); }

// A one-image file; the colour bits form a pattern so the image is not empty.
std::vector<uint8_t> IconFile(uint16_t type, int size, uint16_t bits, uint16_t hotX = 0, uint16_t hotY = 0) {
  const size_t palette = bits <= 8 ? (4u << bits) : 0;
  const size_t colourRow = ((size * bits + 31) / 32) * 4, maskRow = ((size + 31) / 32) * 4;
  std::vector<uint8_t> b(22 + 40 + palette + (colourRow + maskRow) * size, 0);
  Put16(b, 2, type);
  Put16(b, 4, 1);
  Put16(b, 10, hotX);
  Put16(b, 12, hotY);
  Put32(b, 14, uint32_t(b.size() - 22));
  Put32(b, 18, 22);
  Put32(b, 22, 40);
  Put32(b, 26, uint32_t(size));
  Put32(b, 30, uint32_t(size * 2));
  Put16(b, 34, 1);
  Put16(b, 36, bits);
  for (size_t i = 0; i < palette; i += 4) b[62 + i] = uint8_t(i * 7);  // blue ramp
  for (size_t i = 62 + palette; i < 62 + palette + colourRow * size; ++i) b[i] = uint8_t(i * 13);
  return b;
}

struct Built {
  bool isIcon;
  DWORD hotX, hotY;
  LONG width, height;
};

Built Inspect(HICON handle) {
  ICONINFO info{};
  EXPECT_TRUE(GetIconInfo(handle, &info));
  BITMAP bitmap{};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  Built built{info.fIcon != FALSE, info.xHotspot, info.yHotspot, bitmap.bmWidth, bitmap.bmHeight};
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return built;
}

TEST(IconFile, OneBitCursorKeepsItsHotSpot) {
  const auto file = IconFile(2, 32, 1, 5, 7);
  HICON cursor = BuildIconFromImage(file.data(), file.size());
  ASSERT_NE(cursor, nullptr);
  const Built built = Inspect(cursor);
  EXPECT_FALSE(built.isIcon);
  EXPECT_EQ(built.hotX, 5u);
  EXPECT_EQ(built.hotY, 7u);
  DestroyCursor(cursor);
}

TEST(IconFile, PalettedIconsOfSeveralWidths) {
  struct Case {
    int size;
    uint16_t bits;
  };
  for (const Case c : {Case{16, 4}, Case{32, 4}, Case{48, 8}, Case{16, 8}, Case{32, 32}}) {
    const auto file = IconFile(1, c.size, c.bits);
    HICON icon = BuildIconFromImage(file.data(), file.size());
    ASSERT_NE(icon, nullptr) << c.size << "x" << c.size << " " << c.bits << " bits";
    const Built built = Inspect(icon);
    EXPECT_TRUE(built.isIcon);
    EXPECT_EQ(built.width, c.size);
    DestroyIcon(icon);
  }
}

TEST(IconFile, CursorTypeInAnIconFileMakesACursor) {
  const auto file = IconFile(2, 32, 4, 3, 4);
  HICON cursor = BuildIconFromImage(file.data(), file.size());
  ASSERT_NE(cursor, nullptr);
  const Built built = Inspect(cursor);
  EXPECT_FALSE(built.isIcon);
  EXPECT_EQ(built.hotX, 3u);
  DestroyCursor(cursor);
}

TEST(IconFile, TruncatedOrForeignFilesGiveNoHandle) {
  const auto file = IconFile(1, 32, 8);
  for (size_t size : {size_t(0), size_t(10), size_t(62), file.size() / 2, file.size() - 1})
    EXPECT_EQ(BuildIconFromImage(file.data(), size), nullptr) << size;
  auto bitmap = file;
  Put16(bitmap, 2, 0);
  EXPECT_EQ(BuildIconFromImage(bitmap.data(), bitmap.size()), nullptr);
}

}  // namespace
