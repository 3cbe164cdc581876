/*
 * Checks the generator's sequence from fixed starts and that the first number after seeding is
 * zero.
 */
#include "host/services/random_generator.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomGeneratorTest, SequenceFromAFixedStart) {
  // In the expected rows each number is the sum of the two before it, beginning with 0 and second
  // << 16 | milliseconds. 5 and 250 give 0x500FA, and the fourth number is twice that, 0xA01F4.
  struct Case {
    uint32_t second, milliseconds;
    uint32_t expected[4];
  } cases[] = {
      {0, 1, {0, 1, 1, 2}},
      {5, 250, {0, 0x500FA, 0x500FA, 0xA01F4}},
  };
  for (const Case& c : cases) {
    RandomGenerator random;
    random.Seed(c.second, c.milliseconds);
    for (uint32_t expected : c.expected) EXPECT_EQ(random.Next(), expected) << c.second << "." << c.milliseconds;
  }
}

TEST(RandomGeneratorTest, FirstAnswerAfterSeedingIsZero) {
  for (uint32_t second : {0u, 17u, 59u}) {
    for (uint32_t milliseconds : {0u, 1u, 999u}) {
      RandomGenerator random;
      random.Seed(second, milliseconds);
      EXPECT_EQ(random.Next(), 0u);
    }
  }
}

}  // namespace
