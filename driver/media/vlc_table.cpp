/*
 * Expands prefix codes into a table indexed by maxBits bits, where each slot that begins with a
 * code holds its value and length.
 */
#include "driver/media/vlc_table.h"

#include <cstring>

namespace mpeg {

VlcTable::VlcTable(int maxBits, const VlcCode* codes, int count)
    : maxBits_(maxBits), entries_(size_t(1) << maxBits, Entry{kInvalid, 0}) {
  for (int i = 0; i < count; ++i) {
    const int length = int(std::strlen(codes[i].bits));
    uint32_t prefix = 0;
    for (int b = 0; b < length; ++b) prefix = prefix << 1 | uint32_t(codes[i].bits[b] == '1');
    const int free = maxBits - length;
    // With maxBits 4, code 01 fills slots 4 to 7. Slots no code covers stay kInvalid.
    const uint32_t first = prefix << free;
    for (uint32_t tail = 0; tail < (uint32_t(1) << free); ++tail) {
      entries_[first | tail] = Entry{codes[i].value, length};
    }
  }
}

}  // namespace mpeg
