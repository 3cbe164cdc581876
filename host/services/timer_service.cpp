#include "host/services/timer_service.h"

#include <windows.h>
#include <mmsystem.h>

#include <mutex>

#include "host/services/game_clock.h"
#include "host/services/random_generator.h"

namespace {

uint32_t Counter() { return timeGetTime(); }

struct TimerState {
  SharedGameClock clock{Counter};
  std::mutex randomLock;
  RandomGenerator random;
};

// Made at first use: the window may stop the clock before the timer entry is
// built, and the host's objects may be built during static initialisation.
TimerState& State() {
  static TimerState state;
  return state;
}

}  // namespace

TimerService::TimerService() {
  timeBeginPeriod(1);
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  {
    std::lock_guard<std::mutex> hold(State().randomLock);
    State().random.Seed(now.wSecond, now.wMilliseconds);
  }
  State().clock.Start();
}

TimerService::~TimerService() { timeEndPeriod(1); }

int TimerService::Destroy() { return 0; }

int TimerService::GetLocalTime(LocalTime* out) {
  if (!out) return -1;
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  *out = {now.wYear, now.wMonth, now.wDay, now.wDayOfWeek,
          now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
  return 0;
}

int TimerService::GetClock(uint32_t* out) {
  uint32_t clock = State().clock.Read();
  if (!out) return -1;
  *out = clock;
  return 0;
}

int TimerService::Sleep(uint32_t ms) {
  SleepMilliseconds(ms);
  return 0;
}

int TimerService::GetRandom(uint32_t* out) {
  if (!out) return -1;
  std::lock_guard<std::mutex> hold(State().randomLock);
  *out = State().random.Next();
  return 0;
}

void SetGameClockRunning(bool running) { State().clock.SetRunning(running); }

void SleepMilliseconds(uint32_t ms) {
  if (ms == 0) {
    ::Sleep(0);
    return;
  }
  // Elapsed time modulo 2^32, so a sleep across the counter's wrap lasts ms too.
  const DWORD start = timeGetTime();
  while (timeGetTime() - start < ms) ::Sleep(1);
}
