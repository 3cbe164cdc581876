/*
 * Turns names into open file objects. Open checks names that carry a path, and all names for
 * writing, against the program folder, while a bare name for reading is looked up on disk first
 * and then through the codecs. The caller passes the resulting object back to the other methods,
 * so the device keeps no table of open files.
 */
#include "devices/file/file_device.h"

#include "devices/file/file_path.h"
#include "devices/file/standard_file.h"

namespace {

int OpenPath(_IBaseFile** out, const std::string& path, bool write) {
  _IStandardFile* file = _IStandardFile::Open(path, write);
  if (!file) return -1;
  *out = file;
  return 0;
}

}  // namespace

FileDevice::FileDevice(_ISearch* search, _ICodec* codecs) : search_(search), codecs_(codecs) {
  char folder[260] = {};
  search_->GetBaseDirectory(folder, sizeof folder);
  // Ends the text inside the buffer even if GetBaseDirectory filled it completely.
  folder[sizeof folder - 1] = 0;
  folder_ = folder;
}

int FileDevice::Open(_IBaseFile** out, const char* name, int write) {
  if (!out || !name) return -1;
  // Write mode never searches and takes no drive letter: the name is below
  // the program folder.
  if (write) {
    const auto path = RelativePathInsideFolder(folder_, name);
    return path ? OpenPath(out, *path, true) : -1;
  }
  if (IsBareName(name)) return OpenBareName(out, name);
  const auto path = PathInsideFolder(folder_, name);
  return path ? OpenPath(out, *path, false) : -1;
}

int FileDevice::OpenBareName(_IBaseFile** out, const char* name) {
  FileInfo info{};
  if (search_->FindFile(name, &info, kSearchDisk) == 0) {
    info.fullPath[sizeof info.fullPath - 1] = 0;
    // A disk hit is final: if the file found cannot be opened, the codecs are not asked.
    return OpenPath(out, info.fullPath, false);
  }
  // Held in a local so that the caller's pointer is written only once a member is really there; a
  // codec that answers 0 without one counts as a failure.
  _IBaseFile* member = nullptr;
  if (!codecs_ || codecs_->Open(kCodecFile, &member, name, nullptr) != 0 || !member) return -1;
  *out = member;
  return 0;
}

int FileDevice::Read(_IBaseFile* file, void* buffer, uint32_t offset, uint32_t size) {
  return file ? file->Read(buffer, offset, size) : -1;
}

int FileDevice::Map(_IBaseFile* file, FileView** out, uint32_t offset, uint32_t size) {
  return file ? file->Map(out, offset, size) : -1;
}

// Without a file there is nothing to undo, so this answers 0 like Close, while the other
// forwarding methods answer -1.
int FileDevice::Unmap(_IBaseFile* file, FileView* view) { return file ? file->Unmap(view) : 0; }

int FileDevice::GetSize(_IBaseFile* file, uint32_t* out) { return file ? file->GetSize(out) : -1; }

int FileDevice::SetSize(_IBaseFile* file, uint32_t size) { return file ? file->SetSize(size) : -1; }

int FileDevice::Close(_IBaseFile* file) {
  if (file) file->Release();
  return 0;
}
