/*
 * Translates between the colours of a click map and its region numbers, and tests whether a point
 * lies on a map.
 */
#include "game/system/click_map_colours.h"

namespace {

// The position in this list is the region number less 1, so reordering entries renumbers the
// regions of every picture.
constexpr uint32_t kRegionColours[kClickRegions] = {
    0xFF0000, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
    0x008080, 0x800080, 0x808080, 0xFF8080, 0x80FF80, 0x8080FF, 0xFFFF80, 0xFF80FF, 0x80FFFF,
    0x404040, 0x400000, 0x004000, 0x000040, 0x404000, 0x004040, 0x400040, 0x40FFFF, 0xFF40FF,
    0xFFFF40, 0x4040FF, 0xFF4040, 0xFF8040, 0xFF4080, 0x8040FF, 0x40FF80, 0x4080FF, 0x20FFFF,
    0xFF20FF, 0xFFFF20, 0x2020FF, 0x20FF20, 0xFF2020, 0x208080, 0x802080, 0x808020, 0x202080,
    0x208020, 0x802020, 0x204040, 0x402040, 0x404020, 0x202040, 0x204020, 0x402020, 0x202020,
    0x204080, 0x208040, 0x402080, 0x408020, 0x802040, 0x804020,
};

}  // namespace

int ClickRegionForColour(uint32_t pixel) {
  // The top byte is alpha and is dropped: 0xFFFFFF00 becomes 0xFFFF00, the second entry, region 2.
  const uint32_t colour = pixel & 0xFFFFFF;
  for (int i = 0; i < kClickRegions; ++i) {
    if (kRegionColours[i] == colour) {
      return i + 1;
    }
  }
  return 0;
}

uint32_t ClickRegionColour(int region) {
  // Black is not in the table, so 0 can stand for a region out of range.
  return region >= 1 && region <= kClickRegions ? kRegionColours[region - 1] : 0;
}

bool ClickMapContains(uint32_t left, uint32_t top, uint32_t width, uint32_t height, uint32_t x,
                      uint32_t y) {
  // The right edge is tested inclusively: left 253 and width 420 accept x from 253 to 672. A
  // negative coordinate turned unsigned is huge and falls outside.
  return x >= left && y >= top && x <= left + width - 1 && y < top + height;
}
