#pragma once
// The device's blank cursor as a Windows cursor file: one 32x32 monochrome
// image whose every pixel is transparent. The build embeds it as cursor
// group 1001.
#include <cstdint>
#include <vector>

inline constexpr int kBlankCursorSize = 32;

std::vector<uint8_t> BlankCursorFile();
