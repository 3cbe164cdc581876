/*
 * Records each player it hands out in a set; only recorded ones can be deleted, so a second delete
 * of the same pointer answers -1.
 */
#include "devices/movie/movie_device.h"

int MovieDevice::CreateBuffer(_MEDIARESOURCE** out) {
  if (!out) return -1;
  *out = nullptr;
  _IDirectShow* factory = factory_();
  if (!factory || factory->CreatePlayer(out) != 0 || !*out) return -1;
  buffers_.insert(*out);
  return 0;
}

void MovieDevice::Destroy(_IDirectShow* factory, _MEDIARESOURCE* buffer) {
  if (!factory) return;
  // The player is destroyed last, since unbind_ still looks up its layers by this pointer.
  factory->PlayerStop(buffer);
  unbind_(buffer);
  factory->DestroyPlayer(buffer);
}

int MovieDevice::DeleteBuffer(_MEDIARESOURCE* buffer) {
  if (!buffer || buffers_.erase(buffer) == 0) return -1;
  Destroy(factory_(), buffer);
  return 0;
}

int MovieDevice::Shutdown() {
  _IDirectShow* factory = factory_();
  for (_MEDIARESOURCE* buffer : buffers_) Destroy(factory, buffer);
  buffers_.clear();
  return 0;
}
