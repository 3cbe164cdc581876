#pragma once
// The order-0 range decoder of packed data (archive members and picture
// planes): a 256-byte table of byte counts followed by the coded bytes, the
// first four of which (most significant first) are the initial code. Its
// tables live per call: archive members are read from several threads, and
// animation frames decode on the render thread while pictures decode on the
// game thread.
//
// The symbol position is distance / unit, and a division every symbol would
// set the pace. Instead each symbol predicts the next one's position: unless
// the range is reset, the next position is about below / unit x 2^16 /
// (freq x step), below being what is left of the distance inside the symbol.
// A prediction is used only when the symbol's bounds prove it; otherwise the
// position is divided out.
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

// Decodes exactly n bytes from the coded bytes that follow table into out.
// Answers the coded bytes consumed, or -1 for a damaged plane: a table
// without counts, a symbol position outside the table, or coded bytes that
// run out before n bytes are decoded. DecodePlaneBeside (range_plane_loop.h)
// runs other work between the symbols.
int32_t DecodePlane(const uint8_t table[256], const uint8_t* coded, uint32_t codedSize, uint8_t* out, uint32_t n);
