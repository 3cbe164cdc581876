#pragma once
// Which messages the player has read: every script name owns a range of bits
// of one bitmap, found through a hash index over the names. Names keep their
// range for the life of the context, so a script loaded again finds its bits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct NameIndexEntry {
  std::string name;  // name bytes including the NUL: name.size() + 1
  uint32_t firstReadBit;
};

class ReadTextIndex {
 public:
  static constexpr uint32_t kBucketCount = 4096;
  static constexpr uint32_t kBitCount = 0x80000;

  // The name's first bit: an existing range (case-insensitive), else a new
  // range of count bits. Count 0 registers nothing and leaves firstBit alone.
  // ErrLimit when a new range would pass the bitmap's last bit.
  int Register(const char* name, uint32_t count, uint32_t* firstBit);
  // 0 and the first bit, or ErrOpenFailed for an unknown name.
  int Find(const char* name, uint32_t* firstBit) const;
  // Drops every name and sets the next free bit to 0; the bitmap stays.
  void ClearNames();

  // Bit n is bit 7 - (n & 7) of byte n / 8; n must be below kBitCount.
  bool IsRead(uint32_t bit) const { return bitmap[bit >> 3] & (0x80 >> (bit & 7)); }
  void MarkRead(uint32_t bit) { bitmap[bit >> 3] |= uint8_t(0x80 >> (bit & 7)); }

  // Chains in order from their head (the newest name first).
  std::array<std::vector<NameIndexEntry>, kBucketCount> buckets;
  uint32_t nextFreeReadBit = 0;
  std::array<uint8_t, kBitCount / 8> bitmap{};
};

// Case-insensitive over a to z only, as the index compares names.
bool SameScriptName(const char* a, const char* b);
