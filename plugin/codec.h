#pragma once
// The codec interface: every codec object and the host's codec chain.
#include <cstdint>

// Request kinds.
inline constexpr int kCodecMedia = 1;  // decode into a picture, sound or movie target
inline constexpr int kCodecFile = 2;   // archive members

class _ICodec {
 public:
  virtual int Destroy() = 0;                                                // 0
  virtual int Notify(void* record) = 0;                                     // 1
  virtual int Start() = 0;                                                  // 2
  virtual int Stop() = 0;                                                   // 3
  virtual int GetInfo(int kind, const char* name, void* info) = 0;          // 4
  virtual int Open(int kind, void* target, const char* name, void* params) = 0;  // 5
};
