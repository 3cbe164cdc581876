#include "devices/input/blank_cursor.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

constexpr uint32_t kDirectorySize = 6 + 16;
constexpr uint32_t kHeaderSize = 40;
constexpr uint32_t kPaletteSize = 2 * 4;
constexpr uint32_t kMaskSize = kBlankCursorSize * kBlankCursorSize / 8;  // 1 bit per pixel, rows of 4 bytes

}  // namespace

std::vector<uint8_t> BlankCursorFile() {
  const uint32_t imageSize = kHeaderSize + kPaletteSize + 2 * kMaskSize;
  std::vector<uint8_t> out;
  // Directory: reserved, type 2 (cursor), one image.
  Put16(out, 0);
  Put16(out, 2);
  Put16(out, 1);
  // Entry: width, height, 2 colours, reserved, hot spot (0, 0), size, offset.
  out.push_back(uint8_t(kBlankCursorSize));
  out.push_back(uint8_t(kBlankCursorSize));
  out.push_back(2);
  out.push_back(0);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, imageSize);
  Put32(out, kDirectorySize);
  // The image's bitmap header: the height counts the colour and the mask bits.
  Put32(out, kHeaderSize);
  Put32(out, kBlankCursorSize);
  Put32(out, 2 * kBlankCursorSize);
  Put16(out, 1);  // planes
  Put16(out, 1);  // bits per pixel
  Put32(out, 0);  // uncompressed
  Put32(out, 2 * kMaskSize);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and colour counts
  Put32(out, 0x000000);                       // palette: black, white
  Put32(out, 0xFFFFFF);
  // Colour bits 0 and mask bits 1: the screen shows through every pixel.
  out.insert(out.end(), kMaskSize, 0x00);
  out.insert(out.end(), kMaskSize, 0xFF);
  return out;
}
