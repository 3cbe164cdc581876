#pragma once
// The items of the chip-select panel without its layers: at most fifteen
// chips, their chip ids, and where each sits for a given count.
#include <cstdint>

inline constexpr int32_t kMaxChipItems = 15;

struct ChipPosition {
  int32_t x, y;  // inside the 800x600 panel
};

// Position of item 1..count for a count of 1-15; null outside the table.
const ChipPosition* ChipLayoutPositions(int32_t count);

class ChipSelectItems {
 public:
  void Clear();
  // The new item's number 1-15, or 0 when the panel is full (the count stays
  // 15).
  int32_t Add(int32_t chipId);
  int32_t Count() const { return count_; }
  // The chip id of item 1..count, 0 outside.
  int32_t ChipId(int32_t item) const;
  // The id a pick reports: ids above 17 one lower.
  int32_t PickedChipId(int32_t item) const;

 private:
  int32_t count_ = 0;
  int32_t chipIds_[kMaxChipItems] = {};
};
