#pragma once
// A random source that answers its values in order, starting over at the end.
#include <cstddef>
#include <utility>
#include <vector>

#include "game/work/work_random.h"

class TableRandom : public WorkRandom {
 public:
  explicit TableRandom(std::vector<uint32_t> values) : values_(std::move(values)) {}
  uint32_t Next() override {
    ++draws;
    return values_[next_++ % values_.size()];
  }
  size_t draws = 0;

 private:
  std::vector<uint32_t> values_;
  size_t next_ = 0;
};
