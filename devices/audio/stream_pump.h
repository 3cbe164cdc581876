#pragma once
// The body of a sound control's streaming thread over the driver's sound
// device and the attached decoded stream: both halves filled before play,
// then one half each time the driver frees one, the position kept from the
// play cursor, and the end one half after the data ran out.
#include <cstdint>

#include "plugin/media.h"
#include "plugin/sound.h"

struct StreamSettings {
  int volume;
  int balance;
  int rate;
};

// The control as its streaming thread sees it.
class StreamOwner {
 public:
  // Waits up to MS for the stop request; true once it is set.
  virtual bool StopRequested(uint32_t ms) = 0;
  // The driver stream is playing (Play's wait ends).
  virtual void Started() = 0;
  // The driver stream while the thread runs, null once it is destroyed.
  virtual void Publish(SoundStream* stream) = 0;
  virtual void SetPosition(uint32_t ms) = 0;
  // The volume, balance and rate to apply to the new stream.
  virtual StreamSettings Settings() = 0;
  // The module lock around the end, and the control's stopped state.
  virtual void LockModule() = 0;
  virtual void UnlockModule() = 0;
  virtual void Stopped() = 0;

 protected:
  ~StreamOwner() = default;
};

// 0 when the stream ended or was stopped; -1 when the driver refused the
// stream (nothing was started and Started was not called).
int RunStream(_IDirectSound& sound, _IAudioCodec& source, uint32_t loop, StreamOwner& owner);
