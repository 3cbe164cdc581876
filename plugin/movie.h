#pragma once
// The movie device (service table 0x6C and 0x70): movie buffers are the
// driver's media players, handed out as _MEDIARESOURCEs of kind kMediaMovie
// (plugin/media_player.h) that the media codec opens, the video device shows
// and the audio device plays.
#include "plugin/device_slots.h"
#include "plugin/media.h"

class _IMovie {
 public:
  virtual int Destroy() = 0;   // 0
  virtual int Shutdown() = 0;  // 1: main thread, once at exit: destroys the buffers left
};

class _IMovieBuffer {
 public:
  virtual int CreateBuffer(_MEDIARESOURCE** out) = 0;     // 0: -1 without a driver
  virtual int DeleteBuffer(_MEDIARESOURCE* buffer) = 0;   // 1: and the layers bound to it
};

static_assert(SlotWordsMatch<&_IMovie::Destroy, &_IMovie::Shutdown>(device_slots::kMovie));
static_assert(SlotWordsMatch<&_IMovieBuffer::CreateBuffer, &_IMovieBuffer::DeleteBuffer>(
    device_slots::kMovieBuffer));
