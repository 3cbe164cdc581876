/*
 * Checks the clock, sleep, random numbers and local time of the timer service against the real
 * system. Elapsed times are compared with bounds rather than exact values, because a thread may be
 * held up between two readings.
 */
#include "host/services/timer_service.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <thread>
#include <vector>

namespace {

uint32_t Clock(TimerService& timer) {
  uint32_t value = 0;
  EXPECT_EQ(timer.GetClock(&value), 0);
  return value;
}

TEST(TimerServiceTest, ClockStandsStillWhileMinimisedAndGoesOnFromThere) {
  TimerService timer;
  Sleep(30);
  uint32_t running = Clock(timer);
  // Allows 5 ms less than the sleep, as the two timers need not step together.
  EXPECT_GE(running, 25u);

  SetGameClockRunning(false);
  uint32_t paused = Clock(timer);
  EXPECT_EQ(timer.GetClock(nullptr), -1);
  Sleep(100);
  EXPECT_EQ(Clock(timer), paused);
  Sleep(100);
  EXPECT_EQ(Clock(timer), paused);

  SetGameClockRunning(true);
  // Read after the clock resumed, so the clock may be slightly ahead of sinceResume; the 5 ms in
  // the upper bound cover that.
  const DWORD resumedAt = timeGetTime();
  Sleep(50);
  uint32_t resumed = Clock(timer);
  const DWORD sinceResume = timeGetTime() - resumedAt;
  EXPECT_GE(resumed, paused + 45);
  EXPECT_LE(resumed, paused + sinceResume + 5);  // the 200 ms pause was not added
}

TEST(TimerServiceTest, ReadersOnSeveralThreadsDoNotRunTheClockAhead) {
  TimerService timer;
  const DWORD start = timeGetTime();
  const uint32_t clockAtStart = Clock(timer);
  const DWORD started = timeGetTime();
  // If two readers each added the same elapsed step, the clock would gain more than real time.
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&timer, start] {
      uint32_t value;
      while (timeGetTime() - start < 300) timer.GetClock(&value);
    });
  }
  for (std::thread& reader : readers) reader.join();
  // Real time read on both sides of each clock reading, so a pause of this
  // thread between the reads widens the window instead of failing the test.
  const uint32_t before = timeGetTime() - started;
  // The window from START is the upper bound and the shorter one from STARTED the lower bound.
  const uint32_t advanced = Clock(timer) - clockAtStart;
  const uint32_t after = timeGetTime() - start;
  EXPECT_LE(advanced, after + 1);
  // The slack is added on the left because before - 5 would wrap for a small unsigned value.
  EXPECT_GE(advanced + 5, before);
}

TEST(TimerServiceTest, SleepLastsAtLeastItsLength) {
  TimerService timer;
  for (uint32_t ms : {1u, 15u, 40u}) {
    DWORD start = timeGetTime();
    EXPECT_EQ(timer.Sleep(ms), 0);
    // Unsigned subtraction gives the right length even if the tick counter wraps during the sleep.
    EXPECT_GE(timeGetTime() - start, ms);
  }
  EXPECT_EQ(timer.Sleep(0), 0);
}

TEST(TimerServiceTest, FirstRandomNumberIsZeroAndNullDoesNotStep) {
  TimerService timer;
  // Had the null call used up a number, the next answer would be the second of the sequence and
  // not its opening zero.
  EXPECT_EQ(timer.GetRandom(nullptr), -1);
  uint32_t value = 1;
  EXPECT_EQ(timer.GetRandom(&value), 0);
  EXPECT_EQ(value, 0u);
}

TEST(TimerServiceTest, LocalTimeFieldsInOrder) {
  TimerService timer;
  EXPECT_EQ(timer.GetLocalTime(nullptr), -1);
  SYSTEMTIME system;
  GetLocalTime(&system);
  LocalTime local;
  ASSERT_EQ(timer.GetLocalTime(&local), 0);
  EXPECT_EQ(local.year, system.wYear);
  EXPECT_EQ(local.month, system.wMonth);
  EXPECT_EQ(local.day, system.wDay);
  EXPECT_EQ(local.dayOfWeek, system.wDayOfWeek);
  // Hour, minute and milliseconds can move on between the two readings, so they are checked for
  // range and not for equality.
  EXPECT_LT(local.hour, 24u);
  EXPECT_LT(local.minute, 60u);
  EXPECT_LT(local.milliseconds, 1000u);
}

}  // namespace
