#pragma once
// The first six slots shared by the video and audio layer interfaces
// (_IVideoLayer, _IAudioLayer): slot 1 is reserved and slot 5 is the
// destructor, declared as an ordinary member.
#include <cstdint>

class _ILayer {
 public:
  virtual int Open(uint32_t flags) = 0;                 // 0
  virtual int Reserved(int32_t first, int32_t second) = 0;  // 1: -1
  virtual int DeleteLayer(uint32_t number) = 0;         // 2
  virtual int SwapLayers(uint32_t a, uint32_t b) = 0;   // 3
  virtual int Update(int32_t mode) = 0;                 // 4: video ignores it; audio 1 resume, 2 suspend
  virtual int Destroy() = 0;                            // 5
};
