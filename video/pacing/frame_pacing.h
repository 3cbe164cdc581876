#pragma once
// The arithmetic of the frame pump: the render thread's rate from its drawing
// time, the 60 Hz frame tick on the game clock, and frame skipping by credit.
#include <cstdint>

#include "plugin/video.h"

inline constexpr uint32_t kRenderRateMax = 60;
inline constexpr uint32_t kRenderRateMin = 30;

// 1000 / (elapsed + 12.5) truncated, within 30..60 frames per second.
uint32_t RenderRateFromElapsed(uint32_t elapsedMs);

// Pacing at 60 Hz in 16.16 fixed point: periods of 16 or 17 ms whose
// fractions carry over, so 60 ticks take 1000 ms.
struct FrameClock {
  uint32_t accumulator = 0;
  uint32_t last = 0;  // game-clock time the previous tick slept until
};
// The milliseconds to sleep for a tick at game-clock time now: the rest of
// the current period, between 1 and the period.
uint32_t FrameTickSleep(FrameClock& clock, uint32_t now);


// Whether a frame is requested this game frame; credit keeps the fraction of
// a frame the render rate leaves over. With kScreenSkipUnchanged a changed
// scene is always drawn.
bool FrameRequested(uint32_t& credit, uint32_t renderRate, uint32_t screenFlags,
                    bool sceneUnchanged);
