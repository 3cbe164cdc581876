/*
 * Moves whole files between memory and the file device through one mapped view per call, and
 * closes each file it opened on success and failure alike.
 */
#include "script/state/file_device_storage.h"

#include <cstring>

#include "plugin/script.h"

int FileDeviceStorage::Read(const char* path, std::vector<uint8_t>* out) {
  _IBaseFile* file = nullptr;
  if (files_.Open(&file, path, 0) != 0 || file == nullptr) return ErrOpenFailed;
  uint32_t size = 0;
  int result = files_.GetSize(file, &size) == 0 ? 0 : ErrOpenFailed;
  // Once the file is open, a later failure leaves out empty; a failed open returns earlier and
  // leaves it untouched.
  out->clear();
  // An empty file is a successful read with no bytes and is not mapped.
  if (result == 0 && size != 0) {
    FileView* view = nullptr;
    if (files_.Map(file, &view, 0, size) == 0 && view != nullptr && view->size == size) {
      const uint8_t* data = static_cast<const uint8_t*>(view->data);
      out->assign(data, data + size);
    } else {
      result = ErrOpenFailed;
    }
    // A view of the wrong size is a failure but still has to be released before Close.
    if (view != nullptr) files_.Unmap(file, view);
  }
  files_.Close(file);
  return result;
}

int FileDeviceStorage::Write(const char* path, const uint8_t* data, uint32_t size) {
  _IBaseFile* file = nullptr;
  if (files_.Open(&file, path, 1) != 0 || file == nullptr) return ErrWriteOpenFailed;
  // The error stands until both the copy and Unmap have succeeded.
  int result = ErrWriteOpenFailed;
  FileView* view = nullptr;
  if (files_.Map(file, &view, 0, size) == 0 && view != nullptr && view->size == size) {
    std::memcpy(view->data, data, size);
    // Unmap cuts the file to its size and flushes it.
    if (files_.Unmap(file, view) == 0) result = 0;
  } else if (view != nullptr) {
    files_.Unmap(file, view);
  }
  files_.Close(file);
  return result;
}
