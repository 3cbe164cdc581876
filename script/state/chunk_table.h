#pragma once
// The chunks of a save-state payload (ScriptChunk) and their tags.
#include <cstdint>
#include <cstring>

#include "plugin/script.h"

inline constexpr char kChunkTags[kChunkCount][5] = {".reg", ".flg", ".nrg", ".mes",
                                                     ".his", ".log", ".exm"};

inline constexpr uint32_t kChunkHeadSize = 8;

inline bool ChunkSelected(uint32_t mask, ScriptChunk chunk) { return (mask >> chunk) & 1; }

// The chunk of a 4-byte tag, or kChunkCount for an unknown tag.
inline ScriptChunk FindChunk(const uint8_t* tag) {
  for (uint32_t i = 0; i < kChunkCount; ++i) {
    if (std::memcmp(tag, kChunkTags[i], 4) == 0) return ScriptChunk(i);
  }
  return kChunkCount;
}
