/*
 * Generates 256-byte XOR keys from pairs of 32-bit seeds and applies them in place. Because XOR
 * undoes itself, running XorKey twice with the same key and start restores the buffer.
 */
#include "codecs/merge/member_key.h"

#include <cstring>

#include "codecs/merge/name_hash.h"

void FillKeyStream(uint32_t a, uint32_t h, uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // From a = 1, h = 2 the first step gives 1 + 0x10000 + 2 = 0x10003, byte 3; the next gives
    // 0x10003 + 0x30001 + 1 = 0x40005, byte 5.
    const uint32_t next = a + ((a << 16) | (a >> 16)) + h;
    h = a;
    a = next;
    out[i] = uint8_t(a);
  }
}

void XorKey(uint8_t* buffer, const MemberKey& key, uint64_t start, size_t n) {
  // The key twice over lets a run of up to 256 bytes take 8-byte words from
  // any starting position without wrapping.
  uint8_t doubled[2 * kKeySize];
  std::memcpy(doubled, key.bytes, kKeySize);
  std::memcpy(doubled + kKeySize, key.bytes, kKeySize);
  // A start of 300 gives position 44, and a full run then reads doubled[44] to doubled[299].
  size_t position = size_t(start % kKeySize);
  size_t i = 0;
  while (i < n) {
    const size_t run = n - i < kKeySize ? n - i : kKeySize;
    const uint8_t* k = doubled + position;
    size_t j = 0;
    for (; j + 8 <= run; j += 8) {
      uint64_t word, mask;
      std::memcpy(&word, buffer + i + j, 8);
      std::memcpy(&mask, k + j, 8);
      word ^= mask;
      std::memcpy(buffer + i + j, &word, 8);
    }
    for (; j < run; ++j) buffer[i + j] ^= k[j];
    i += run;
    position = (position + run) % kKeySize;
  }
}

MemberKey DirectoryKey(const char* archiveFileName) {
  return MakeKey(HashMemberName(archiveFileName), kDirectorySeed);
}

MemberKey StoredMemberKey(const char* memberName, const char* archiveFileName) {
  // The order of the seeds matters: the member's hash is a, the archive's is h.
  return MakeKey(HashMemberName(memberName), HashMemberName(archiveFileName));
}
