#pragma once
// A media host over the test's own files: plain Win32 reads, with the reads
// and thread roles counted, and no texture manager unless one is given.
#include <windows.h>

#include <atomic>
#include <string>

#include "driver/filters/media_host.h"

class TestMediaHost final : public MediaHost {
 public:
  TestMediaHost() { ReplaceMediaHost(this); }
  ~TestMediaHost() { ReplaceMediaHost(nullptr); }

  _IBaseFile* OpenFile(const char* name) override;
  bool ReadFile(_IBaseFile* file, void* buffer, uint32_t offset, uint32_t bytes) override;
  uint32_t FileSize(_IBaseFile* file) override;
  void CloseFile(_IBaseFile* file) override;
  void YieldThread() override { Sleep(0); }
  void SetThreadProcessor(int role) override {
    if (role == 4) ++frameThreadRoles;
  }
  _ID3DTexture* TextureManager() override { return textures; }

  _ID3DTexture* textures = nullptr;
  std::atomic<int> reads{0};
  std::atomic<int> openFiles{0};
  std::atomic<int> frameThreadRoles{0};
};
