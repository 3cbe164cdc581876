/*
 * Merges the directories of several archives into one hash table of names. AddArchive either
 * repoints an existing node at a newer entry or links a new node, and Find walks the same buckets
 * to answer lookups. Nodes hold no names: both methods reread them from the owning directory
 * through entryOffset.
 */
#include "codecs/merge/member_index.h"

#include "codecs/merge/name_hash.h"

MemberIndex::MemberIndex() : buckets_(kMergeBuckets, nullptr) {}

void MemberIndex::SetSource(MergeNode& node, uint32_t archive, uint32_t index,
                            const MemberEntry& entry) const {
  node.archive = archive;
  node.entryOffset = index * uint32_t(kEntrySize);
  const bool stored = entry.method == kMethodStored;
  node.archiveSeed = stored ? HashMemberName(archives_[archive]->fileName.c_str()) : 0;
  node.memberSeed = stored ? HashMemberName(entry.name.c_str()) : 0;
  node.timeLow = entry.timeLow;
  node.timeHigh = entry.timeHigh;
}

uint32_t MemberIndex::AddArchive(const ArchiveDirectory* directory) {
  const uint32_t archive = uint32_t(archives_.size());
  // Pushed before the loop because SetSource looks the archive up by its number.
  archives_.push_back(directory);
  for (uint32_t i = 0; i < directory->count; ++i) {
    MemberEntry entry;
    // An entry that cannot be read safely is left out of the index.
    if (!ReadMemberEntry(directory->bytes.data(), directory->bytes.size(), i, directory->archiveSize, &entry))
      continue;
    MergeNode*& head = buckets_[MemberBucket(entry.name.c_str())];
    MergeNode* other = head;
    for (; other; other = other->next) {
      // If archive 0 holds an older X and archive 1 lists X twice, the first takes over archive
      // 0's node; the second then skips that node and gets its own at the head.
      if (other->archive == archive) continue;
      const ArchiveDirectory& owner = *archives_[other->archive];
      if (SameMemberName(EntryName(owner.bytes.data(), other->entryOffset / kEntrySize), entry.name.c_str()))
        break;
    }
    if (other) {
      if (IsNewer(entry.timeLow, entry.timeHigh, other->timeLow, other->timeHigh))
        SetSource(*other, archive, i, entry);
      continue;
    }
    // A deque keeps its elements in place as it grows at the end, so the pointers in buckets_ and
    // next stay valid.
    MergeNode& node = nodes_.emplace_back();
    node.cachedFile = nullptr;
    SetSource(node, archive, i, entry);
    node.next = head;
    head = &node;
  }
  return archive;
}

MergeNode* MemberIndex::Find(const char* name, MemberEntry* entry) const {
  for (MergeNode* node = buckets_[MemberBucket(name)]; node; node = node->next) {
    const ArchiveDirectory& owner = *archives_[node->archive];
    const uint32_t index = node->entryOffset / kEntrySize;
    if (!SameMemberName(EntryName(owner.bytes.data(), index), name)) continue;
    // A matching entry that fails to read does not end the search; a later node may still serve
    // the name.
    if (ReadMemberEntry(owner.bytes.data(), owner.bytes.size(), index, owner.archiveSize, entry)) return node;
  }
  return nullptr;
}
