#pragma once
// The brightness constant (c10) of the vertex shader.
#include <array>
#include <cstdint>

// level 0..100 fades to black (rgb 0, w = level / 100); 101..200 fades to
// colour 0x00BBGGRR (rgb = colour × (level − 100) / 100 / 255, w = (200 −
// level) / 100). Levels outside 0..200 count as the nearer end.
std::array<float, 4> BrightnessConstant(int32_t level, uint32_t colour);
