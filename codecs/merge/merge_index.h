#pragma once
// The archive codec's index (_IMerge): the mounted archives' readers and the
// member index over their directories; member files are made here and cached
// in their index nodes while they live.
#include <memory>
#include <mutex>
#include <vector>

#include "codecs/merge/archive_reader.h"
#include "codecs/merge/member_index.h"
#include "plugin/codec.h"
#include "plugin/file.h"
#include "plugin/host_services.h"

class _IMerge {
 public:
  _IMerge(_ISearch* search, _ITimer* timer) : search_(search), timer_(timer) {}
  virtual ~_IMerge() = default;                                // 0

  // Mounts what FindAll(pattern) finds, skipping archives whose file name
  // is already mounted.
  int MountPattern(const char* pattern);
  virtual int Mount(const MountRecord* record);                // 1
  // The member file for name with one reference counted for the caller, or
  // null when no mounted archive has it or it cannot be read.
  virtual _IBaseFile* OpenMember(const char* name);            // 2
  // 0 when found; info, when given, describes the member.
  virtual int GetInfo(const char* name, FileInfo* info);       // 3

  // Guards the nodes' cached member files.
  std::mutex& CacheMutex() { return mutex_; }

 private:
  MergeNode* FindEntry(const char* name, MemberEntry* entry);
  _IBaseFile* CreateInner(const MergeNode& node, const MemberEntry& entry);

  _ISearch* search_;
  _ITimer* timer_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<_IFileRead>> readers_;  // by archive number
  MemberIndex index_;
};
