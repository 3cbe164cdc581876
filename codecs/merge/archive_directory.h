#pragma once
// A mounted archive's directory, read and unscrambled.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ArchiveDirectory {
  std::string fileName;        // without folder: keys the directory and stored members
  std::vector<uint8_t> bytes;  // from offset 16 to the end of the directory
  uint32_t count = 0;
  uint64_t archiveSize = 0;
};

// Reads size bytes at offset into destination; false when they are not all there.
using ArchiveRead = std::function<bool(uint64_t offset, uint32_t size, void* destination)>;

// Reads the header and the directory of an archive of archiveSize bytes
// named fileName. False for a version below 0x20000, or a directory that
// does not hold its entries or does not fit in the archive.
bool LoadArchiveDirectory(const ArchiveRead& read, uint64_t archiveSize, const char* fileName,
                          ArchiveDirectory* out);
