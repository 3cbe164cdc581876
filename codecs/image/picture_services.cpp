/*
 * Ties a mapped file and a locked surface to the lifetime of an object, so that leaving the scope
 * releases them. A failed constructor leaves a null pointer; test Open or Locked before calling
 * Data, Size or View, which dereference it.
 */
#include "codecs/image/picture_services.h"

namespace picture {

MappedFile::MappedFile(_IFile* files, const char* name) : files_(files) {
  if (files_->Open(&file_, name, 0) != 0 || !file_) {
    file_ = nullptr;
    return;
  }
  uint32_t size = 0;
  if (files_->GetSize(file_, &size) != 0 || size == 0) return;
  if (files_->Map(file_, &view_, 0, size) != 0 || !view_ || !view_->data || view_->size < size) {
    if (view_) files_->Unmap(file_, view_);
    view_ = nullptr;
  }
}

MappedFile::~MappedFile() {
  // Unmap takes the file, so it runs before Close.
  if (view_) files_->Unmap(file_, view_);
  if (file_) files_->Close(file_);
}

SurfaceLock::SurfaceLock(_ISurface* surfaces, _MEDIARESOURCE* surface) : surfaces_(surfaces) {
  if (surfaces_->Lock(surface, &info_, nullptr, kLockExclusive) != 0) info_ = nullptr;
}

SurfaceLock::~SurfaceLock() {
  if (info_) surfaces_->Unlock(info_);
}

SurfaceView SurfaceLock::View() const {
  return {static_cast<uint8_t*>(info_->pixels), info_->width, info_->height, info_->pitch, info_->flags};
}

}  // namespace picture
