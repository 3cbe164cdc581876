#include "devices/movie/movie_device.h"

int MovieDevice::CreateBuffer(_MEDIARESOURCE** out) {
  if (!out) return -1;
  *out = nullptr;
  _IDirectShow* factory = factory_();
  if (!factory || factory->CreatePlayer(out) != 0 || !*out) return -1;
  buffers_.insert(*out);
  return 0;
}

int MovieDevice::DeleteBuffer(_MEDIARESOURCE* buffer) {
  if (!buffer || buffers_.erase(buffer) == 0) return -1;
  if (_IDirectShow* factory = factory_()) factory->DestroyPlayer(buffer);
  return 0;
}

int MovieDevice::Shutdown() {
  _IDirectShow* factory = factory_();
  for (_MEDIARESOURCE* buffer : buffers_)
    if (factory) factory->DestroyPlayer(buffer);
  buffers_.clear();
  return 0;
}
