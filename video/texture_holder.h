#pragma once
// The texture holder made with every layer record.
#include "plugin/video.h"
#include "video/layer_platform.h"

class TextureHolder final : public _IVideoRes {
 public:
  explicit TextureHolder(LayerPlatform& platform) : platform_(platform) {}
  int Destroy() override;
  int Release() override;
  int AddRef() override { return ++references; }

 private:
  LayerPlatform& platform_;
};
