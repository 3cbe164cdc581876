#pragma once
// The additive key-stream generator and the save-file scrambler built on it.
#include <cstdint>

class KeyStream {
 public:
  KeyStream(uint32_t a, uint32_t h) : a_(a), h_(h) {}

  // One step takes (a, h) to (a + rotl16(a) + h, a) and yields the new a's
  // low byte.
  uint8_t Next() {
    uint32_t next = a_ + ((a_ << 16) | (a_ >> 16)) + h_;
    h_ = a_;
    a_ = next;
    return uint8_t(a_);
  }

  void Skip(uint32_t steps) {
    while (steps--) Next();
  }

 private:
  uint32_t a_, h_;
};

// The save-file scrambler's seeds; a file written with other seeds does not
// read back.
inline constexpr uint32_t kScrambleSeedA = 0x5A3C96E1;
inline constexpr uint32_t kScrambleSeedH = 0x1F7B2D48;

// XORs n bytes in place with the key stream from the scrambler's seeds after
// skip discarded steps; applying it twice with the same skip restores them.
void ScrambleBytes(uint32_t skip, uint32_t n, uint8_t* buffer);
