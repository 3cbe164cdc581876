/*
 * Serves the media host's file calls with Win32 handles. A HANDLE travels as an _IBaseFile pointer
 * that is cast back here and never dereferenced.
 */
#include "tests/driver/filters/test_media_host.h"

namespace {

HANDLE HandleOf(_IBaseFile* file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

_IBaseFile* TestMediaHost::OpenFile(const char* name) {
  HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  ++openFiles;
  return reinterpret_cast<_IBaseFile*>(file);
}

bool TestMediaHost::ReadFile(_IBaseFile* file, void* buffer, uint32_t offset, uint32_t bytes) {
  ++reads;
  OVERLAPPED at{};
  // The OVERLAPPED offset sets where this read starts, whatever the file pointer is. Fewer bytes
  // than asked count as failure.
  at.Offset = offset;
  DWORD read = 0;
  return ::ReadFile(HandleOf(file), buffer, bytes, &read, &at) && read == bytes;
}

uint32_t TestMediaHost::FileSize(_IBaseFile* file) { return GetFileSize(HandleOf(file), nullptr); }

void TestMediaHost::CloseFile(_IBaseFile* file) {
  CloseHandle(HandleOf(file));
  --openFiles;
}
