#pragma once
// One mounted archive (_IFileRead): its path, the volume label of removable
// media, and reads that reopen the file each time under the reader's mutex.
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "codecs/merge/member_index.h"
#include "plugin/file.h"
#include "plugin/host_services.h"

class _IFileRead {
 public:
  explicit _IFileRead(_ITimer* timer) : timer_(timer) {}
  virtual ~_IFileRead() = default;                                   // 0

  // 0 when the archive's medium is there: a fixed disk, or a drive whose
  // label is the kept one; otherwise the first CD-ROM drive with that label
  // takes over the path's drive letter. -1 when none has it.
  virtual int EnsureMedia();                                         // 1
  virtual const char* GetFileName() { return path_.c_str() + nameAt_; }  // 2
  virtual int OpenPath(const char* path);                            // 3
  // size bytes at a 64-bit offset; -1 when the file cannot be opened or
  // holds fewer bytes there.
  virtual int ReadAt(void* destination, uint64_t offset, uint32_t size);  // 4
  // The bytes in a new view (freed by Unmap), or null.
  virtual FileView* MapAt(uint64_t offset, uint32_t size);           // 5
  virtual int Unmap(FileView* view);                                 // 6

  // Reads the header and the directory, unscrambled. False for an archive
  // of an older version or whose directory does not fit in the file.
  bool Load();

  const ArchiveDirectory& Directory() const { return directory_; }

 private:
  std::mutex mutex_;
  _ITimer* timer_;
  std::string path_;
  std::string label_;  // removable media only
  size_t nameAt_ = 0;
  int driveKind_ = 1;  // 1 fixed disk, 2 anything else
  ArchiveDirectory directory_;
};
