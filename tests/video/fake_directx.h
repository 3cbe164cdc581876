#pragma once
// A driver root laid out as the driver's: the fake graphics device at +0x004
// and the recording texture manager's pointer at +0x4b0.
#include <cstdint>
#include <new>

#include "tests/video/recording_driver.h"

namespace videotest {

class FakeDirectX {
 public:
  FakeDirectX() {
    new (bytes_) RootSlots;
    graphics_ = new (bytes_ + kDirectXGraphicsOffset) FakeGraphics;
    *reinterpret_cast<_ID3DTexture**>(bytes_ + kDirectXTextureManagerOffset) = &textures;
  }
  ~FakeDirectX() { graphics_->~FakeGraphics(); }
  FakeDirectX(const FakeDirectX&) = delete;
  FakeDirectX& operator=(const FakeDirectX&) = delete;

  _IDirectX* Root() { return reinterpret_cast<_IDirectX*>(bytes_); }
  FakeGraphics& Graphics() { return *graphics_; }

  RecordingTextures textures;

 private:
  class RootSlots final : public _IDirectX {
   public:
    int Destroy() override { return 0; }
    int Initialize() override { return 0; }
    int Shutdown() override { return 0; }
    int RestoreDevice() override { return 0; }
  };
  static_assert(sizeof(FakeGraphics) <= kDirectXGraphicsSize - sizeof(void*));

  alignas(16) unsigned char bytes_[kDirectXSize] = {};
  FakeGraphics* graphics_;
};

}  // namespace videotest
