#pragma once
// The order-0 range coder of archive members, always coding (an archive
// keeps whichever method is smallest, so no size threshold applies).
#include <cstddef>
#include <cstdint>
#include <vector>

// The 256-byte table of byte counts, then the coded bytes.
std::vector<uint8_t> RangeEncodePlane(const uint8_t* source, size_t size);

// The archive form: the decoded length XORed with the first coded word, then
// the plane.
std::vector<uint8_t> RangeEncodeMember(const uint8_t* source, size_t size);
