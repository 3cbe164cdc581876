#pragma once
// What a picture decoder is handed: where the pixels go, the data, and the
// rules of writing them (source rectangle, colour key, alpha).
#include <cstdint>

namespace picture {

inline constexpr int32_t kNoColourKey = -1;

struct SourceRect {
  int32_t left, top, right, bottom;  // within the picture; right and bottom exclusive
};

struct DecodeJob {
  bool frame = false;                // an .mca frame: frames carry no alpha
  uint8_t* destination = nullptr;    // 32-bit pixel that receives the source rectangle's corner
  int32_t pitch = 0;                 // destination bytes per row
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  const uint8_t* alpha = nullptr;    // one byte per picture pixel, or null
  const uint32_t* palette = nullptr; // 256 entries (blue, green, red, unused), or null
  int32_t width = 0, height = 0;     // the picture's
  bool padRows = false;              // stored rows are padded to a multiple of 4 bytes
  uint8_t key = 0;                   // descrambling key, 0 none
  int32_t colourKey = kNoColourKey;  // 0xRRGGBB, or a palette index
  SourceRect source{};
};

// Runs the decoder of picture type TYPE ('.' to '8'). False for an unknown
// type, a type that needs what the job lacks (a palette; alpha for a frame),
// and data that is damaged or ends before the source rectangle is complete.
// Only pixels of the source rectangle are written, each into the destination
// at its offset from the rectangle's corner.
bool DecodePicture(uint8_t type, const DecodeJob& job);

// Whether the picture type's writer takes the alpha companion. Types '3',
// '5' and '7' are written without alpha, so their pictures read no companion.
bool TypeTakesAlpha(uint8_t type);

}  // namespace picture
