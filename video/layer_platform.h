#pragma once
// What the layer operations need of the system: the layer-list lock, the
// driver's graphics device and texture manager, and kernel events.
#include "plugin/directx.h"

class LayerPlatform {
 public:
  // Re-entrant for its owner thread; the outermost unlock releases it.
  virtual void LockLayers() = 0;
  virtual void UnlockLayers() = 0;
  virtual _IDirectGraphics* Graphics() = 0;     // null without a driver
  virtual _ID3DTexture* TextureManager() = 0;  // null until the device exists
  virtual void* CreateChangeEvent() = 0;        // auto reset, unsignalled
  virtual void CloseEvent(void* event) = 0;
  virtual void ResetEvent(void* event) = 0;
  virtual void SignalEvent(void* event) = 0;

 protected:
  ~LayerPlatform() = default;
};

class LayerListGuard {
 public:
  explicit LayerListGuard(LayerPlatform& platform) : platform_(platform) { platform_.LockLayers(); }
  ~LayerListGuard() { platform_.UnlockLayers(); }
  LayerListGuard(const LayerListGuard&) = delete;
  LayerListGuard& operator=(const LayerListGuard&) = delete;

 private:
  LayerPlatform& platform_;
};
