#pragma once
// The chunks of a save-state payload; bit i of a chunk mask selects chunk i,
// and chunks stand in the payload in bit order.
#include <cstdint>
#include <cstring>

enum ChunkBit : uint32_t {
  kChunkRegisters = 0,  // ".reg"
  kChunkFlags,          // ".flg"
  kChunkStrings,        // ".nrg": string slots 0-511
  kChunkExecution,      // ".mes": scripts, macros, pc, arguments, temporaries, frames
  kChunkHistory,        // ".his": read-text index and read-message bitmap
  kChunkLog,            // ".log": message backlog
  kChunkExtMemory,      // ".exm"
  kChunkCount
};

inline constexpr char kChunkTags[kChunkCount][5] = {".reg", ".flg", ".nrg", ".mes",
                                                     ".his", ".log", ".exm"};

inline constexpr uint32_t kChunkHeadSize = 8;

inline bool ChunkSelected(uint32_t mask, ChunkBit chunk) { return (mask >> chunk) & 1; }

// The chunk of a 4-byte tag, or kChunkCount for an unknown tag.
inline ChunkBit FindChunk(const uint8_t* tag) {
  for (uint32_t i = 0; i < kChunkCount; ++i) {
    if (std::memcmp(tag, kChunkTags[i], 4) == 0) return ChunkBit(i);
  }
  return kChunkCount;
}
