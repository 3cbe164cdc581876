/*
 * Runs the fill and copy routines of each CPU level over many lengths and misalignments, then
 * checks how a level is chosen from CPU features. The parameterised tests take their routines from
 * MemoryRoutinesFor and skip levels this processor lacks. Guard bytes around each target expose
 * writes outside the range.
 */
#include "host/memory/memory_routines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Ordered from narrowest to widest stores, which SetUp's comparison with the processor's level
// relies on.
constexpr CpuLevel kLevels[] = {CpuLevel::kPlain, CpuLevel::kMmx, CpuLevel::kSse, CpuLevel::kSse2};
// Lengths on and beside 4, 8, 16, 32 and 64, where a routine may pass from wide stores to its
// tail, plus longer runs.
constexpr size_t kLengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 63, 64, 100, 257, 4099};
constexpr size_t kOffsets = 17;  // every misalignment against 16, and one more
constexpr uint8_t kGuard = 0xC3;
constexpr size_t kMargin = 32;

CpuLevel ThisProcessorLevel() {
  CpuIdentity cpu = ReadCpuIdentity();
  return CpuLevelFromFeatures(cpu.features, cpu.extendedFeatures);
}

// The x87 tag word: 0xFFFF when every register is empty, as EMMS leaves it.
uint16_t X87TagWord() {
  // Laid out as the 28-byte environment FNSTENV stores in 32-bit form: six 16-bit fields, then 16
  // bytes not looked at here.
  struct {
    uint16_t control, pad0, status, pad1, tag, pad2;
    uint32_t rest[4];
  } environment;
  // FNSTENV masks the floating-point exceptions after storing, so FLDENV loads the saved state
  // back and the reading changes nothing.
  __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment));
  return environment.tag;
}

class MemoryRoutinesTest : public testing::TestWithParam<CpuLevel> {
 protected:
  // A skip in SetUp keeps the test body from running, where an unsupported instruction would end
  // the whole process.
  void SetUp() override {
    if (GetParam() > ThisProcessorLevel()) GTEST_SKIP() << "this processor lacks the level";
  }
  const MemoryRoutines& routines() { return MemoryRoutinesFor(GetParam()); }
};

TEST_P(MemoryRoutinesTest, FillWritesExactlyTheRangeAtEveryAddress) {
  // The furthest write ends at 32 + 16 + 4099 = 4147 of 4180 bytes, so 33 guard bytes remain
  // behind it.
  alignas(16) uint8_t buffer[kMargin + kOffsets + 4099 + kMargin];
  for (size_t offset = 0; offset < kOffsets; ++offset) {
    for (size_t length : kLengths) {
      std::memset(buffer, kGuard, sizeof(buffer));
      uint8_t* target = buffer + kMargin + offset;
      routines().fill(target, 0x5A, length);
      for (size_t i = 0; i < sizeof(buffer); ++i) {
        bool inside = buffer + i >= target && buffer + i < target + length;
        ASSERT_EQ(buffer[i], inside ? 0x5A : kGuard)
            << "offset " << offset << " length " << length << " byte " << i;
      }
    }
  }
}

TEST_P(MemoryRoutinesTest, CopyMatchesReferenceForEveryMisalignment) {
  alignas(16) uint8_t source[kOffsets + 4099];
  // Multiplying by 7 gives 256 different bytes before repeating, so a copy shifted by a few bytes
  // can't match.
  for (size_t i = 0; i < sizeof(source); ++i) source[i] = uint8_t(i * 7 + 1);
  alignas(16) uint8_t target[kMargin + kOffsets + 4099 + kMargin];
  alignas(16) uint8_t expected[sizeof(target)];
  for (size_t targetOffset = 0; targetOffset < kOffsets; ++targetOffset) {
    for (size_t sourceOffset : {size_t(0), size_t(3), size_t(8), size_t(13)}) {
      for (size_t length : kLengths) {
        std::memset(target, kGuard, sizeof(target));
        std::memset(expected, kGuard, sizeof(expected));
        std::memcpy(expected + kMargin + targetOffset, source + sourceOffset, length);
        routines().copy(target + kMargin + targetOffset, source + sourceOffset, length);
        // Compares the whole buffers, margins included, so a stray write fails as surely as a
        // wrong copy.
        ASSERT_EQ(std::memcmp(target, expected, sizeof(target)), 0)
            << "target offset " << targetOffset << " source offset " << sourceOffset
            << " length " << length;
      }
    }
  }
}

TEST_P(MemoryRoutinesTest, LeavesTheFloatingPointRegistersFree) {
  alignas(16) uint8_t a[64], b[64];
  // An odd address and a length of 60 make the routine deal with loose ends as well as whole
  // blocks.
  routines().fill(a + 1, 1, 60);
  EXPECT_EQ(X87TagWord(), 0xFFFF);
  routines().copy(b + 3, a + 1, 60);
  EXPECT_EQ(X87TagWord(), 0xFFFF);
  // MMX registers share the x87 stack; if they were left marked in use, loading x could overflow
  // it and give NaN instead of 3 * 3 + 1. volatile keeps the sum from being worked out at compile
  // time.
  volatile long double x = 3;
  EXPECT_EQ(x * x + 1, 10.0L);
}

std::string LevelName(const testing::TestParamInfo<CpuLevel>& info) {
  const char* names[] = {"Plain", "Mmx", "Sse", "Sse2"};
  // Indexed by the enum's value, so the names must stay in CpuLevel's order. GoogleTest needs them
  // unique and alphanumeric.
  return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, MemoryRoutinesTest, testing::ValuesIn(kLevels), LevelName);

// The rows show that AMD's MMX extensions alone reach kSse, and that the SSE2 bit decides even
// without the lower ones.
TEST(CpuLevelTest, WidestStoresTheFeaturesAllow) {
  struct Case {
    uint32_t features, extended;
    CpuLevel level;
  } cases[] = {
      {0, 0, CpuLevel::kPlain},
      {kCpuMmx, 0, CpuLevel::kMmx},
      {kCpuMmx, kCpuAmdMmxExtensions, CpuLevel::kSse},
      {kCpuMmx | kCpuSse, 0, CpuLevel::kSse},
      {kCpuMmx | kCpuSse | kCpuSse2, 0, CpuLevel::kSse2},
      {kCpuSse2, 0, CpuLevel::kSse2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CpuLevelFromFeatures(c.features, c.extended), c.level) << std::hex << c.features;
  }
}

TEST(CpuLevelTest, ActiveRoutinesAreThoseOfThisProcessor) {
  // Compares addresses, so MemoryRoutinesFor must return the same object each time for a level.
  EXPECT_EQ(&ActiveMemoryRoutines(), &MemoryRoutinesFor(ThisProcessorLevel()));
  EXPECT_TRUE(ReadCpuIdentity().hasCpuid);
}

}  // namespace
