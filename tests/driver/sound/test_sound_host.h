#pragma once
// Host services for the sound device without a host: zeroed blocks from the
// process heap, a window of the test's own, and counts of what was asked.
#include <windows.h>

#include "driver/sound/sound_host.h"

class TestSoundHost final : public SoundHost {
 public:
  TestSoundHost();
  ~TestSoundHost();

  void* Allocate(uint32_t size) override;
  void Free(void* block) override;
  void Fill(void* block, uint8_t value, uint32_t size) override;
  void YieldThread() override;
  HWND Window() override { return window_; }

  long blocks = 0;  // allocated and not yet freed
  long yields = 0;

 private:
  HWND window_;
};
