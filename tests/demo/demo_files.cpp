/*
 * Loads the .mrg archives of a folder into memory, puts their members in one index, and answers a
 * read from a loose file first and from the index after that. The archive number of a found member
 * picks the image in archives_, so images and directories must be added in step.
 */
#include "tests/demo/demo_files.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "codecs/merge/member_key.h"
#include "codecs/merge/member_unpack.h"

namespace demodata {
namespace {

Bytes ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

DemoFiles::DemoFiles(const std::filesystem::path& folder) : folder_(folder) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".mrg") paths.push_back(entry.path());
  // A directory is listed in no fixed order; sorting gives the archives the same numbers on every
  // run.
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    const Bytes& archive = archives_.emplace_back(ReadWhole(path));
    auto read = [&archive](uint64_t offset, uint32_t size, void* destination) {
      // Subtracting avoids an overflow of offset + size. In an archive of 100 bytes, 20 bytes at
      // offset 90 are refused, as 20 > 10.
      if (offset > archive.size() || size > archive.size() - offset) return false;
      std::memcpy(destination, archive.data() + offset, size);
      return true;
    };
    ArchiveDirectory directory;
    const std::string name = path.filename().string();
    if (!LoadArchiveDirectory(read, archive.size(), name.c_str(), &directory)) {
      badArchives_.push_back(name);
      // Taking the image out again keeps later archives' numbers in line with the index.
      archives_.pop_back();
      continue;
    }
    // A deque does not move its elements when it grows at the end, so the pointer given to the
    // index stays valid.
    index_.AddArchive(&directories_.emplace_back(std::move(directory)));
  }
}

std::optional<Bytes> DemoFiles::Read(const std::string& name) const {
  const std::filesystem::path loose = folder_ / name;
  // The second condition turns down names with a folder part: for "sub/a.wav" filename() gives
  // "a.wav".
  if (std::filesystem::is_regular_file(loose) && loose.filename().string() == name) return ReadWhole(loose);
  MemberEntry entry;
  const MergeNode* node = index_.Find(name.c_str(), &entry);
  if (!node) return std::nullopt;
  const Bytes& archive = archives_[node->archive];
  if (entry.offset > archive.size() || entry.storedSize > archive.size() - entry.offset) return std::nullopt;
  Bytes bytes(entry.unpackedSize);
  const uint8_t* stored = archive.data() + entry.offset;
  // Method 0 keeps the bytes unpacked, so both sizes must agree before the copy; the member's key
  // is then applied in place.
  if (entry.method == 0) {
    if (entry.storedSize != entry.unpackedSize) return std::nullopt;
    std::memcpy(bytes.data(), stored, entry.storedSize);
    XorKey(bytes.data(), MakeKey(node->memberSeed, node->archiveSeed), 0, bytes.size());
  } else if (!UnpackMember(entry.method, stored, entry.storedSize, bytes.data(), bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace demodata
