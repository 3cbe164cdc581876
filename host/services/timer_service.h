#pragma once
// Service table entry 0x14: the game clock, sleeps, local time and random
// numbers. Every slot may be called from any thread.
#include "plugin/host_services.h"

class TimerService final : public _ITimer {
 public:
  TimerService();   // 1 ms timer period, clock at 0 and running, generator seeded
  ~TimerService();  // ends the timer period

  int Destroy() override;
  int GetLocalTime(LocalTime* out) override;
  int GetClock(uint32_t* out) override;
  int Sleep(uint32_t ms) override;
  int GetRandom(uint32_t* out) override;
};

// The window stops the clock while it is minimised and runs it again when it
// is activated.
void SetGameClockRunning(bool running);

// 0 yields the rest of the time slice; otherwise sleeps in 1 ms steps until
// ms have passed.
void SleepMilliseconds(uint32_t ms);
