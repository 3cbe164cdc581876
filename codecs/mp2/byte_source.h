#pragma once
// The bytes of a stream, read in pieces, and a 64 KB window over them.
#include <cstdint>
#include <vector>

namespace mp2 {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint32_t Size() = 0;
  // Reads size bytes at offset (offset + size never passes Size()).
  virtual bool Read(void* buffer, uint32_t offset, uint32_t size) = 0;
};

// Keeps a 64 KB piece of the source in memory. Bytes past the end of the
// source, or that could not be read, read as zero.
class PieceBuffer {
 public:
  static constexpr uint32_t kPiece = 64 * 1024;
  static constexpr uint32_t kMaxReach = 8 * 1024;

  explicit PieceBuffer(ByteSource& source);

  // Bytes from offset on; at least reach (<= kMaxReach) of them are readable.
  const uint8_t* At(uint32_t offset, uint32_t reach);
  uint32_t Size() const { return size_; }

 private:
  ByteSource& source_;
  uint32_t size_;
  uint32_t base_ = 0;
  uint32_t loaded_ = 0;  // bytes of the window holding source bytes
  bool valid_ = false;
  std::vector<uint8_t> bytes_;
};

}  // namespace mp2
