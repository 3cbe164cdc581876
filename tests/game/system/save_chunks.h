#pragma once
// The chunks of a save file, tag to body (after each chunk's 8-byte head).
#include <gtest/gtest.h>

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
