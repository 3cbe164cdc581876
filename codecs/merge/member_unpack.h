#pragma once
// Unpacking a packed member (methods 1 to 3) into a buffer of its unpacked
// size. The result must fill the buffer exactly: packed data that decodes to
// more or fewer bytes is refused.
#include <cstddef>
#include <cstdint>

// The longest LZSS stream that can decode to n bytes: all literals.
inline uint64_t LzssStreamLimit(uint64_t n) { return n + (n + 7) / 8; }

bool UnpackMember(uint16_t method, const uint8_t* stored, size_t storedSize, uint8_t* destination,
                  size_t unpackedSize);
