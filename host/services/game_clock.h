#pragma once
// The game clock: milliseconds that advance only while it runs. Readings of
// the system's millisecond counter are taken in; the difference is taken
// modulo 2^32, so the counter's wrap-around adds the true elapsed time.
#include <cstdint>
#include <mutex>

class GameClock {
 public:
  void Start(uint32_t now);  // 0 ms, running
  uint32_t Read(uint32_t now);
  // The time up to now is counted with the old state, so a pause never adds
  // its own length, whether or not anyone read the clock during it.
  void SetRunning(bool running, uint32_t now);

 private:
  uint32_t clock_ = 0;
  uint32_t previous_ = 0;
  bool running_ = true;
};

// The clock as the timer service shares it between threads (the game thread
// and the video render thread read it). The counter is read under the lock:
// a reading older than the previous one would count almost 2^32 ms.
class SharedGameClock {
 public:
  using Counter = uint32_t (*)();
  explicit SharedGameClock(Counter counter) : counter_(counter) {}

  void Start();
  uint32_t Read();
  void SetRunning(bool running);

 private:
  Counter counter_;
  std::mutex lock_;
  GameClock clock_;
};
