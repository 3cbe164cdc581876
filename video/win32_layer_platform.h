#pragma once
// The layer platform over Win32 and the driver root of the host binding.
#include <windows.h>

#include <atomic>

#include "video/layer_platform.h"

class Win32LayerPlatform final : public LayerPlatform {
 public:
  Win32LayerPlatform();
  ~Win32LayerPlatform();
  Win32LayerPlatform(const Win32LayerPlatform&) = delete;
  Win32LayerPlatform& operator=(const Win32LayerPlatform&) = delete;

  void LockLayers() override;
  void UnlockLayers() override;
  _IDirectGraphics* Graphics() override;
  _ID3DTexture* TextureManager() override;
  void* CreateChangeEvent() override;
  void CloseEvent(void* event) override;
  void ResetEvent(void* event) override;
  void SignalEvent(void* event) override;

 private:
  HANDLE mutex_;
  std::atomic<DWORD> owner_{0};
  int depth_ = 0;  // holds of the owner; touched only by the owner
};
