/*
 * Checks that the timer's generator is passed through as a random source, with 0 standing in when
 * the timer reports failure.
 */
#include "game/work/timer_work_random.h"

#include <gtest/gtest.h>

namespace {

// A timer whose generator answers a fixed value and result.
class FixedTimer : public _ITimer {
 public:
  FixedTimer(uint32_t value, int result) : value_(value), result_(result) {}
  int Destroy() override { return 0; }
  int GetLocalTime(LocalTime*) override { return -1; }
  int GetClock(uint32_t*) override { return -1; }
  int Sleep(uint32_t) override { return -1; }
  // The value is written even when the result is a failure, so the case with -1 shows that Next()
  // drops it. A result of 1 still counts as success.
  int GetRandom(uint32_t* out) override {
    *out = value_;
    return result_;
  }

 private:
  uint32_t value_;
  int result_;
};

TEST(TimerWorkRandom, GivesTheGeneratorsValueOrZeroOnFailure) {
  struct Case {
    uint32_t value;
    int result;
    uint32_t next;
  } cases[] = {{0x9E3779B9u, 0, 0x9E3779B9u}, {17, 1, 17}, {17, -1, 0}};
  for (const Case& c : cases) {
    FixedTimer timer(c.value, c.result);
    TimerWorkRandom random(timer);
    EXPECT_EQ(random.Next(), c.next) << c.result;
  }
}

}  // namespace
