#pragma once
// .acd grey pictures: an LZSS-packed bit string with one value per pixel,
// most significant bit first: 0 is 0; 1 1 is 255; 1 0 and seven bits v is
// entry v of the 100-level table.
#include <cstdint>
#include <vector>

namespace picture {

struct AcdPicture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> values;  // width x height
};

// Entry i of the level table: 0 for 0, else floor((i + 1) x 255 / 100).
uint8_t AcdLevel(uint32_t index);

// Reads the header (false when the file is too short or the size is not sane).
bool ReadAcdSize(const uint8_t* file, uint32_t size, int32_t* width, int32_t* height);

// False for a damaged file: a short or truncated bit string, a level above 99.
bool DecodeAcd(const uint8_t* file, uint32_t size, AcdPicture* out);

}  // namespace picture
