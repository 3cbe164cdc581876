#pragma once
// The _IVideoRenderer setters: each records the request in the layer's
// LayerRecord under the layer-list lock and marks what changed; the
// snapshot derives the drawn values from them.
#include <cstdint>

#include "plugin/extend.h"
#include "plugin/video.h"
#include "video/video_layers.h"

class LayerSetters {
 public:
  explicit LayerSetters(VideoLayers& layers) : layers_(layers) {}

  // Each answers -1 for an unknown layer number.
  int ShowLayer(uint32_t number, uint32_t flags);
  int SetSourceRect(uint32_t number, const SurfaceRect* rect);  // -1 larger than the surface
  int SetBlendMode(uint32_t number, int32_t mode);
  int SetAlpha(uint32_t number, int32_t alpha);
  int SetColour(uint32_t number, uint32_t colour);
  int SetTone(uint32_t number, uint32_t colour, int32_t ratio);
  int SetPosition(uint32_t number, float x, float y, float z);
  int SetRotation(uint32_t number, float pivotX, float pivotY, float pivotZ, float angleX,
                  float angleY, float angleZ);
  int SetScale(uint32_t number, float pivotX, float pivotY, float pivotZ, float percentX,
               float percentY);  // -1 for a negative x percentage
  int SetSmoothing(uint32_t number, int32_t on);
  int AttachExtend(uint32_t number, _IExtendCall* call, int32_t mode);  // 0 attach, -1 detach

 private:
  void RequestRotation(LayerRecord* record, const float request[6], bool forced);

  VideoLayers& layers_;
};
