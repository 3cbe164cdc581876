#pragma once
// The save file around a payload of chunks: the 16-byte header, range coding
// when it pays, scrambling always.
#include <cstdint>
#include <vector>

#include "script/state/save_storage.h"

struct SaveHeader {
  char magic[4];         // "save"
  uint32_t totalSize;    // header included
  uint32_t payloadSize;  // the chunks, unpacked
  uint32_t storedSize;   // payloadSize when stored raw, else the coded size
};
static_assert(sizeof(SaveHeader) == 16);

inline constexpr uint32_t kSaveHeaderSize = sizeof(SaveHeader);

// Larger payloads are refused on reading: a damaged size must not make the
// reader allocate without bound.
inline constexpr uint32_t kMaxSavePayload = 64u << 20;

// The file bytes of a payload.
std::vector<uint8_t> EncodeSaveFile(std::vector<uint8_t> payload);

// The payload of a file's bytes: 0, or ErrBadFile for anything that is not a
// whole, consistent save file.
int DecodeSaveFile(const uint8_t* file, uint32_t size, std::vector<uint8_t>* payload);

// Writes a new file beside path and puts it in path's place only once it is
// complete, so that a failed save keeps the previous file.
int WriteSaveFile(SaveStorage& storage, const char* path, std::vector<uint8_t> payload);

// 0, ErrOpenFailed, or the answer of DecodeSaveFile.
int ReadSaveFile(SaveStorage& storage, const char* path, std::vector<uint8_t>* payload);
