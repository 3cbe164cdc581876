// Icons and cursors built from the bytes of icon and cursor files.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "host/icon_file.h"
#include "tests/host/icon_fixture.h"

namespace {

using hosttest::IconFile;
using hosttest::Put16;
using hosttest::Put32;

// Values copied out of a handle so the tests can compare them after its bitmaps are gone.
// bitmap.bmHeight goes in unadjusted, so for a handle without a colour bitmap it counts both
// halves of the mask.
struct Built {
  bool isIcon;
  DWORD hotX, hotY;
  LONG width, height;
};

// Reads a handle back through GDI, so the tests judge what Windows made of the bytes. The handle
// stays with the caller, who destroys it.
Built Inspect(HICON handle) {
  ICONINFO info{};
  EXPECT_TRUE(GetIconInfo(handle, &info));
  BITMAP bitmap{};
  // A black-and-white cursor has no colour bitmap; its size then comes from the mask.
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  Built built{info.fIcon != FALSE, info.xHotspot, info.yHotspot, bitmap.bmWidth, bitmap.bmHeight};
  // GetIconInfo hands out fresh bitmaps on each call, and the caller must delete them.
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

// Covers palettes of 16 and 256 colours and none at 32 bits. At 48 pixels a mask row takes 8
// bytes, at 16 it takes 4.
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
  // The file has 2238 bytes. Size 10 ends inside the 22-byte directory, 62 just after the info
  // header with no palette, and half, 1119, inside the colour bits.
  for (size_t size : {size_t(0), size_t(10), size_t(62), file.size() / 2, file.size() - 1})
    EXPECT_EQ(BuildIconFromImage(file.data(), size), nullptr) << size;
  // Only the type field changes, from 1 to 0, so the refusal can't come from the length.
  auto bitmap = file;
  Put16(bitmap, 2, 0);
  EXPECT_EQ(BuildIconFromImage(bitmap.data(), bitmap.size()), nullptr);
}

}  // namespace
