#pragma once
// LZSS with a 4 KB ring: a flag byte gives eight items from its lowest bit
// up, 1 a literal byte, 0 a two-byte reference {offset: the first byte and
// the low nibble of the second; length: the high nibble plus 3}. The ring
// starts zeroed with its write position at 0xFEE. Decoding runs until the
// source is used up.
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kLzssRingSize = 4096;
inline constexpr uint32_t kLzssRingStart = 0xFEE;
inline constexpr uint32_t kLzssMinLength = 3;
inline constexpr uint32_t kLzssMaxLength = 18;

// Decodes into destination, which holds capacity bytes; *written gets the
// bytes produced. False when the stream would write past capacity or ends
// inside a reference; nothing is then written past capacity either.
bool LzssDecode(const uint8_t* source, size_t sourceSize, uint8_t* destination, size_t capacity,
                size_t* written);
