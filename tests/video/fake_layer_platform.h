/*
 * Implements the layer platform with plain counters and last-seen handles, which a test reads
 * after driving the layer code.
 */
#pragma once
// The layer platform of the native tests: a recursive mutex, counted events,
// and the recording driver parts.
#include <mutex>

#include "tests/video/recording_driver.h"
#include "video/layer_platform.h"

namespace videotest {

class FakeLayerPlatform final : public LayerPlatform {
 public:
  // The depth is raised after locking and lowered before unlocking, so it changes only while the
  // mutex is held.
  void LockLayers() override { mutex_.lock(); ++depth; }
  void UnlockLayers() override { --depth; mutex_.unlock(); }
  _IDirectGraphics* Graphics() override { return &graphics; }
  _ID3DTexture* TextureManager() override { return &textures; }
  // Handles are the running count 1, 2, 3, so none is null; they are not real addresses.
  void* CreateChangeEvent() override { return reinterpret_cast<void*>(uintptr_t(++eventsMade)); }
  void CloseEvent(void*) override { ++eventsClosed; }
  void ResetEvent(void* event) override { lastReset = event; }
  void SignalEvent(void* event) override { lastSignalled = event; }

  RecordingTextures textures;
  FakeGraphics graphics;
  int depth = 0;
  int eventsMade = 0;
  int eventsClosed = 0;
  void* lastReset = nullptr;
  void* lastSignalled = nullptr;

 private:
  std::recursive_mutex mutex_;
};

}  // namespace videotest
