/*
 * Mounts archives and serves their members by name. Mounting loads a reader and enters its
 * directory in the index; a lookup goes from the name to a node, then through the node's archive
 * number to the reader. One mutex covers mounting, lookups and the cached files, while the member
 * file itself is built outside it.
 */
#include "codecs/merge/merge_index.h"

#include <cstring>
#include <new>
#include <string>

#include "codecs/merge/archive_format.h"
#include "codecs/merge/member_files.h"
#include "codecs/merge/member_key.h"

int _IMerge::MountPattern(const char* pattern) {
  std::vector<std::string> paths;
  FileInfo found;
  if (search_->FindAll(pattern, &found) == 0) {
    do paths.push_back(found.fullPath);
    while (search_->FindNext(&found) == 0);
  }
  std::lock_guard<std::mutex> hold(mutex_);
  for (const std::string& path : paths) {
    auto reader = std::make_unique<_IFileRead>(timer_);
    reader->OpenPath(path.c_str());
    bool mounted = false;
    // readers_ grows inside the outer loop, so this also catches two paths with the same file name
    // found by one pattern.
    for (const auto& other : readers_)
      if (lstrcmpiA(other->GetFileName(), reader->GetFileName()) == 0) mounted = true;
    if (mounted || !reader->Load()) continue;
    const uint32_t number = index_.AddArchive(&reader->Directory());
    // Archive numbers must equal positions in readers_, since FindEntry and CreateInner use
    // node.archive as the subscript.
    if (number != readers_.size()) return -1;
    readers_.push_back(std::move(reader));
  }
  return 0;
}

int _IMerge::Mount(const MountRecord* record) {
  // Records of other kinds or events are ignored and count as success.
  if (!record || record->kind != kMountKindFolder || record->event != kMountEventMount || !record->folder)
    return 0;
  // No separator is added between folder and pattern.
  return MountPattern((std::string(record->folder) + kArchivePattern).c_str());
}

MergeNode* _IMerge::FindEntry(const char* name, MemberEntry* entry) {
  MergeNode* node = index_.Find(name, entry);
  // Both callers hold mutex_ here. A name that is in the index still counts as not found when its
  // reader's EnsureMedia fails.
  if (!node || readers_[node->archive]->EnsureMedia() != 0) return nullptr;
  return node;
}

_IBaseFile* _IMerge::CreateInner(const MergeNode& node, const MemberEntry& entry) {
  _IFileRead* reader = readers_[node.archive].get();
  // The node's seeds are hashes saved at indexing time, passed in the same order as in
  // StoredMemberKey, so no name is hashed again.
  if (entry.method == kMethodStored)
    return new (std::nothrow) _IDraft(reader, entry, MakeKey(node.memberSeed, node.archiveSeed));
  return _ICompress::Create(reader, entry, timer_);
}

_IBaseFile* _IMerge::OpenMember(const char* name) {
  MergeNode* node;
  MemberEntry entry;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    node = FindEntry(name, &entry);
    if (!node) return nullptr;
    if (auto* cached = static_cast<_IMergeFile*>(node->cachedFile)) {
      // The reference is taken while the lock is still held, before the pointer leaves the cache's
      // protection.
      cached->AddRef();
      return cached;
    }
  }
  // Unpacked without the lock; a thread that cached the same member meanwhile
  // wins and this copy is dropped.
  _IBaseFile* inner = CreateInner(*node, entry);
  if (!inner) return nullptr;
  std::lock_guard<std::mutex> hold(mutex_);
  if (auto* cached = static_cast<_IMergeFile*>(node->cachedFile)) {
    inner->Release();
    cached->AddRef();
    return cached;
  }
  auto* file = new (std::nothrow) _IMergeFile(this, node, inner);
  if (!file) {
    inner->Release();
    return nullptr;
  }
  // The node keeps a plain pointer and adds no reference, so the cache alone does not keep the
  // file alive.
  node->cachedFile = file;
  return file;
}

int _IMerge::GetInfo(const char* name, FileInfo* info) {
  MemberEntry entry;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!FindEntry(name, &entry)) return -1;
  }
  // A null info turns the call into a test for existence.
  if (!info) return 0;
  std::memset(info, 0, sizeof *info);
  lstrcpynA(info->name, name, sizeof info->name);
  search_->GetBaseDirectory(info->folder, sizeof info->folder);
  // The full path is just the requested member name, not a location on disk.
  lstrcpynA(info->fullPath, name, sizeof info->fullPath);
  FILETIME written = {entry.timeLow, entry.timeHigh}, local;
  SYSTEMTIME time = {};
  // If the conversion to local time fails, time stays all zeros and the call still succeeds.
  if (FileTimeToLocalFileTime(&written, &local)) FileTimeToSystemTime(&local, &time);
  static_assert(sizeof(SYSTEMTIME) == sizeof(SystemTime));
  std::memcpy(&info->lastWrite, &time, sizeof time);
  info->size = entry.unpackedSize;
  return 0;
}
