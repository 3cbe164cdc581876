#pragma once
// Key streams of archives: 256 bytes from the additive generator, applied by
// XOR from a key position that wraps at 256.
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kKeySize = 256;

// The directory key's second state word; the archive writer uses the same.
inline constexpr uint32_t kDirectorySeed = 0x4B1D7E93;

// n bytes of the generator started from (a, h): each step takes (a, h) to
// (a + rotl16(a) + h, a) and yields the new a's low byte.
void FillKeyStream(uint32_t a, uint32_t h, uint8_t* out, size_t n);

struct MemberKey {
  uint8_t bytes[kKeySize];
};

inline MemberKey MakeKey(uint32_t a, uint32_t h) {
  MemberKey key;
  FillKeyStream(a, h, key.bytes, kKeySize);
  return key;
}

// Byte i of buffer is XORed with key[(start + i) mod 256].
void XorKey(uint8_t* buffer, const MemberKey& key, uint64_t start, size_t n);

// The directory key of an archive named by its file name (no folder).
MemberKey DirectoryKey(const char* archiveFileName);

// The key of a stored (method 0) member.
MemberKey StoredMemberKey(const char* memberName, const char* archiveFileName);
