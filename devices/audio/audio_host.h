#pragma once
// What the audio device's layers and buffers ask of the rest of the system,
// so that they run against fakes in tests. The plug-in's form goes through
// the host's service table and the driver root.
#include "plugin/media.h"
#include "plugin/sound.h"

class AudioHost {
 public:
  virtual _IDirectSound* Sound() = 0;              // the driver's sound device; null without a driver
  virtual _IAudioControl* CreateControl() = 0;     // a fresh control with a count of 1, or null
  virtual int CreateBuffer(_MEDIARESOURCE** out) = 0;  // _IAudioBuffer::CreateBuffer through the table
  virtual int OpenMedia(_MEDIARESOURCE* target, const char* name) = 0;  // _IResource::OpenMedia
  virtual bool OnMainThread() = 0;

 protected:
  ~AudioHost() = default;
};
