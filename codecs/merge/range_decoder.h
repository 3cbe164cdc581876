#pragma once
// The order-0 range decoder of packed data: a 256-byte table of byte counts
// followed by the coded bytes, the first four of which (most significant
// first) are the initial code.
#include <cstddef>
#include <cstdint>

inline constexpr size_t kRangeTableBytes = 256;

// Decodes exactly n bytes. False when the table has no counts, the coded
// bytes run out, or a symbol position falls outside the table.
bool RangeDecodePlane(const uint8_t* source, size_t sourceSize, uint8_t* destination, size_t n);

// The archive form puts in front a u32 decoded length XORed with the first
// word of the coded bytes (offset 260, read little-endian).
inline constexpr size_t kRangeMemberHeader = 4;

// The decoded length of the archive form; false when the bytes are too few.
bool RangeMemberLength(const uint8_t* source, size_t sourceSize, uint32_t* length);

// Decodes an archive-form stream whose decoded length must be at most capacity;
// *written gets that length.
bool RangeDecodeMember(const uint8_t* source, size_t sourceSize, uint8_t* destination,
                       size_t capacity, size_t* written);
