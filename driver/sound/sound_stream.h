#pragma once
// A looping secondary buffer of two equal halves, each with an event that is
// set while the half may be written. One writer thread fills it half by half;
// other threads may lock it whole for reading or control playback.
#include <windows.h>

#include <mmsystem.h>

#include <dsound.h>

#include <cstdint>

#include "plugin/sound.h"

enum SoundStreamState : uint32_t {
  kStreamStopped = 0,
  kStreamPlaying = 1,
  kStreamPaused = 2,  // stopped at a half boundary; Play resumes
};

struct SoundStream {
  // Creates a stopped stream with both halves free; null when the buffer is
  // refused or a resource is missing.
  static SoundStream* Create(IDirectSound8* device, uint32_t halfBytes, uint32_t sampleRate,
                             uint32_t bitsPerSample, uint32_t channels);
  // Stops it and frees everything, the record too.
  void Destroy();

  // Waits for a free half, locks bytes of it (0 = all) and clears them to
  // silence; -1 when bytes exceed a half or the lock fails. The stream lock is
  // held until Unlock.
  int LockNextHalf(void** bits, uint32_t bytes);
  // Locks the whole buffer for reading, holding the stream lock until Unlock.
  int LockAll(void** bits, uint32_t* bytes);
  // Ends either lock; 0 at once when nothing is locked.
  int Unlock();
  bool HasFreeHalf();
  void Play();
  void Stop();
  // Waits until the writer has refilled every free half, then stops.
  void StopAtBoundary();
  uint32_t PlayPosition();

  HANDLE halfFree[2];  // manual reset; set by the notifications and by Stop
  HANDLE mutex;        // held from a lock until Unlock
  WAVEFORMATEX format;
  IDirectSoundBuffer* buffer;
  uint32_t halfBytes;
  void* lockedBits;  // the current lock, null when none
  uint32_t lockedBytes;
  uint32_t state;    // SoundStreamState
};
