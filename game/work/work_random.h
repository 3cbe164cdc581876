#pragma once
// The random source of the work rules: the host timer's generator in the
// game, a table in tests.
#include <cstdint>

class WorkRandom {
 public:
  virtual ~WorkRandom() = default;
  virtual uint32_t Next() = 0;
};
