#pragma once
// The LZSS packer of archive members: references name ring positions, so the
// stream decodes with the 4 KB ring that starts at 0xFEE.
#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> LzssEncode(const uint8_t* source, size_t size);
