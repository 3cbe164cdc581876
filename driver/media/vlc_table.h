#pragma once
// Prefix-code lookup: every code of at most kMaxBits bits indexes a table of
// 2^kMaxBits entries by the next kMaxBits bits of the stream.
#include <cstdint>
#include <vector>

#include "driver/media/bit_reader.h"

namespace mpeg {

struct VlcCode {
  const char* bits;  // '0' and '1' characters
  int value;
};

class VlcTable {
 public:
  static constexpr int kInvalid = -1000000;

  VlcTable(int maxBits, const VlcCode* codes, int count);

  // The value of the code at the reader's position, consumed; kInvalid (one
  // bit consumed) for a bit pattern that is no code.
  int Decode(BitReader& reader) const {
    const Entry entry = entries_[reader.Peek(maxBits_)];
    reader.Skip(entry.length ? entry.length : 1);
    return entry.length ? entry.value : kInvalid;
  }

 private:
  struct Entry {
    int32_t value;
    int32_t length;
  };
  int maxBits_;
  std::vector<Entry> entries_;
};

}  // namespace mpeg
