/*
 * Integer arithmetic turns drawing time into a render rate, and carries the fractions of periods
 * and frames from call to call so that they average out.
 */
#include "video/pacing/frame_pacing.h"

// For 10 ms the quotient is 65536000 / 1474559 = 44; 0 ms gives 80, cut to 60.
uint32_t RenderRateFromElapsed(uint32_t elapsedMs) {
  // 65 536 000 / (elapsed x 65 536 + 12.5 x 65 536 - 1), in u32 as measured.
  const uint32_t rate = 65536000u / ((elapsedMs % 65536u) * 65536u + 819199u);
  if (rate > kRenderRateMax) {
    return kRenderRateMax;
  }
  return rate < kRenderRateMin ? kRenderRateMin : rate;
}

uint32_t FrameTickSleep(FrameClock& clock, uint32_t now) {
  clock.accumulator = (clock.accumulator % 65536u) + 0x10AAAAu;  // 16.666 ms
  const uint32_t period = clock.accumulator >> 16;
  // Being 20 ms past last in a 16 ms period leaves 16 - 4 = 12.
  return period - ((now - clock.last) % period);
}

bool FrameRequested(uint32_t& credit, uint32_t renderRate, uint32_t screenFlags,
                    bool sceneUnchanged) {
  if ((screenFlags & kScreenFrameSkip) == 0) {
    return true;
  }
  // At rate 30 each call adds 0x8000, so two calls make one frame.
  const uint32_t sum = credit + renderRate * 65536u / 60u;
  const bool onlyUnchanged = (screenFlags & kScreenSkipUnchanged) != 0;
  if (sum < 0x10000u && (!onlyUnchanged || sceneUnchanged)) {
    credit = sum;
    return false;
  }
  credit = sum % 65536u;
  return true;
}
