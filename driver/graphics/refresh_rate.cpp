/*
 * Settles the rate in one pass: with 60, 75 and 85 Hz offered and 75 current it gives 75, with 50
 * current it gives 85, and a 72 ends the search at once.
 */
#include "driver/graphics/refresh_rate.h"

#include <algorithm>

uint32_t ChooseRefreshRate(std::span<const DisplayModeEntry> modes, uint32_t width,
                           uint32_t height, uint32_t bits, uint32_t currentRate) {
  bool currentOffered = false;
  uint32_t highest = 0;
  for (const DisplayModeEntry& mode : modes) {
    if (mode.width != width || mode.height != height || mode.bits != bits) continue;
    if (mode.frequency == 72) return 72;
    currentOffered = currentOffered || mode.frequency == currentRate;
    highest = std::max(highest, mode.frequency);
  }
  return currentOffered ? currentRate : highest;
}
