/*
 * Checks the file type, the first directory entry, the bitmap header and the total size before it
 * hands out pointers to the palette, colour and mask bits. Nothing is copied, so the result lasts
 * only as long as the caller's bytes.
 */
#include "host/icon_image.h"

namespace {
// Reads byte by byte in little-endian order, so the position needs no alignment.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(U16(p)) | uint32_t(U16(p + 2)) << 16; }

// Bytes of a bottom-up bitmap with rows padded to 32 bits.
uint64_t RowBytes(int64_t width, int bits) { return uint64_t((width * bits + 31) / 32) * 4; }
}  // namespace

std::optional<IconImage> LocateIconImage(const uint8_t* file, size_t size) {
  // 22 bytes are the 6-byte file header and one 16-byte directory entry.
  if (!file || size < 22) return std::nullopt;
  const uint16_t type = U16(file + 2);
  if (type != 1 && type != 2) return std::nullopt;
  IconImage image{};
  image.cursor = type == 2;
  image.hotSpotX = U16(file + 10);
  image.hotSpotY = U16(file + 12);
  // Held in 64 bits so that the sums below cannot wrap round.
  const uint64_t offset = U32(file + 18);
  if (offset + 40 > size) return std::nullopt;
  const uint8_t* header = file + offset;
  // GDI reads a larger header, or colour masks, beyond the 40 bytes and the
  // palette handed to it: only plain 40-byte headers without compression.
  if (U32(header) != 40 || U32(header + 16) != 0) return std::nullopt;
  const int32_t width = int32_t(U32(header + 4));
  const int32_t height = int32_t(U32(header + 8)) / 2;
  const uint16_t bits = U16(header + 14);
  // At these limits the colour bits take at most 16384 * 4096 bytes, which fits the 32-bit size
  // fields.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  const uint64_t headerSize = 40 + (bits <= 8 ? 4ull << bits : 0);
  const uint64_t colourSize = RowBytes(width, bits) * uint64_t(height);
  const uint64_t maskSize = RowBytes(width, 1) * uint64_t(height);
  // A 32 by 32 image of 4 bits needs 104 + 512 + 128 bytes, so at offset 22 the file must hold
  // 766.
  if (offset + headerSize + colourSize + maskSize > size) return std::nullopt;
  image.header = header;
  image.headerSize = uint32_t(headerSize);
  image.width = width;
  image.height = height;
  image.bitsPerPixel = bits;
  image.colourBits = header + headerSize;
  image.colourSize = uint32_t(colourSize);
  image.maskBits = image.colourBits + colourSize;
  image.maskSize = uint32_t(maskSize);
  return image;
}
