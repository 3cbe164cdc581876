/*
 * Checks the weekly comparison of a staff member's three parameters: the start values come from
 * registers, the current ones from the shift record, and the result holds the tens gained, the
 * total gain and whether a heart is shown. A register store that logs its reads proves that
 * nothing is looked up for nobody.
 */
#include "game/work/week_gains.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/game/work/fake_work_variables.h"

namespace {

// Remembers every register read.
class ReadLog : public FakeWorkVariables {
 public:
  bool GetRegister(uint32_t index, int32_t* out) const override {
    reads.insert(index);
    return FakeWorkVariables::GetRegister(index, out);
  }
  // Mutable because the overridden getter is const but still has to log.
  mutable std::set<uint32_t> reads;
};

TEST(WeekGains, TensGainsAndHearts) {
  // Tens are compared digit by digit, not taken from the gain: 49 to 51 counts as one, 30 to 38 as
  // none. The heart starts at a total of 38, and a loss of 5 also earns it because it wraps to a
  // huge unsigned number.
  struct Case {
    int32_t start[3], now[3];
    int32_t tens[3];
    int32_t gain;
    bool heart;
  } cases[] = {
      {{45, 49, 0}, {72, 51, 0}, {3, 1, 0}, 29, false},
      {{10, 20, 30}, {30, 30, 38}, {2, 1, 0}, 38, true},
      {{10, 20, 30}, {30, 30, 37}, {2, 1, 0}, 37, false},
      {{50, 50, 50}, {45, 50, 50}, {-1, 0, 0}, -5, true},  // compared unsigned
      {{60, 60, 60}, {60, 60, 60}, {0, 0, 0}, 0, false},
  };
  for (const Case& c : cases) {
    for (int32_t id : {2, 9, 15}) {
      ReadLog vars;
      ShiftRecord record = {};
      for (int32_t k = 0; k < 3; ++k) {
        // Start values lie in three blocks of 15 registers, so id 2 uses 602, 617 and 632; the
        // record goes by row, one less than the id.
        vars.registers[600 + id + 15 * k] = c.start[k];
        record.Param(id - 1, k) = c.now[k];
      }
      const WeekGains gains = ReadWeekGains(vars, &record, id);
      EXPECT_TRUE(gains.staffed);
      for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(gains.start[k], c.start[k]);
        EXPECT_EQ(gains.now[k], c.now[k]);
        EXPECT_EQ(gains.tensGain[k], c.tens[k]) << "id " << id << " parameter " << k;
      }
      EXPECT_EQ(gains.gain, c.gain) << id;
      EXPECT_EQ(gains.heart, c.heart) << "gain " << c.gain;
    }
  }
}

TEST(WeekGains, NoOneReadsNothing) {
  ReadLog vars;
  for (uint32_t r : {600u, 615u, 630u}) vars.registers[r] = -100;  // would be a heart
  ShiftRecord record = {};
  const WeekGains gains = ReadWeekGains(vars, &record, 0);
  EXPECT_FALSE(gains.staffed);
  EXPECT_FALSE(gains.heart);
  EXPECT_TRUE(vars.reads.empty());
}

}  // namespace
