#pragma once
// Save files read and written through the file device (names relative to the
// program folder). Replacing and removing files is the platform's part.
#include "plugin/file.h"
#include "script/state/save_storage.h"

class FileDeviceStorage : public SaveStorage {
 public:
  explicit FileDeviceStorage(_IFile& files) : files_(files) {}

  int Read(const char* path, std::vector<uint8_t>* out) override;
  // Open for writing, Map the whole size, copy, Unmap, Close; a failed Map
  // or Unmap is a failed write.
  int Write(const char* path, const uint8_t* data, uint32_t size) override;

 private:
  _IFile& files_;
};
