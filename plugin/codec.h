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

// The record of a Notify broadcast. Kind 2 with event 1 asks the archive
// codec to mount every archive in a folder.
struct MountRecord {
  uint32_t kind;
  uint32_t event;
  uint32_t unused;
  const char* folder;  // the archives mounted are those FindAll(folder + "*.mrg") finds
};
static_assert(sizeof(void*) != 4 || sizeof(MountRecord) == 16);

inline constexpr uint32_t kMountKindFolder = 2;
inline constexpr uint32_t kMountEventMount = 1;
