#pragma once
// A program folder's data as the game reaches it: loose files by their exact
// name, then the members of every .mrg archive in it (any letter case).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "codecs/merge/archive_directory.h"
#include "codecs/merge/member_index.h"

namespace demodata {

using Bytes = std::vector<uint8_t>;

class DemoFiles {
 public:
  explicit DemoFiles(const std::filesystem::path& folder);

  // Archives that could not be read.
  const std::vector<std::string>& BadArchives() const { return badArchives_; }

  // The file's bytes; none when it is neither loose nor a member, or its
  // member does not unpack.
  std::optional<Bytes> Read(const std::string& name) const;

 private:
  std::filesystem::path folder_;
  std::deque<Bytes> archives_;  // file images, by archive number
  std::deque<ArchiveDirectory> directories_;
  MemberIndex index_;
  std::vector<std::string> badArchives_;
};

}  // namespace demodata
