#pragma once
// What the picture codec reaches of the other modules: the file device, the
// video device's surfaces and the host's timer (service table entries).
#include <cstdint>
#include <vector>

#include "codecs/image/picture_requests.h"
#include "plugin/file.h"
#include "plugin/host_services.h"
#include "plugin/surface.h"

namespace picture {

struct PictureServices {
  _IFile* files = nullptr;
  _ISurface* surfaces = nullptr;
  _ITimer* timer = nullptr;
};

// A file of the file device mapped whole for the length of a request.
class MappedFile {
 public:
  MappedFile(_IFile* files, const char* name);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool Open() const { return view_ != nullptr; }
  const uint8_t* Data() const { return static_cast<const uint8_t*>(view_->data); }
  uint32_t Size() const { return view_->size; }

 private:
  _IFile* files_;
  _IBaseFile* file_ = nullptr;
  FileView* view_ = nullptr;
};

// A surface locked for writing (whole surface, mode 2) for the length of a request.
class SurfaceLock {
 public:
  SurfaceLock(_ISurface* surfaces, _MEDIARESOURCE* surface);
  ~SurfaceLock();
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

  bool Locked() const { return info_ != nullptr; }
  SurfaceView View() const;

 private:
  _ISurface* surfaces_;
  LockInfo* info_ = nullptr;
};

}  // namespace picture
