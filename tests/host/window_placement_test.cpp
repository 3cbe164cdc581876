// The window's place from the stored "screen" value.
#include <gtest/gtest.h>

#include "host/window_placement.h"

namespace {

constexpr WindowExtent kScreen{1024, 768}, kClient{800, 600}, kOuter{806, 625};

TEST(WindowPlacement, StoredPositionKeepsTheWindowOnTheScreen) {
  const struct {
    uint32_t stored;
    int x, y;
  } cases[] = {
      {0x00640032, 100, 50},
      {0x80000000, 0, 0},        // negative left
      {0xFFFF0000, 0, 0},        // -1 left, top 0
      {0x00108000, 16, 0},       // negative top
      {0x7FFF0010, 1024 - 806, 16},  // past the right edge
      {0x0010012C, 16, 768 - 625},   // past the bottom edge
  };
  for (const auto& c : cases) {
    const WindowOrigin origin = PlaceWindow(&c.stored, kScreen, kClient, kOuter);
    EXPECT_EQ(origin.x, c.x) << std::hex << c.stored;
    EXPECT_EQ(origin.y, c.y) << std::hex << c.stored;
  }
}

TEST(WindowPlacement, NoStoredValueCentresTheClientArea) {
  const WindowOrigin origin = PlaceWindow(nullptr, kScreen, kClient, kOuter);
  EXPECT_EQ(origin.x, 112);
  EXPECT_EQ(origin.y, 84);
}

}  // namespace
