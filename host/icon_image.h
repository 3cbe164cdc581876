#pragma once
// The first image of a Windows icon or cursor file, located in its bytes.
#include <cstddef>
#include <cstdint>
#include <optional>

struct IconImage {
  bool cursor;          // type 2
  uint16_t hotSpotX, hotSpotY;
  const uint8_t* header;  // BITMAPINFOHEADER, then the palette
  uint32_t headerSize;    // 40 plus the palette
  int32_t width;
  int32_t height;         // of the icon: half the header's
  uint16_t bitsPerPixel;
  const uint8_t* colourBits;
  uint32_t colourSize;
  const uint8_t* maskBits;  // 1 bit per pixel, rows of 32-bit words
  uint32_t maskSize;
};

// Empty for another file type or when the image does not fit in the bytes.
std::optional<IconImage> LocateIconImage(const uint8_t* file, size_t size);
