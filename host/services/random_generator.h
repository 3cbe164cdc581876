#pragma once
// The timer's cheap pseudo-random numbers; the sequence depends only on the
// second and millisecond of the start time. Not synchronised.
#include <cstdint>

class RandomGenerator {
 public:
  void Seed(uint32_t second, uint32_t milliseconds) {
    p_ = 0;
    q_ = (second << 16) | milliseconds;
  }

  // The first number after seeding is 0.
  uint32_t Next() {
    uint32_t c = (p_ >> 16) | (p_ << 16);
    uint32_t next = q_ + p_ + c;
    q_ = p_;
    p_ = next;
    return c ? next % c : 0;
  }

 private:
  uint32_t p_ = 0;
  uint32_t q_ = 0;
};
