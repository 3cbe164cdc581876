/*
 * Fetches random numbers from the host timer, where a negative result means failure.
 */
#include "game/work/timer_work_random.h"

uint32_t TimerWorkRandom::Next() {
  uint32_t value = 0;
  return timer_.GetRandom(&value) < 0 ? 0 : value;
}
