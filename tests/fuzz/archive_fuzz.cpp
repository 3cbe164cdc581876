// An archive as the archive codec reads it: the header and directory, every
// entry, and every member unpacked by its method.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "codecs/merge/archive_directory.h"
#include "codecs/merge/archive_format.h"
#include "codecs/merge/member_index.h"
#include "codecs/merge/member_unpack.h"

namespace {
constexpr char kFileName[] = "fuzz.mrg";
// Members whose unpacked size would need more are left out.
constexpr uint32_t kMaxUnpacked = 64u << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ArchiveRead read = [&](uint64_t offset, uint32_t count, void* destination) {
    if (offset > size || count > size - offset) return false;
    std::memcpy(destination, data + offset, count);
    return true;
  };
  ArchiveDirectory directory;
  if (!LoadArchiveDirectory(read, size, kFileName, &directory)) return 0;
  MemberIndex index;
  index.AddArchive(&directory);
  std::vector<uint8_t> unpacked;
  for (uint32_t i = 0; i < directory.count && i < 256; ++i) {
    MemberEntry entry;
    if (!ReadMemberEntry(directory.bytes.data(), directory.bytes.size(), i, size, &entry)) continue;
    MemberEntry found;
    index.Find(EntryName(directory.bytes.data(), i), &found);
    if (entry.method == kMethodStored || entry.unpackedSize > kMaxUnpacked) continue;
    unpacked.assign(entry.unpackedSize, 0);
    UnpackMember(entry.method, data + entry.offset, entry.storedSize, unpacked.data(), unpacked.size());
  }
  return 0;
}
