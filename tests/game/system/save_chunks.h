#pragma once
// The chunks of a save file, tag to body (after each chunk's 8-byte head),
// and the string slots of a ".nrg" body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "script/state/save_file.h"

inline std::map<std::string, std::vector<uint8_t>> SaveChunks(const std::vector<uint8_t>& file) {
  std::map<std::string, std::vector<uint8_t>> chunks;
  std::vector<uint8_t> payload;
  EXPECT_EQ(DecodeSaveFile(file.data(), uint32_t(file.size()), &payload), 0);
  for (size_t at = 0; at + 8 <= payload.size();) {
    uint32_t size = 0;
    std::memcpy(&size, &payload[at + 4], 4);
    if (size < 8 || at + size > payload.size()) break;
    chunks[std::string(payload.begin() + at, payload.begin() + at + 4)].assign(payload.begin() + at + 8,
                                                                                payload.begin() + at + size);
    at += size;
  }
  return chunks;
}

// Slot to text (up to its terminator) of a ".nrg" body: a count, then for
// each slot its number, character count, byte count and bytes.
inline std::map<uint32_t, std::string> SavedStrings(const std::vector<uint8_t>& body) {
  std::map<uint32_t, std::string> strings;
  auto word = [&](size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, &body[at], 4);
    return value;
  };
  if (body.size() < 4) return strings;
  size_t at = 4;
  for (uint32_t i = word(0); i > 0 && at + 12 <= body.size(); --i) {
    const uint32_t slot = word(at), bytes = word(at + 8);
    at += 12;
    if (bytes > body.size() - at) break;
    const auto first = body.begin() + ptrdiff_t(at);
    strings[slot].assign(first, std::find(first, first + bytes, 0));
    at += bytes;
  }
  return strings;
}

// Word INDEX of a ".reg" chunk's body (after its 4-byte head); 0 past it.
inline int32_t ChunkWord(const std::vector<uint8_t>& body, size_t index) {
  int32_t value = 0;
  if (4 + 4 * index + 4 <= body.size()) std::memcpy(&value, body.data() + 4 + 4 * index, 4);
  return value;
}

// Flag INDEX of a ".flg" chunk's body: bit 7 - n % 8 of byte 4 + n / 8; -1
// past it.
inline int ChunkFlag(const std::vector<uint8_t>& body, size_t index) {
  return 4 + index / 8 < body.size() ? (body[4 + index / 8] >> (7 - index % 8)) & 1 : -1;
}
