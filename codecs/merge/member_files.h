#pragma once
// Archive members as _IBaseFile objects: _IMergeFile is what callers get; it
// forwards to a stored member read in place (_IDraft) or to a packed member
// unpacked once (_ICompress).
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "codecs/merge/archive_format.h"
#include "codecs/merge/member_key.h"
#include "plugin/file.h"
#include "plugin/host_services.h"

class _IFileRead;
class _IMerge;
struct MergeNode;

// The common part of the three: counting, no QueryInterface, no SetSize.
class CountedFile : public _IBaseFile {
 public:
  int AddRef() override { return ++count_; }
  int Release() override;
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int SetSize(uint32_t) override { return -1; }
  int Destroy() override {
    delete this;
    return 0;
  }
  virtual ~CountedFile() = default;

 protected:
  std::atomic<int> count_{1};
};

// Method 0: read from the archive and unscrambled from the key position of
// the offset within the member.
class _IDraft final : public CountedFile {
 public:
  _IDraft(_IFileRead* reader, const MemberEntry& entry, const MemberKey& key);
  int Read(void* buffer, uint32_t offset, uint32_t size) override;
  int Map(FileView** out, uint32_t offset, uint32_t size) override;
  int Unmap(FileView* view) override;
  int GetSize(uint32_t* out) override;

 private:
  _IFileRead* reader_;
  uint64_t offset_;
  uint32_t storedSize_;
  MemberKey key_;
};

// Methods 1 to 3: the unpacked bytes in an anonymous file mapping.
class _ICompress final : public CountedFile {
 public:
  // Null when the stored bytes cannot be read or do not unpack to exactly
  // the member's size.
  static _ICompress* Create(_IFileRead* reader, const MemberEntry& entry, _ITimer* timer);
  ~_ICompress() override;
  int Read(void* buffer, uint32_t offset, uint32_t size) override;
  int Map(FileView** out, uint32_t offset, uint32_t size) override;
  int Unmap(FileView* view) override;
  int GetSize(uint32_t* out) override;

 private:
  _ICompress(HANDLE mapping, uint8_t* bytes, uint32_t size, _ITimer* timer)
      : mapping_(mapping), bytes_(bytes), size_(size), timer_(timer) {}
  HANDLE mapping_;
  uint8_t* bytes_;
  uint32_t size_;
  _ITimer* timer_;
};

// The member file handed out; cached in its index node while it lives.
class _IMergeFile final : public CountedFile {
 public:
  _IMergeFile(_IMerge* owner, MergeNode* node, _IBaseFile* inner) : owner_(owner), node_(node), inner_(inner) {}
  ~_IMergeFile() override;
  int Release() override;
  int Read(void* buffer, uint32_t offset, uint32_t size) override { return inner_->Read(buffer, offset, size); }
  int Map(FileView** out, uint32_t offset, uint32_t size) override { return inner_->Map(out, offset, size); }
  int Unmap(FileView* view) override { return inner_->Unmap(view); }
  int GetSize(uint32_t* out) override { return inner_->GetSize(out); }
  int SetSize(uint32_t size) override { return inner_->SetSize(size); }

 private:
  _IMerge* owner_;
  MergeNode* node_;
  _IBaseFile* inner_;
};

// Whether [offset, offset + size) lies within total bytes.
inline bool WithinMember(uint32_t offset, uint32_t size, uint32_t total) {
  return offset <= total && size <= total - offset;
}
