/*
 * Converts little-endian numbers byte by byte and turns header and directory bytes into checked
 * structures. ParseArchiveHeader settles that the directory can hold its entries. ReadMemberEntry
 * then takes one unscrambled entry at a time and checks its bounds again.
 */
#include "codecs/merge/archive_format.h"

#include <cstring>

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void WriteU32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

void WriteU16(uint8_t* p, uint16_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

bool ParseArchiveHeader(const uint8_t header[kArchiveHeaderSize], ArchiveHeader* out) {
  out->version = ReadU32(header + 4);
  out->directoryEnd = ReadU32(header + 8);
  out->count = ReadU32(header + 12);
  if (out->version < kArchiveMinVersion || out->directoryEnd < kArchiveHeaderSize) return false;
  // Widened to 64 bits so that a huge count cannot wrap to a small size. A count of 2 needs 3 * 87
  // = 261 bytes, hence a directoryEnd of at least 277.
  const uint64_t needed = (uint64_t(out->count) + 1) * kEntrySize;
  return needed <= out->directoryEnd - kArchiveHeaderSize;
}

bool ReadMemberEntry(const uint8_t* directory, size_t directorySize, uint32_t index,
                     uint64_t archiveSize, MemberEntry* out) {
  // Both this entry and the one after it must be present, because the next offset gives the stored
  // size: index 0 needs 174 bytes.
  if ((uint64_t(index) + 2) * kEntrySize > directorySize) return false;
  const uint8_t* entry = directory + size_t(index) * kEntrySize;
  const uint8_t* next = entry + kEntrySize;
  if (std::memchr(entry, 0, kEntryNameSize) == nullptr) return false;
  out->name = reinterpret_cast<const char*>(entry);
  out->unpackedSize = ReadU32(entry + kEntryUnpackedSize);
  out->method = ReadU16(entry + kEntryMethod);
  out->timeLow = ReadU32(entry + kEntryTimeLow);
  out->timeHigh = ReadU32(entry + kEntryTimeHigh);
  out->offset = uint64_t(ReadU32(entry + kEntryOffsetLow)) | uint64_t(ReadU32(entry + kEntryOffsetHigh)) << 32;
  const uint32_t nextLow = ReadU32(next + kEntryOffsetLow);
  out->storedSize = nextLow - uint32_t(out->offset);
  if (out->method > kMethodRangeLzss) return false;
  if (nextLow < uint32_t(out->offset)) return false;
  // Compared by subtraction, since offset + storedSize could wrap in 64 bits.
  return out->offset <= archiveSize && out->storedSize <= archiveSize - out->offset;
}

bool SameMemberName(const char* a, const char* b) {
  bool trail = false;  // the second byte of a Shift-JIS pair keeps its case
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (!trail) {
      if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
      if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    }
    if (x != y) return false;
    if (x == 0) return true;
    const uint8_t byte = uint8_t(x);
    // The bytes 0x83 0x61 and 0x83 0x41 therefore differ, though a lone 'a' matches 'A'. A second
    // byte that is itself in the lead range does not begin another pair.
    trail = !trail && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
  }
}
