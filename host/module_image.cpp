/*
 * Walks the PE headers of a loaded image to its export directory and scans the text there for
 * "Main". Each offset taken from the image is checked against imageSize before it is followed.
 */
#include "host/module_image.h"

#include <cstring>

namespace {
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(U16(p)) | uint32_t(U16(p + 2)) << 16; }
}  // namespace

int CheckModuleImage(const uint8_t* base, size_t imageSize) {
  if (!base || imageSize < 0x40) return -1;
  if (U16(base) != 0x5A4D || U16(base + 8) <= 3) return -1;
  const uint64_t pe = U32(base + 0x3C);
  // The added 128 bytes reach the end of the first data directory entry; 64-bit arithmetic keeps a
  // huge offset from wrapping past the check.
  if (pe + 24 + 96 + 8 > imageSize) return -1;
  const uint8_t* header = base + pe;
  if (U32(header) != 0x00004550 || U16(header + 24) != 0x10B) return -1;
  const uint16_t characteristics = U16(header + 22);
  if ((characteristics & 0x0100) == 0 || (characteristics & 0x0002) == 0) return -1;
  if (U32(header + 24 + 92) == 0) return -1;  // no data directories
  const uint64_t exportAddress = U32(header + 24 + 96);
  const uint64_t exportSize = U32(header + 24 + 100);
  if (exportAddress == 0 || exportAddress + 40 > imageSize) return -1;
  const uint64_t end = exportAddress + exportSize;
  const uint64_t name = U32(base + exportAddress + 12);
  if (end > imageSize || name >= end) return -1;
  for (uint64_t at = name; at + 4 <= end; ++at)
    if (std::memcmp(base + at, "Main", 4) == 0) return 0;
  return -1;
}
