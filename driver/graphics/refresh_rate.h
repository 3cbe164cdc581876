#pragma once
// The refresh rate to use for a full-screen mode.
#include <cstdint>
#include <span>

struct DisplayModeEntry {
  uint32_t width, height, bits, frequency;
};

// Among the modes of exactly this size and depth: 72 Hz when offered, else
// the desktop's current rate when offered, else the highest rate offered
// (0 when no mode fits).
uint32_t ChooseRefreshRate(std::span<const DisplayModeEntry> modes, uint32_t width,
                           uint32_t height, uint32_t bits, uint32_t currentRate);
