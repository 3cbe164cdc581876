#pragma once
// _ISurfaceRenderer Blit and StretchBlit: the software pixel routines over
// locked surfaces, so every written pixel marks the destination's dirty
// rectangle for the next upload.
#include "plugin/video.h"
#include "video/blit/blit_routines.h"
#include "video/surface_store.h"

class SurfaceBlits {
 public:
  // The copy routine is chosen once here by the processor's level.
  explicit SurfaceBlits(SurfaceStore& surfaces);

  // 0; -1 not surfaces or a refused lock; -2 a 32-bit destination from a
  // source of another depth.
  int Blit(_MEDIARESOURCE* target, int32_t x, int32_t y, int32_t width, int32_t height,
           _MEDIARESOURCE* source, int32_t sourceX, int32_t sourceY, int32_t operation);
  // 0; -1 not surfaces, a refused lock or mixed enlarging and reducing.
  int StretchBlit(_MEDIARESOURCE* target, _MEDIARESOURCE* source, int32_t x, int32_t y, float scaleX,
                  float scaleY);

 private:
  SurfaceStore& surfaces_;
  Copy32Routine copy_;
};
