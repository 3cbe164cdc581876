/*
 * Gives access to one archive file by path, holding no handle between calls. OpenPath comes first,
 * as it sets the path and drive kind the rest depend on; Load then fetches the directory through
 * ReadAt. ReadAt and EnsureMedia share the mutex because one uses the path while the other may
 * change its drive letter.
 */
#include "codecs/merge/archive_reader.h"

#include <cstring>
#include <new>
#include <vector>

#include "codecs/merge/name_hash.h"

namespace {

std::string VolumeLabel(char drive) {
  const char root[] = {drive, ':', '\\', 0};
  char label[MAX_PATH + 1] = {};
  if (!GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0)) return {};
  return label;
}

bool HasDriveLetter(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

}  // namespace

int _IFileRead::OpenPath(const char* path) {
  path_ = path;
  // Kept as an index into path_, because FileNamePart points into the caller's string.
  nameAt_ = size_t(FileNamePart(path) - path);
  driveKind_ = 1;
  // A path without a drive letter, such as a network share, stays kind 1, so EnsureMedia accepts
  // it unchecked.
  if (HasDriveLetter(path_)) {
    const char root[] = {path_[0], ':', '\\', 0};
    if (GetDriveTypeA(root) != DRIVE_FIXED) {
      driveKind_ = 2;
      label_ = VolumeLabel(path_[0]);
    }
  }
  return 0;
}

int _IFileRead::EnsureMedia() {
  if (driveKind_ == 1) return 0;
  std::lock_guard<std::mutex> hold(mutex_);
  if (lstrcmpiA(VolumeLabel(path_[0]).c_str(), label_.c_str()) == 0) return 0;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    const char root[] = {drive, ':', '\\', 0};
    if (GetDriveTypeA(root) == DRIVE_CDROM && lstrcmpiA(VolumeLabel(drive).c_str(), label_.c_str()) == 0) {
      path_[0] = drive;
      return 0;
    }
  }
  return -1;
}

int _IFileRead::ReadAt(void* destination, uint64_t offset, uint32_t size) {
  timer_->Sleep(0);
  int result = -1;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Share mode 0 makes a second open fail while this handle lives; without the mutex, two
    // threads using this reader could fail each other's reads.
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      LARGE_INTEGER at;
      at.QuadPart = LONGLONG(offset);
      DWORD read = 0;
      // ReadFile also succeeds at the end of the file with fewer bytes, so the count is compared
      // too. A size of 0 needs just the seek.
      if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
          (size == 0 || (ReadFile(file, destination, size, &read, nullptr) && read == size)))
        result = 0;
      CloseHandle(file);
    }
  }
  timer_->Sleep(0);
  return result;
}

FileView* _IFileRead::MapAt(uint64_t offset, uint32_t size) {
  // One block: the view record, then its bytes.
  auto* block = new (std::nothrow) uint8_t[sizeof(FileView) + size];
  if (!block) return nullptr;
  auto* view = reinterpret_cast<FileView*>(block);
  view->data = block + sizeof(FileView);
  view->size = size;
  if (ReadAt(view->data, offset, size) != 0) {
    delete[] block;
    return nullptr;
  }
  return view;
}

int _IFileRead::Unmap(FileView* view) {
  // The record lies at the start of its block, so its address is the one new[] returned.
  delete[] reinterpret_cast<uint8_t*>(view);
  return 0;
}

bool _IFileRead::Load() {
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &attributes)) return false;
  const uint64_t size = uint64_t(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow;
  auto read = [this](uint64_t offset, uint32_t bytes, void* destination) {
    return ReadAt(destination, offset, bytes) == 0;
  };
  return LoadArchiveDirectory(read, size, GetFileName(), &directory_);
}
