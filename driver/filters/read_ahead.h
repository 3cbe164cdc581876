#pragma once
// The source filter's stream: a movie file read through a 1 MB read-ahead
// buffer, so that the graph's many small reads become few large reads of the
// file device. Seeks inside the first 992 KB of the buffer cost nothing.
#include <cstdint>
#include <functional>
#include <vector>

class ReadAheadStream {
 public:
  static constexpr uint32_t kBufferBytes = 0x100000;
  static constexpr uint32_t kSeekReach = 0xF8000;

  // readAt(buffer, offset, bytes) reads the file; false when it failed.
  using ReadAt = std::function<bool(void* buffer, uint32_t offset, uint32_t bytes)>;

  ReadAheadStream(uint32_t size, ReadAt readAt);

  // 0, or 1 when position is negative or not below the size.
  int SetPointer(int64_t position);
  // Reads up to n bytes at the current position (fewer at the end of the
  // file); read = the bytes read. 0, or -1 when the file could not be read.
  int Read(void* out, uint32_t n, uint32_t* read);
  int64_t Size() const { return size_; }
  int64_t Position() const { return position_; }

  // How many times the buffer was filled from the file (for tests).
  int Refills() const { return refills_; }

 private:
  bool Refill(uint32_t at);

  ReadAt readAt_;
  std::vector<uint8_t> buffer_;
  int64_t size_;
  int64_t position_ = 0;
  uint32_t start_ = 0;   // file offset of buffer_[0]
  uint32_t offset_ = 0;  // of the current point in buffer_
  uint32_t left_ = 0;    // valid bytes from the current point
  uint32_t filled_ = 0;  // valid bytes from buffer_[0]
  int refills_ = 0;
  bool valid_ = false;
};
