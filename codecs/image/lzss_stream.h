#pragma once
// The LZSS stream of the engine's packed data: a 4096-byte ring of zeros
// written from 0xFEE, flag bytes used from their lowest bit (1 a literal,
// 0 a reference), references as a little-endian word with the ring offset in
// its low 12 bits and the length - 3 in its top 4 bits. The stream is decoded
// on the fly into a sink; decoding ends with the source or when the sink
// answers false.
#include <cstdint>
#include <cstring>

namespace picture {

inline constexpr uint32_t kLzssRingSize = 4096;
inline constexpr uint32_t kLzssRingStart = 0xFEE;

// Sink: bool(uint8_t) that answers false to stop. Answers false when the sink
// stopped the stream, true when the source ran out.
template <typename Sink>
bool LzssDecode(const uint8_t* source, uint32_t size, Sink&& sink) {
  uint8_t ring[kLzssRingSize];
  std::memset(ring, 0, sizeof ring);
  uint32_t write = kLzssRingStart;
  uint32_t flags = 0;  // bit 8 marks the flags left
  uint32_t pos = 0;
  while (pos < size) {
    flags >>= 1;
    if (!(flags & 0x100)) {
      flags = 0xFF00u | source[pos++];
      if (pos == size) break;
    }
    if (flags & 1) {
      const uint8_t b = source[pos++];
      ring[write] = b;
      write = (write + 1) & (kLzssRingSize - 1);
      if (!sink(b)) return false;
    } else {
      if (size - pos < 2) break;
      const uint32_t word = uint32_t(source[pos]) | uint32_t(source[pos + 1]) << 8;
      pos += 2;
      uint32_t from = word & 0xFFF;
      for (uint32_t n = (word >> 12) + 3; n; --n) {
        const uint8_t b = ring[from];
        from = (from + 1) & (kLzssRingSize - 1);
        ring[write] = b;
        write = (write + 1) & (kLzssRingSize - 1);
        if (!sink(b)) return false;
      }
    }
  }
  return true;
}

}  // namespace picture
