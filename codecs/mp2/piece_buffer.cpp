/*
 * Serves reads at any offset from one window of the file, reloaded when a request falls outside
 * it; a returned pointer holds only until the next call.
 */
#include <algorithm>
#include <cstring>

#include "codecs/mp2/byte_source.h"

namespace mp2 {

PieceBuffer::PieceBuffer(ByteSource& source)
    : source_(source), size_(source.Size()), bytes_(kPiece + kMaxReach, 0) {}

const uint8_t* PieceBuffer::At(uint32_t offset, uint32_t reach) {
  if (valid_ && offset >= base_ && uint64_t(offset) + reach <= uint64_t(base_) + kPiece)
    return bytes_.data() + (offset - base_);
  const uint32_t available = offset < size_ ? std::min(size_ - offset, kPiece + kMaxReach) : 0;
  const uint32_t previous = valid_ ? loaded_ : uint32_t(bytes_.size());
  if (available && !source_.Read(bytes_.data(), offset, available))
    std::memset(bytes_.data(), 0, available);
  // After 1000 bytes replace 5000, bytes 1000 to 4999 are cleared, so data past the file's end
  // reads as zero.
  if (available < previous) std::memset(bytes_.data() + available, 0, previous - available);
  base_ = offset;
  loaded_ = available;
  valid_ = true;
  return bytes_.data();
}

}  // namespace mp2
