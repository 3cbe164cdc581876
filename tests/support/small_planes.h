#pragma once
// Small inputs of the order-0 range coder whose totals are powers of two
// below 256: there (range >> 8) x (0x10000 / total) wraps, and the unit of
// these particular inputs once wrapped to 0, on which the coder wrote bytes
// without end. Every one must code and decode.
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/coder_vectors.h"

namespace small_planes {

// {size, seed of coder_vectors::LcgBytes}.
inline constexpr std::pair<uint32_t, uint32_t> kWrappingUnits[] = {
    {32, 23}, {32, 94}, {32, 99}, {64, 74}, {64, 91}, {128, 35}, {128, 85},
};

// The inputs above, then LcgBytes of every power-of-two size up to 256 from
// seeds 1 to seeds.
inline std::vector<std::vector<uint8_t>> Inputs(uint32_t seeds) {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& [size, seed] : kWrappingUnits) out.push_back(coder_vectors::LcgBytes(size, seed));
  for (uint32_t size = 1; size <= 256; size <<= 1)
    for (uint32_t seed = 1; seed <= seeds; ++seed) out.push_back(coder_vectors::LcgBytes(size, seed));
  return out;
}

}  // namespace small_planes
