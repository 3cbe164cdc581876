/*
 * Copies, blends and scales 32-bit pixels between two surfaces through the views that
 * SurfaceStore::Lock hands out. Both methods lock the destination exclusively first, then the
 * source for reading, and undo the first lock when the second is refused. StretchBlit follows the
 * plan from PlanStretch: it stops with the plan's result, passes a plain copy on to Blit, or runs
 * the enlarging or reducing routine on the planned rectangle.
 */
#include "video/surface_blits.h"

#include "driver/kernels/cpu_level.h"
#include "video/blit/stretch_plan.h"

namespace {

constexpr int32_t kOperationCopy = 0;
constexpr int32_t kOperationBlend = 1;

}  // namespace

SurfaceBlits::SurfaceBlits(SurfaceStore& surfaces)
    : surfaces_(surfaces), copy_(SelectCopy32(DetectCpuFeatures().level)) {}

int SurfaceBlits::Blit(_MEDIARESOURCE* target, int32_t x, int32_t y, int32_t width, int32_t height,
                       _MEDIARESOURCE* source, int32_t sourceX, int32_t sourceY, int32_t operation) {
  SurfaceObject* to = SurfaceObjectOf(target);
  SurfaceObject* from = SurfaceObjectOf(source);
  if (!to || !from) return -1;
  // Right and bottom are exclusive. A zero or negative width or height makes the rectangle empty
  // and Lock refuses it, so the pixel routines get positive sizes.
  const SurfaceRect toRect{x, y, x + width, y + height};
  const SurfaceRect fromRect{sourceX, sourceY, sourceX + width, sourceY + height};
  LockInfo* toLock = nullptr;
  if (surfaces_.Lock(target, &toLock, &toRect, kLockExclusive) != 0) return -1;
  // Each lock maps its own view, so a surface blitted onto itself is read
  // through the destination's view: overlap is then seen and copied safely.
  LockInfo* fromLock = nullptr;
  // For a surface blitted onto itself this second lock enters at once, because the same thread
  // already holds the first.
  if (surfaces_.Lock(source, &fromLock, &fromRect, kLockRead) != 0) {
    surfaces_.Unlock(toLock);
    return -1;
  }
  const uint8_t* fromPixels = static_cast<const uint8_t*>(fromLock->pixels);
  // toLock->pixels already points at (x, y), so the source is reached by the difference of the
  // positions: x = 10, sourceX = 4 and equal rows give 24 bytes back. The factor 4 fits the 32-bit
  // case, where fromPixels is used.
  if (to == from)
    fromPixels = static_cast<const uint8_t*>(toLock->pixels) + (sourceY - y) * toLock->pitch +
                 (sourceX - x) * 4;

  int result = 0;
  if (to->header.bitsPerPixel == 32) {
    if (from->header.bitsPerPixel != 32) {
      result = -2;
    } else {
      const PixelBlock32 toBlock{static_cast<uint8_t*>(toLock->pixels), toLock->pitch};
      const ConstPixelBlock32 fromBlock{fromPixels, fromLock->pitch};
      if (operation == kOperationCopy) CopyPixels32(copy_, toBlock, fromBlock, width, height);
      else if (operation == kOperationBlend) AlphaBlend32(toBlock, fromBlock, width, height);
    }
  }
  // 8-, 16- and 24-bit destinations draw nothing.
  surfaces_.Unlock(fromLock);
  surfaces_.Unlock(toLock);
  return result;
}

int SurfaceBlits::StretchBlit(_MEDIARESOURCE* target, _MEDIARESOURCE* source, int32_t x, int32_t y,
                              float scaleX, float scaleY) {
  SurfaceObject* to = SurfaceObjectOf(target);
  SurfaceObject* from = SurfaceObjectOf(source);
  if (!to || !from) return -1;
  const StretchPlan plan =
      PlanStretch(from->width, from->height, to->width, to->height, x, y, scaleX, scaleY);
  if (plan.kind == StretchKind::kNothing) return plan.result;
  if (plan.kind == StretchKind::kCopy)
    return Blit(target, 0, 0, plan.width, plan.height, source, 0, 0, kOperationCopy);
  const SurfaceRect toRect{plan.left, plan.top, plan.left + plan.width, plan.top + plan.height};
  LockInfo* toLock = nullptr;
  if (surfaces_.Lock(target, &toLock, &toRect, kLockExclusive) != 0) return -1;
  LockInfo* fromLock = nullptr;
  // The null rectangle locks the whole source, since the zoom routines get its full size and start
  // from its first pixel.
  if (surfaces_.Lock(source, &fromLock, nullptr, kLockRead) != 0) {
    surfaces_.Unlock(toLock);
    return -1;
  }
  // The zoom routines read and write 32-bit pixels only.
  int result = -1;
  if (to->header.bitsPerPixel == 32 && from->header.bitsPerPixel == 32) {
    const PixelBlock32 toBlock{static_cast<uint8_t*>(toLock->pixels), toLock->pitch};
    const ZoomSource zoom{{static_cast<const uint8_t*>(fromLock->pixels), fromLock->pitch},
                          from->width, from->height, x, y, plan.zoomedWidth, plan.zoomedHeight};
    if (plan.kind == StretchKind::kEnlarge) {
      StretchBilinear32(toBlock, plan.width, plan.height, zoom);
      result = 0;
    } else {
      result = ReduceBox32(toBlock, plan.width, plan.height, zoom);
    }
  }
  surfaces_.Unlock(fromLock);
  surfaces_.Unlock(toLock);
  return result;
}
