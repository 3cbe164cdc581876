#pragma once
// The colours of a click map's regions 1 to 60 (0xRRGGBB, alpha ignored).
#include <cstdint>

inline constexpr int kClickRegions = 60;

// 1..60 for a colour of the table, 0 for any other.
int ClickRegionForColour(uint32_t pixel);
// The colour that names a region 1..60.
uint32_t ClickRegionColour(int region);

// Whether a screen point lies on a map of that size placed at (left, top),
// compared unsigned.
bool ClickMapContains(uint32_t left, uint32_t top, uint32_t width, uint32_t height, uint32_t x,
                      uint32_t y);
