#pragma once
// A disk file as the file device hands it out. Only the path is kept: the
// operating-system file is opened for each operation and closed after it
// (a mapping keeps its handle until Unmap).
#include <windows.h>

#include <string>

#include "plugin/file.h"

class _IStandardFile final : public _IBaseFile {
 public:
  // Opens path once (creating it in write mode); null when it cannot be
  // opened. The count starts at 1.
  static _IStandardFile* Open(const std::string& path, bool write);

  int AddRef() override;
  int Release() override;
  int QueryInterface(InterfaceId id, void** out) override { return -1; }
  // A failed open, seek or read answers -1; a read past the end delivers
  // fewer bytes and answers 0.
  int Read(void* buffer, uint32_t offset, uint32_t size) override;
  // Holds the file's mutex until Unmap. A failed system call answers -1
  // and leaves *out null.
  int Map(FileView** out, uint32_t offset, uint32_t size) override;
  // Write mode: cuts the file to the logical size and flushes it; -1 when
  // that fails.
  int Unmap(FileView* view) override;
  int GetSize(uint32_t* out) override;
  int SetSize(uint32_t size) override;
  int Destroy() override;

  // One block per mapping: the handles behind the view and the view that
  // Map hands out, from which Unmap finds the block.
  struct ViewBlock {
    HANDLE file;
    HANDLE mapping;
    void* base;
    FileView view;
  };
  static_assert(sizeof(ViewBlock) == 20);

 private:
  _IStandardFile(const std::string& path, bool write);
  ~_IStandardFile();
  _IStandardFile(const _IStandardFile&) = delete;
  _IStandardFile& operator=(const _IStandardFile&) = delete;

  HANDLE OpenHandle(DWORD disposition) const;
  // Opens the file, a mapping of the logical size and a view of the range;
  // on failure closes what it opened.
  bool OpenView(ViewBlock& block, uint32_t offset, uint32_t size) const;
  void Lock() const { WaitForSingleObject(mutex_, INFINITE); }
  void Unlock() const { ReleaseMutex(mutex_); }

  volatile LONG references_ = 1;
  HANDLE mutex_ = nullptr;
  const bool write_;
  const DWORD access_;
  const DWORD share_;
  uint32_t size_ = 0;  // logical size
  const std::string path_;
};
