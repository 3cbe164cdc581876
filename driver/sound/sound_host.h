#pragma once
// The host services the sound device uses, behind one seam so that tests can
// run the device without a host.
#include <windows.h>

#include <cstdint>

class SoundHost {
 public:
  virtual void* Allocate(uint32_t size) = 0;  // zeroed
  virtual void Free(void* block) = 0;
  virtual void Fill(void* block, uint8_t value, uint32_t size) = 0;
  virtual void YieldThread() = 0;  // _ITimer Sleep(0)
  virtual HWND Window() = 0;       // the host window

 protected:
  ~SoundHost() = default;
};

// The bound host's services unless a test replaced them (null puts the
// host's back).
SoundHost& CurrentSoundHost();
void ReplaceSoundHost(SoundHost* host);
