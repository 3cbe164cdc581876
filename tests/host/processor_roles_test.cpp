/*
 * Checks which processor each of five roles gets on machines of one to eight processors, and which
 * bits the processor mask sets.
 */
#include <gtest/gtest.h>

#include "host/processor_roles.h"

TEST(ProcessorRoles, IdealProcessorByRoleAndCount) {
  struct Case {
    int processors;
    int ideal[5];  // roles 0-4
  };
  // With 8 processors, roles 0 to 3 count down from 7 and role 4 shares processor 5 with role 2;
  // with 1, all share processor 0.
  const Case cases[] = {
      {1, {0, 0, 0, 0, 0}}, {2, {1, 0, 0, 0, 1}}, {4, {3, 2, 1, 0, 1}}, {8, {7, 6, 5, 4, 5}},
  };
  for (const Case& c : cases)
    for (int role = 0; role < 5; ++role)
      EXPECT_EQ(IdealProcessor(role, c.processors), c.ideal[role]) << c.processors << " processors, role " << role;
}

TEST(ProcessorRoles, MaskCoversTheLowestProcessors) {
  EXPECT_EQ(ProcessorMask(1), 0x1u);
  EXPECT_EQ(ProcessorMask(4), 0xFu);
  EXPECT_EQ(ProcessorMask(31), 0x7FFFFFFFu);
  // The mask has 32 bits, so 64 processors give the same full mask as 32.
  EXPECT_EQ(ProcessorMask(32), 0xFFFFFFFFu);
  EXPECT_EQ(ProcessorMask(64), 0xFFFFFFFFu);
}
