#pragma once
// The work rules' random source over the host timer's generator.
#include "game/work/work_random.h"
#include "plugin/host_services.h"

class TimerWorkRandom : public WorkRandom {
 public:
  explicit TimerWorkRandom(_ITimer& timer) : timer_(timer) {}
  // The generator's value; 0 when it fails.
  uint32_t Next() override;

 private:
  _ITimer& timer_;
};
