/*
 * Checks how processor feature bits become a level from 0 to 3 and an SSE flag, first with made-up
 * register values, then on the running processor.
 */
#include "driver/kernels/cpu_level.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kMmx = 1u << 23, kSse = 1u << 25, kSse2 = 1u << 26, kAmdMmx = 1u << 30;

TEST(CpuLevel, FollowsTheCpuidBits) {
  struct Case {
    uint32_t edx, extendedEdx;
    int level;
    bool sse;
  };
  // kAmdMmx lifts MMX to level 2 but leaves sse false, so level 2 alone does not prove SSE.
  const Case cases[] = {
      {0, 0, 0, false},
      {kMmx, 0, 1, false},
      {kMmx, kAmdMmx, 2, false},
      {kMmx | kSse, 0, 2, true},
      {kMmx | kSse | kSse2, 0, 3, true},
      {kMmx | kSse | kSse2, kAmdMmx, 3, true},
  };
  for (const auto& c : cases) {
    const CpuFeatures f = CpuFeaturesFromCpuid(c.edx, c.extendedEdx);
    EXPECT_EQ(f.level, c.level) << std::hex << c.edx << " " << c.extendedEdx;
    EXPECT_EQ(f.sse, c.sse) << std::hex << c.edx << " " << c.extendedEdx;
  }
}

// Both builds require SSE2, so the processor running them reports level 3.
TEST(CpuLevel, DetectsThisProcessor) {
  const CpuFeatures f = DetectCpuFeatures();
  EXPECT_EQ(f.level, kCpuLevelSse2);
  EXPECT_TRUE(f.sse);
}

}  // namespace
