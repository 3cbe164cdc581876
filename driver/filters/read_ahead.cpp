/*
 * Serves reads from one buffer filled through the readAt callback, so that small sequential reads
 * rarely reach the file. SetPointer reuses the buffer for a position near its start and refills it
 * otherwise.
 */
#include "driver/filters/read_ahead.h"

#include <cstring>

ReadAheadStream::ReadAheadStream(uint32_t size, ReadAt readAt)
    : readAt_(std::move(readAt)), buffer_(kBufferBytes), size_(size) {
  Refill(0);
}

bool ReadAheadStream::Refill(uint32_t at) {
  const uint32_t size = uint32_t(size_);
  offset_ = 0;
  start_ = at;
  left_ = at + kBufferBytes <= size ? kBufferBytes : size - at;
  filled_ = left_;
  ++refills_;
  valid_ = left_ == 0 || readAt_(buffer_.data(), at, left_);
  if (!valid_) left_ = filled_ = 0;
  return valid_;
}

int ReadAheadStream::SetPointer(int64_t position) {
  // The end itself is refused too, and the old position stays.
  if (position < 0 || position >= size_) return 1;
  position_ = position;
  if (valid_ && position >= start_ && position < int64_t(start_) + kSeekReach) {
    offset_ = uint32_t(position - start_);
    // A position past the filled part leaves 0 bytes, which makes the next Read refill from there.
    left_ = filled_ > offset_ ? filled_ - offset_ : 0;
    return 0;
  }
  Refill(uint32_t(position));
  return 0;
}

int ReadAheadStream::Read(void* out, uint32_t n, uint32_t* read) {
  *read = 0;
  // A read across the end is shortened and still succeeds.
  if (position_ + n > size_) n = uint32_t(size_ - position_);
  if (n > kBufferBytes) {
    // Larger than the buffer: straight from the file; the next read refills.
    if (!readAt_(out, uint32_t(position_), n)) return -1;
    left_ = 0;
  } else {
    if (left_ < n && !Refill(uint32_t(position_))) return -1;
    std::memcpy(out, buffer_.data() + offset_, n);
    offset_ += n;
    left_ -= n;
  }
  position_ += n;
  *read = n;
  return 0;
}
