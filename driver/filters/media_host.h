#pragma once
// The host services the media player and its filters use, behind one seam so
// that tests can run them without a host: files through the file device (so
// movies may come from archives), yielding, thread roles and the texture
// manager.
#include <cstdint>

class _IBaseFile;
class _ID3DTexture;

class MediaHost {
 public:
  virtual _IBaseFile* OpenFile(const char* name) = 0;  // null when missing
  virtual bool ReadFile(_IBaseFile* file, void* buffer, uint32_t offset, uint32_t bytes) = 0;
  virtual uint32_t FileSize(_IBaseFile* file) = 0;
  virtual void CloseFile(_IBaseFile* file) = 0;
  virtual void YieldThread() = 0;                                  // _ITimer Sleep(0)
  virtual void SetThreadProcessor(int role) = 0;  // of the calling thread, _IDriver
  virtual _ID3DTexture* TextureManager() = 0;                      // driver root +0x4b0

 protected:
  ~MediaHost() = default;
};

// The bound host's services unless a test replaced them (null puts the
// host's back).
MediaHost& CurrentMediaHost();
void ReplaceMediaHost(MediaHost* host);
