#pragma once
// Save files in memory, with writes and replaces that can be made to fail.
#include <map>
#include <string>
#include <vector>

#include "plugin/script.h"
#include "script/state/save_storage.h"

class MemoryStorage final : public SaveStorage {
 public:
  int Read(const char* path, std::vector<uint8_t>* out) override {
    auto file = files.find(path);
    if (file == files.end()) return ErrOpenFailed;
    *out = file->second;
    return 0;
  }
  int Write(const char* path, const uint8_t* data, uint32_t size) override {
    if (failWriteAfter != kNoFailure) {
      // The process dies or the disk fills part-way: a partial file stays.
      files[path].assign(data, data + std::min<size_t>(size, failWriteAfter));
      return ErrWriteOpenFailed;
    }
    files[path].assign(data, data + size);
    return 0;
  }
  int Replace(const char* from, const char* to) override {
    if (failReplace) return ErrWriteOpenFailed;
    auto file = files.find(from);
    if (file == files.end()) return ErrWriteOpenFailed;
    files[to] = std::move(file->second);
    files.erase(from);
    return 0;
  }
  void Remove(const char* path) override { files.erase(path); }

  static constexpr size_t kNoFailure = size_t(-1);
  std::map<std::string, std::vector<uint8_t>> files;
  size_t failWriteAfter = kNoFailure;
  bool failReplace = false;
};
