#pragma once
// Writers of the engine's pictures from plain RGBA pixels: .mcg of every
// type, the .acd alpha companion and grey masks, and .mca multi-frame
// pictures. Choices the readers leave open, fixed here:
// - '0' and '2' are decoded alike; this writer writes '2' for a picture that
//   gets an .acd companion and '0' otherwise (both take a companion).
// - '/' and '1' differ only in row padding: '1' pads each stored row to a
//   multiple of 4 bytes, '/' and '.' never pad.
// - '3', '5' and '7' take no companion; '.', '/', '1', '0', '2', '4', '6'
//   and '8' take one when it exists with the picture's size.
// - The descrambling key restarts at each scrambled area: the whole data of
//   '/' and '1', each plane's frequency table of '0' and '2', each frame's
//   data of a scrambled .mca (version 0x10000 to 0x1FFFF, bias 1).
// - Bias-1 .mca files pad every frame row to a multiple of 4 bytes.
// - Colour keys: an .mcg stores red, green, blue from the low byte (a
//   palette index for 8-bit pictures); an .mca frame stores the pixel's
//   0xRRGGBB (or the index) in its low 24 bits.
// - Header words the readers do not read are written as 0; an .mcg ends with
//   one byte that is not picture data.
// Failures throw std::invalid_argument.
#include <cstdint>
#include <optional>
#include <vector>

namespace picturewriter {

// Red, green, blue and alpha bytes per pixel, rows from the top.
struct RgbaImage {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

struct McgOptions {
  uint8_t type = '6';
  bool indexed = false;                  // 8-bit palette pictures ('.', '/', '1'); '3' and '4' always
  std::optional<uint32_t> colourKey;     // 0xRRGGBB, or the RGB whose palette index is the key
  uint8_t key = 0;                       // descrambling key of '/', '1', '0', '2'
  bool extraBytes = false;               // twelve bytes after the palette
};

std::vector<uint8_t> WriteMcg(const RgbaImage& image, const McgOptions& options);

// The .acd of the image's alpha bytes; levels between 0 and 255 are stored as
// the nearest of the 100-level table.
std::vector<uint8_t> WriteAcd(const RgbaImage& image);

struct McaFrameInput {
  RgbaImage image;
  int32_t x = 0, y = 0;
  std::optional<uint32_t> colourKey;     // 0xRRGGBB (or the palette colour's RGB)
};

struct McaOptions {
  uint8_t type = '5';                    // a type without alpha writer: '.', '/', '1', '0', '2', '3', '5', '7'
  uint32_t bias = 0;                     // 0, or 1 (scrambled when key is not 0, rows padded)
  uint8_t key = 0;
  bool indexed = false;                  // a shared palette from every frame
};

std::vector<uint8_t> WriteMca(const std::vector<McaFrameInput>& frames, const McaOptions& options);

// The LZSS stream writer, also used by the tests. Planes are coded by the
// archive writer's range coder.
std::vector<uint8_t> LzssEncode(const uint8_t* source, size_t size);

}  // namespace picturewriter
