/*
 * Serves archive members as reference-counted files. A stored member is read and unscrambled on
 * each call, while a packed one is unpacked whole in Create and then served from memory.
 * _IMergeFile holds one reference to either and drops it in its destructor.
 */
#include "codecs/merge/member_files.h"

#include <cstring>
#include <new>

#include "codecs/merge/archive_reader.h"
#include "codecs/merge/merge_index.h"
#include "codecs/merge/member_unpack.h"

int CountedFile::Release() {
  const int count = --count_;
  if (count == 0) Destroy();
  return count;
}

// The reader is kept as a plain pointer and must outlive this file; _ICompress needs it just
// during Create.
_IDraft::_IDraft(_IFileRead* reader, const MemberEntry& entry, const MemberKey& key)
    : reader_(reader), offset_(entry.offset), storedSize_(entry.storedSize), key_(key) {}

int _IDraft::Read(void* buffer, uint32_t offset, uint32_t size) {
  if (!buffer || size == 0 || !WithinMember(offset, size, storedSize_)) return -1;
  if (reader_->ReadAt(buffer, offset_ + offset, size) != 0) return -1;
  // The key position counts from the member's start, not the archive's: a read at offset 100
  // begins at key position 100 wherever the member lies.
  XorKey(static_cast<uint8_t*>(buffer), key_, offset, size);
  return 0;
}

int _IDraft::Map(FileView** out, uint32_t offset, uint32_t size) {
  if (!out) return -1;
  *out = nullptr;
  // Size 0 asks for the whole member, so it works with offset 0 alone: at offset 10 of 100 bytes,
  // 100 exceeds the 90 left and the call fails.
  if (size == 0) size = storedSize_;
  if (size == 0 || !WithinMember(offset, size, storedSize_)) return -1;
  FileView* view = reader_->MapAt(offset_ + offset, size);
  if (!view) return -1;
  XorKey(static_cast<uint8_t*>(view->data), key_, offset, size);
  *out = view;
  return 0;
}

int _IDraft::Unmap(FileView* view) { return view ? reader_->Unmap(view) : 0; }

int _IDraft::GetSize(uint32_t* out) {
  if (!out) return -1;
  *out = storedSize_;
  return 0;
}

_ICompress* _ICompress::Create(_IFileRead* reader, const MemberEntry& entry, _ITimer* timer) {
  FileView* stored = reader->MapAt(entry.offset, entry.storedSize);
  if (!stored) return nullptr;
  HANDLE mapping = nullptr;
  uint8_t* bytes = nullptr;
  bool ok = true;
  // Windows cannot create an empty anonymous mapping, so an empty member keeps both handles null
  // and still goes through UnpackMember.
  if (entry.unpackedSize > 0) {
    mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, entry.unpackedSize, nullptr);
    if (mapping) bytes = static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, entry.unpackedSize));
    ok = bytes != nullptr;
  }
  if (ok)
    ok = UnpackMember(entry.method, static_cast<const uint8_t*>(stored->data), stored->size, bytes,
                      entry.unpackedSize);
  reader->Unmap(stored);
  if (ok) {
    // On success the new file owns the mapping and view; otherwise control falls through to free
    // them here.
    auto* file = new (std::nothrow) _ICompress(mapping, bytes, entry.unpackedSize, timer);
    if (file) return file;
  }
  if (bytes) UnmapViewOfFile(bytes);
  if (mapping) CloseHandle(mapping);
  return nullptr;
}

_ICompress::~_ICompress() {
  if (bytes_) UnmapViewOfFile(bytes_);
  if (mapping_) CloseHandle(mapping_);
}

int _ICompress::Read(void* buffer, uint32_t offset, uint32_t size) {
  timer_->Sleep(0);
  // An empty member has a null bytes_, but this check refuses every read of it before the copy.
  if (!buffer || size == 0 || !WithinMember(offset, size, size_)) return -1;
  std::memcpy(buffer, bytes_ + offset, size);
  return 0;
}

int _ICompress::Map(FileView** out, uint32_t offset, uint32_t size) {
  if (!out) return -1;
  *out = nullptr;
  if (size == 0) size = size_;
  if (size == 0 || !WithinMember(offset, size, size_)) return -1;
  auto* block = new (std::nothrow) uint8_t[sizeof(FileView) + size];
  if (!block) return -1;
  auto* view = reinterpret_cast<FileView*>(block);
  view->data = block + sizeof(FileView);
  view->size = size;
  // The view is a copy, so writing to it leaves the member's bytes unchanged.
  std::memcpy(view->data, bytes_ + offset, size);
  *out = view;
  return 0;
}

int _ICompress::Unmap(FileView* view) {
  delete[] reinterpret_cast<uint8_t*>(view);
  return 0;
}

int _ICompress::GetSize(uint32_t* out) {
  if (!out) return -1;
  *out = size_;
  return 0;
}

_IMergeFile::~_IMergeFile() { inner_->Release(); }

int _IMergeFile::Release() {
  // Counted down under the cache lock, so that a lookup never takes a new
  // reference to a file whose last one is gone.
  int count;
  {
    std::lock_guard<std::mutex> hold(owner_->CacheMutex());
    count = --count_;
    // The node is cleared just when it still points to this file, so another file cached there
    // stays.
    if (count == 0 && node_->cachedFile == this) node_->cachedFile = nullptr;
  }
  // Destroy runs after the lock is released, so freeing the inner file does not hold up lookups.
  // The local count is returned because the object may be gone.
  if (count == 0) Destroy();
  return count;
}
