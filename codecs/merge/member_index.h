#pragma once
// The index of every mounted archive's members: 8192 buckets by name hash,
// new nodes at a bucket's head. Across archives a name is served from the
// strictly newer entry (a tie keeps the archive added first); within one
// archive a repeated name keeps both nodes and the later entry is found
// first. Built by AddArchive, then only read (but for each node's cached
// member file, which its owner guards).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "codecs/merge/archive_directory.h"
#include "codecs/merge/archive_format.h"

struct MergeNode {
  uint32_t archive;        // number given by AddArchive
  void* cachedFile;        // the member file handed out, or null
  uint32_t entryOffset;    // of the entry in the directory
  uint32_t archiveSeed;    // method 0: the archive name's hash, else 0
  uint32_t memberSeed;     // method 0: the member name's hash, else 0
  uint32_t timeLow, timeHigh;
  MergeNode* next;
};

class MemberIndex {
 public:
  MemberIndex();

  // Indexes the readable entries of directory, which must outlive the index;
  // answers the archive's number.
  uint32_t AddArchive(const ArchiveDirectory* directory);

  // The first node of name's bucket whose entry has that name (any case),
  // with the entry read; null when none.
  MergeNode* Find(const char* name, MemberEntry* entry) const;

  const ArchiveDirectory& Archive(uint32_t number) const { return *archives_[number]; }

 private:
  void SetSource(MergeNode& node, uint32_t archive, uint32_t index, const MemberEntry& entry) const;

  std::vector<const ArchiveDirectory*> archives_;
  std::vector<MergeNode*> buckets_;
  std::deque<MergeNode> nodes_;
};
