#pragma once
// Open of the sound codecs: a sound resource target with a name of the
// codec's extension gets a new stream of the codec's class, or null when the
// file cannot be opened; the target's control takes the stream's reference.
#include "codecs/name_extension.h"
#include "plugin/codec.h"
#include "plugin/media.h"

template <class Stream>
int OpenSoundStream(int kind, void* target, const char* name, const char* extension) {
  auto* resource = static_cast<_MEDIARESOURCE*>(target);
  if (kind != kCodecMedia || !resource || !(resource->kind & kMediaSound) || !HasExtension(name, extension))
    return -1;
  Stream* stream = new Stream;
  if (stream->Open(name) != 0) {
    stream->Release();
    stream = nullptr;
  }
  if (resource->control) {
    resource->control->SetSource(stream);
  } else if (stream) {
    stream->Release();
  }
  return 0;
}
