#pragma once
// Most-significant-bit-first reader over a bounded byte range. Reads past the
// end give zero bits and set `Overrun`, so a damaged stream can never make a
// decoder read outside its buffer; callers check Overrun at their boundaries.
#include <cstddef>
#include <cstdint>

namespace mpeg {

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), bits_(size * 8) {}

  // The next n bits (n <= 24) without consuming them.
  uint32_t Peek(int n) const {
    if (n == 0) return 0;
    const size_t byte = position_ >> 3;
    uint32_t word;
    if ((byte + 4) * 8 <= bits_) {
      word = uint32_t(data_[byte]) << 24 | uint32_t(data_[byte + 1]) << 16 |
             uint32_t(data_[byte + 2]) << 8 | data_[byte + 3];
    } else {
      word = 0;
      for (size_t i = 0; i < 4; ++i) {
        word <<= 8;
        if ((byte + i) * 8 < bits_) word |= data_[byte + i];
      }
    }
    return (word << (position_ & 7)) >> (32 - n);
  }
  void Skip(int n) { position_ += size_t(n); }
  uint32_t Read(int n) {
    const uint32_t value = Peek(n);
    Skip(n);
    return value;
  }
  bool ReadFlag() { return Read(1) != 0; }

  bool Overrun() const { return position_ > bits_; }
  size_t BitsLeft() const { return position_ >= bits_ ? 0 : bits_ - position_; }

 private:
  const uint8_t* data_;
  size_t bits_;
  size_t position_ = 0;
};

}  // namespace mpeg
