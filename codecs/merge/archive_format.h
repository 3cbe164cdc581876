#pragma once
// The .mrg archive: a 16-byte header, then a scrambled directory of 87-byte
// entries (one more entry than members, whose data offset closes the last
// member), then the members' data. Little-endian.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kArchiveHeaderSize = 16;
inline constexpr size_t kEntrySize = 87;
inline constexpr size_t kEntryNameSize = 65;
inline constexpr uint32_t kArchiveMinVersion = 0x20000;
inline constexpr char kArchivePattern[] = "*.mrg";

enum MemberMethod : uint16_t {
  kMethodStored = 0,     // scrambled with the member key
  kMethodLzss = 1,
  kMethodRange = 2,
  kMethodRangeLzss = 3,  // range-coded, then LZSS-packed
};

struct ArchiveHeader {
  uint32_t version;
  uint32_t directoryEnd;  // 16 + directory bytes
  uint32_t count;
};

// Offsets within one directory entry.
inline constexpr size_t kEntryUnpackedSize = 65;
inline constexpr size_t kEntryMethod = 69;
inline constexpr size_t kEntryTimeLow = 71;
inline constexpr size_t kEntryTimeHigh = 75;
inline constexpr size_t kEntryOffsetLow = 79;
inline constexpr size_t kEntryOffsetHigh = 83;

// An entry as read, with its stored size from the next entry's offset.
struct MemberEntry {
  std::string name;
  uint32_t unpackedSize;
  uint16_t method;
  uint32_t timeLow, timeHigh;  // FILETIME
  uint64_t offset;
  uint32_t storedSize;
};

uint32_t ReadU32(const uint8_t* p);
uint16_t ReadU16(const uint8_t* p);
void WriteU32(uint8_t* p, uint32_t value);
void WriteU16(uint8_t* p, uint16_t value);

// False unless a version of at least kArchiveMinVersion and a directory that
// holds count + 1 entries.
bool ParseArchiveHeader(const uint8_t header[kArchiveHeaderSize], ArchiveHeader* out);

// Entry index (below count) of an unscrambled directory of directorySize
// bytes. False for an entry whose name is not terminated, whose method is
// unknown, or whose data does not lie within archiveSize bytes.
bool ReadMemberEntry(const uint8_t* directory, size_t directorySize, uint32_t index,
                     uint64_t archiveSize, MemberEntry* out);

// The entry name's bytes in the directory (NUL-terminated when the entry
// reads), for comparing without a copy.
inline const char* EntryName(const uint8_t* directory, uint32_t index) {
  return reinterpret_cast<const char*>(directory + size_t(index) * kEntrySize);
}

// A strictly later FILETIME.
inline bool IsNewer(uint32_t low, uint32_t high, uint32_t thanLow, uint32_t thanHigh) {
  return high > thanHigh || (high == thanHigh && low > thanLow);
}

// Case-insensitive over ASCII letters, as member names compare.
bool SameMemberName(const char* a, const char* b);
