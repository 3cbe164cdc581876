#pragma once
// _IVideoCapture: selecting layers for capture and drawing either the
// selected layers as they are now or the last drawn frame into a 32-bit
// surface through the driver's capture target.
#include "plugin/video.h"
#include "video/render_thread.h"
#include "video/surface_store.h"
#include "video/video_layers.h"

class ScreenCapture {
 public:
  ScreenCapture(VideoLayers& layers, SurfaceStore& surfaces, RenderThread& render)
      : layers_(layers), surfaces_(surfaces), render_(render) {}

  int SelectForCaptureByName(const char* name, uint32_t flags);
  int SelectForCapture(uint32_t number, uint32_t flags);
  // 0; -1 no usable target or the capture failed; -2 the device did not recover.
  int Capture(_MEDIARESOURCE* target, uint32_t flags);

 private:
  void BringSelectedUpToDate();
  void DrawRecords(_IDirectGraphics& graphics, _ID3DTexture& textures, const SurfaceObject* target,
                   uint32_t flags, bool lastFrame);

  VideoLayers& layers_;
  SurfaceStore& surfaces_;
  RenderThread& render_;
};
