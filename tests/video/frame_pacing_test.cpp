/*
 * Checks the pacing arithmetic with invented clock values, so no real time passes. One part turns
 * drawing time into a render rate, one gives the sleep that ends a tick, and one decides from a
 * running credit whether a frame is drawn. The clock and the credit belong to the caller and must
 * be kept from call to call.
 */
#include "video/pacing/frame_pacing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FramePacing, RenderRateIsAThousandOverDrawingTimePlusTwelveAndAHalf) {
  for (uint32_t elapsed = 0; elapsed <= 200; ++elapsed) {
    const double rate = std::floor(1000.0 / (elapsed + 12.5));
    // The rate is cut to a whole number and held between 30 and 60: 21 ms gives 1000 / 33.5 =
    // 29.8, cut to 29 and raised to 30.
    const uint32_t expected = rate >= 60 ? 60 : rate < 30 ? 30 : uint32_t(rate);
    EXPECT_EQ(RenderRateFromElapsed(elapsed), expected) << elapsed;
  }
  EXPECT_EQ(RenderRateFromElapsed(4), 60u);
  EXPECT_EQ(RenderRateFromElapsed(21), 30u);
}

// A game that spends d ms per frame is paced by ticks that sleep the rest.
uint32_t RunFrames(int frames, uint32_t work, uint32_t start) {
  FrameClock clock;
  clock.last = start;
  uint32_t now = start;
  for (int i = 0; i < frames; ++i) {
    now += work;
    // A tick of 1000 / 60 = 16.67 ms is no whole number, so sleeps have to vary for 600 of them to
    // total 10000 ms.
    const uint32_t sleep = FrameTickSleep(clock, now);
    EXPECT_GE(sleep, 1u);
    EXPECT_LE(sleep, 17u);
    now += sleep;
    clock.last = now;
  }
  return now - start;
}

TEST(FramePacing, SixHundredTicksTakeTenSecondsOfGameClock) {
  for (uint32_t work : {0u, 5u, 12u}) {
    for (uint32_t start : {0u, 0xFFFFF000u}) {  // also across the clock's wrap
      const uint32_t total = RunFrames(600, work, start);
      EXPECT_GE(total, 9999u) << work;
      EXPECT_LE(total, 10000u) << work;
    }
  }
}

int CountRequests(int frames, uint32_t rate, uint32_t flags, bool unchanged) {
  uint32_t credit = 0;
  int requested = 0;
  for (int i = 0; i < frames; ++i) {
    requested += FrameRequested(credit, rate, flags, unchanged) ? 1 : 0;
  }
  return requested;
}

TEST(FramePacing, SkippingFollowsTheRenderRate) {
  uint32_t credit = 0;
  // At 30 of 60 the credit is full on every second call, starting with the second.
  const bool pattern[] = {false, true, false, true};
  for (bool expected : pattern) {
    EXPECT_EQ(FrameRequested(credit, 30, kScreenFrameSkip, false), expected);
  }
  const uint32_t both = kScreenFrameSkip | kScreenSkipUnchanged;
  // 400 * 45 / 60 = 300.
  EXPECT_EQ(CountRequests(400, 45, both, true), 300);   // unchanged: three quarters
  EXPECT_EQ(CountRequests(400, 45, both, false), 400);  // changed: every frame
  EXPECT_EQ(CountRequests(400, 30, 0, true), 400);      // skipping off
  EXPECT_EQ(CountRequests(600, 60, kScreenFrameSkip, true), 600);
}

}  // namespace
