/*
 * Keeps a disk file as a path and a size, and opens the path anew for each Read, Map or SetSize. A
 * mutex in each object puts these calls in order, and a successful Map holds it until Unmap. In
 * read mode size_ is the length found by Open. In write mode it is the length the file is meant to
 * have: Map raises it, SetSize lowers it, and Unmap cuts the disk file to it.
 */
#include "devices/file/standard_file.h"

#include <cstddef>
#include <new>

namespace {

// Views begin on the system's allocation granularity.
constexpr uint32_t kViewGranularity = 0x10000;

using ViewBlock = _IStandardFile::ViewBlock;

ViewBlock* BlockOf(FileView* view) {
  // The view handed out lies inside a ViewBlock, so stepping back by its offset finds the block.
  // Only a view that came from Map may be passed.
  return reinterpret_cast<ViewBlock*>(reinterpret_cast<char*>(view) - offsetof(ViewBlock, view));
}

bool MoveTo(HANDLE file, uint32_t offset) {
  LARGE_INTEGER distance;
  // The 64-bit distance keeps offsets from 0x80000000 upwards positive.
  distance.QuadPart = offset;
  return SetFilePointerEx(file, distance, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

_IStandardFile::_IStandardFile(const std::string& path, bool write)
    : write_(write),
      access_(write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ),
      share_(write ? 0 : FILE_SHARE_READ),
      path_(path) {}

_IStandardFile::~_IStandardFile() {
  if (mutex_) CloseHandle(mutex_);
}

_IStandardFile* _IStandardFile::Open(const std::string& path, bool write) {
  auto* file = new (std::nothrow) _IStandardFile(path, write);
  if (!file) return nullptr;
  // This handle only proves that the path opens, creates a missing file in write mode and gives
  // the size in read mode. Later calls use OPEN_EXISTING.
  HANDLE handle = file->OpenHandle(write ? OPEN_ALWAYS : OPEN_EXISTING);
  bool opened = handle != INVALID_HANDLE_VALUE;
  if (opened && !write) {
    const DWORD size = GetFileSize(handle, nullptr);
    // INVALID_FILE_SIZE can also be the low half of a real size, so the last error decides.
    opened = size != INVALID_FILE_SIZE || GetLastError() == NO_ERROR;
    file->size_ = size;
  }
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (opened) file->mutex_ = CreateMutexA(nullptr, FALSE, nullptr);
  if (!opened || !file->mutex_) {
    file->Destroy();
    return nullptr;
  }
  return file;
}

HANDLE _IStandardFile::OpenHandle(DWORD disposition) const {
  // A write-mode handle shares with nobody: while a write view is open, a second open of the same
  // path fails.
  return CreateFileA(path_.c_str(), access_, share_, nullptr, disposition, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

int _IStandardFile::AddRef() { return InterlockedIncrement(&references_); }

int _IStandardFile::Release() {
  const LONG count = InterlockedDecrement(&references_);
  if (count == 0) Destroy();
  return count;
}

int _IStandardFile::Destroy() {
  delete this;
  return 0;
}

int _IStandardFile::Read(void* buffer, uint32_t offset, uint32_t size) {
  if (!buffer || size == 0) return -1;
  Lock();
  int result = -1;
  HANDLE file = OpenHandle(OPEN_EXISTING);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD read = 0;
    // ReadFile also succeeds when the file ends early, so 0 does not promise that all of the bytes
    // asked for arrived.
    if (MoveTo(file, offset) && ReadFile(file, buffer, size, &read, nullptr)) result = 0;
    CloseHandle(file);
  }
  Unlock();
  return result;
}

bool _IStandardFile::OpenView(ViewBlock& block, uint32_t offset, uint32_t size) const {
  block.file = OpenHandle(OPEN_EXISTING);
  if (block.file == INVALID_HANDLE_VALUE) return false;
  // A read-mode view is copy-on-write: what the caller writes never
  // reaches the file.
  block.mapping =
      CreateFileMappingA(block.file, nullptr, write_ ? PAGE_READWRITE : PAGE_WRITECOPY, 0, size_, nullptr);
  // Offset 0x12345 gives a lead of 0x2345: the system maps from 0x10000, and the caller's view
  // starts 0x2345 bytes into that.
  const uint32_t lead = offset % kViewGranularity;
  if (block.mapping)
    block.base = MapViewOfFile(block.mapping, write_ ? FILE_MAP_WRITE : FILE_MAP_COPY, 0, offset - lead,
                               SIZE_T(size) + lead);
  if (block.base) {
    block.view = {static_cast<char*>(block.base) + lead, size};
    return true;
  }
  // Whatever was opened is closed here on failure, so Map only has to delete the block.
  if (block.mapping) CloseHandle(block.mapping);
  CloseHandle(block.file);
  return false;
}

int _IStandardFile::Map(FileView** out, uint32_t offset, uint32_t size) {
  if (!out) return -1;
  *out = nullptr;
  if (write_ && size == 0) return -2;
  Lock();
  const uint32_t previousSize = size_;
  // In read mode size 0 asks for the whole file, which fits only from offset 0. An empty file
  // cannot be mapped and ends in -1.
  if (!write_ && size == 0) size = size_;
  // In 64 bits, offset 0xFFFFFFF0 plus size 0x20 is 0x100000010 and is refused; in 32 bits it
  // would wrap to 0x10.
  const uint64_t end = uint64_t(offset) + size;
  const bool fits = write_ ? end <= 0xFFFFFFFFu : end <= size_;
  // Must be raised before OpenView, which uses it as the size of the mapping.
  if (fits && end > size_) size_ = uint32_t(end);  // write mode grows the file
  auto* block = fits ? new (std::nothrow) ViewBlock{} : nullptr;
  if (!block || !OpenView(*block, offset, size)) {
    delete block;
    // Takes back the growth, so a failed Map leaves the recorded size as it was.
    size_ = previousSize;
    Unlock();
    return -1;
  }
  *out = &block->view;
  return 0;  // the mutex stays held until Unmap
}

int _IStandardFile::Unmap(FileView* view) {
  if (!view) return 0;
  ViewBlock* block = BlockOf(view);
  bool written = true;
  // A failed flush is only remembered, so the view, the handles and the mutex are still released
  // below.
  if (write_) written = FlushViewOfFile(block->base, 0) != 0;
  UnmapViewOfFile(block->base);
  CloseHandle(block->mapping);
  // Comes after the view and mapping are closed, because Windows does not shorten a file that is
  // still mapped. Old contents beyond size_ are cut off here.
  if (write_)
    written = written && MoveTo(block->file, size_) && SetEndOfFile(block->file) && FlushFileBuffers(block->file);
  CloseHandle(block->file);
  delete block;
  // A Windows mutex can be released only by the thread that owns it, so Unmap must run on the
  // thread that called Map.
  Unlock();
  return written ? 0 : -1;
}

int _IStandardFile::GetSize(uint32_t* out) {
  if (!out) return -1;
  *out = size_;
  return 0;
}

int _IStandardFile::SetSize(uint32_t size) {
  if (!write_) return 0;
  Lock();
  // Here -1 also means "go on": with size_ at 100, a request for 200 answers -3 without touching
  // the file, while 50 proceeds to the cut.
  int result = size > size_ ? -3 : -1;
  if (result == -1) {
    HANDLE file = OpenHandle(OPEN_EXISTING);
    if (file != INVALID_HANDLE_VALUE) {
      if (MoveTo(file, size) && SetEndOfFile(file) && FlushFileBuffers(file)) {
        // Changed only after the disk file was cut and flushed, so a failure keeps the old
        // recorded size.
        size_ = size;
        result = 0;
      }
      CloseHandle(file);
    }
  }
  Unlock();
  return result;
}
