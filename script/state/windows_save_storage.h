#pragma once
// The file device's save storage with the replace and remove steps of
// Windows, on paths under the program folder.
#include <string>

#include "script/state/file_device_storage.h"

class WindowsSaveStorage final : public FileDeviceStorage {
 public:
  // programFolder: without a trailing backslash.
  WindowsSaveStorage(_IFile& files, std::string programFolder)
      : FileDeviceStorage(files), programFolder_(std::move(programFolder)) {}

  int Replace(const char* from, const char* to) override;
  void Remove(const char* path) override;

 private:
  std::string FullPath(const char* path) const { return programFolder_ + "\\" + path; }

  std::string programFolder_;
};
