/*
 * Checks the steps that turn raw system facts into records: the operating system word and its
 * bytes, the vendor index, the processor record and the choice of clock speed. The inputs are
 * fixed, so the results do not depend on the machine that runs the tests.
 */
#include "host/services/system_information.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SystemInformationTest, OperatingSystemWord) {
  // The word holds the version in its low byte, the family in the next and the edition above them.
  // NT 5.2 with product 1 gives 0x00020206, the version of 5.1 with edition 2, while product 3
  // gives version 7. Unlisted versions such as 4.20 or 6.1 give 0.
  struct Case {
    uint32_t platform, major, minor, product, word;
  } cases[] = {
      {kPlatform9x, 4, 0, 0, 0x00010101},  {kPlatform9x, 4, 10, 0, 0x00010102},
      {kPlatform9x, 4, 90, 0, 0x00010103}, {kPlatform9x, 4, 20, 0, 0},
      {kPlatformNt, 4, 0, 1, 0x00010204},  {kPlatformNt, 5, 0, 1, 0x00010205},
      {kPlatformNt, 5, 1, 1, 0x00010206},  {kPlatformNt, 5, 2, 1, 0x00020206},
      {kPlatformNt, 5, 2, 3, 0x00010207},  {kPlatformNt, 6, 1, 1, 0},
      {kPlatformNt, 3, 51, 1, 0},          {0, 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OsVersionWord(c.platform, c.major, c.minor, c.product), c.word)
        << c.platform << " " << c.major << "." << c.minor << " " << c.product;
  }
}

TEST(SystemInformationTest, OsVersionBytesFromTheWord) {
  OsVersion v = OsVersionFromWord(0x00020206);
  EXPECT_EQ(v.version, 6);
  EXPECT_EQ(v.family, 2);
  EXPECT_EQ(v.edition, 2);
  EXPECT_EQ(v.zero, 0);
  v = OsVersionFromWord(0x00010103);
  EXPECT_EQ(v.version, 3);
  EXPECT_EQ(v.family, 1);
  EXPECT_EQ(v.edition, 1);
}

TEST(SystemInformationTest, VendorIndexIgnoresCase) {
  EXPECT_EQ(VendorIndex("GenuineIntel"), 1u);
  EXPECT_EQ(VendorIndex("authenticamd"), 2u);
  EXPECT_EQ(VendorIndex("CYRIXINSTEAD"), 3u);
  EXPECT_EQ(VendorIndex("CentaurHauls"), 4u);
  EXPECT_EQ(VendorIndex("GenuineTMx86"), 5u);
  EXPECT_EQ(VendorIndex("RiseRiseRise"), 6u);
  EXPECT_EQ(VendorIndex("HygonGenuine"), 0u);
  // One letter short is already unknown: the whole name has to match, apart from case.
  EXPECT_EQ(VendorIndex("GenuineInte"), 0u);
  EXPECT_EQ(VendorIndex(""), 0u);
}

TEST(SystemInformationTest, CpuRecordStaysZeroForAnUnknownVendor) {
  CpuIdentity cpu{};
  cpu.hasCpuid = true;
  cpu.signature = 0x906EA;
  // Twelve letters and the ending zero take 13 bytes of the vendor field.
  std::strcpy(cpu.vendor, "AuthenticAMD");
  CpuInfo known = CpuRecordFor(cpu, 8);
  EXPECT_EQ(known.vendor, 2u);
  EXPECT_EQ(known.signature, 0x906EAu);
  EXPECT_EQ(known.clockMHz, 0u);
  EXPECT_EQ(known.processors, 8u);

  // The signature and the processor count of 8 are still passed in, so the zeros below come from
  // the unknown vendor alone.
  std::strcpy(cpu.vendor, "VIA VIA VIA ");
  CpuInfo unknown = CpuRecordFor(cpu, 8);
  EXPECT_EQ(unknown.vendor | unknown.signature | unknown.clockMHz | unknown.processors, 0u);
  cpu = {};
  unknown = CpuRecordFor(cpu, 8);
  EXPECT_EQ(unknown.processors, 0u);
}

TEST(SystemInformationTest, ClockIsTheFirstRepeatedMeasurementElseTheMean) {
  // The first value that occurs again later wins, so {3001, 2999, 3000, 2999} gives 2999. Without
  // a repeat it is the mean rounded down: 4007 / 4 gives 1001. The last row adds up to
  // 0x200000000, so the sum needs more than 32 bits.
  struct Case {
    uint32_t measured[4];
    uint32_t clock;
  } cases[] = {
      {{2999, 3001, 2999, 3000}, 2999},
      {{3001, 2999, 3000, 2999}, 2999},
      {{1, 2, 3, 3}, 3},
      {{7, 2, 3, 7}, 7},
      {{1000, 1001, 1002, 1004}, 1001},
      {{0xFFFFFFFF, 0xFFFFFFFE, 1, 2}, 0x80000000},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseCpuClock(c.measured), c.clock) << c.measured[0];
}

}  // namespace
