/*
 * Checks the frame logic of the shift result display without drawing anything. ResultGrowth keeps
 * its own progress and is ticked with the same gains until it reports the end, while the layout,
 * veil and bar functions compute their answer from a frame or value alone. Panel ids come from a
 * date and a StatusSnapshot. The growth test is parameterised: a GrowthCase lists the gains per
 * panel with the sounds, segments and end tick they must produce.
 */
#include "game/work/shift_result_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A staffed panel's gains from its start and current values.
WeekGains Gains(std::vector<int32_t> start, std::vector<int32_t> now) {
  WeekGains g{};
  g.staffed = true;
  for (int32_t k = 0; k < kStaffParams; ++k) {
    g.start[k] = start[size_t(k)];
    g.now[k] = now[size_t(k)];
    // Both values are cut to whole tens before subtracting, so 49 to 51 gains one although only
    // two points were added, and 45 to 72 gains 7 - 4 = 3. A loss from 50 to 45 gives -1.
    g.tensGain[k] = g.now[k] / 10 - g.start[k] / 10;
  }
  return g;
}

struct Mark {
  int32_t tick, panel, param, x, y;
  bool operator==(const Mark&) const = default;
};

struct GrowthCase {
  const char* name;
  std::vector<std::pair<int32_t, WeekGains>> panels;
  int32_t endTick;             // the tick that answers ended
  std::vector<int32_t> sounds;  // ticks that play the growth sound
  std::vector<Mark> segments;
};

class ResultGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

// Ticks until the growth ends: four arrow frames a step, the segment after
// the fourth, a step for each ten points crossed.
TEST_P(ResultGrowthTest, SegmentsSoundsAndEnd) {
  const GrowthCase& c = GetParam();
  // Panels a case does not name stay zeroed, hence unstaffed, and grow nothing.
  WeekGains gains[kResultPanels] = {};
  for (const auto& [panel, g] : c.panels) gains[panel] = g;
  ResultGrowth growth;
  std::vector<int32_t> sounds;
  std::vector<Mark> segments;
  int32_t endTick = -1;
  // The limit of 40 ticks stops a growth that never ends; endTick then stays -1 and fails the
  // comparison below.
  for (int32_t tick = 1; tick <= 40 && endTick < 0; ++tick) {
    const ResultGrowthTick t = growth.Tick(gains);
    // The end is a tick of its own after the last segment: three steps of four frames fill ticks 1
    // to 12, and tick 13 answers ended with nothing to draw or play.
    if (t.ended) {
      endTick = tick;
      EXPECT_EQ(t.arrows + t.segments, 0);
      EXPECT_FALSE(t.sound);
      break;
    }
    EXPECT_EQ(t.arrowFrame, (tick - 1) % 4) << tick;
    EXPECT_EQ(t.clearArrows, t.arrowFrame == 3) << tick;
    EXPECT_GT(t.arrows, 0) << tick;
    if (t.sound) sounds.push_back(tick);
    // Arrows show in all four frames of a step, but only the fourth turns each of them into a
    // segment.
    EXPECT_EQ(t.segments, t.arrowFrame == 3 ? t.arrows : 0) << tick;
    for (int32_t i = 0; i < t.arrows; ++i) {
      // The arrow stands 3 left of and 2 above the segment it grows.
      const ResultGrowthMark& a = t.arrow[i];
      if (t.segments) {
        EXPECT_EQ(a.x + 3, t.segment[i].x);
        EXPECT_EQ(a.y + 2, t.segment[i].y);
      }
      EXPECT_EQ(a.y, 18 + 28 * a.param);
    }
    for (int32_t i = 0; i < t.segments; ++i) {
      const ResultGrowthMark& s = t.segment[i];
      segments.push_back({tick, s.panel, s.param, s.x, s.y});
    }
  }
  EXPECT_EQ(endTick, c.endTick);
  EXPECT_TRUE(growth.Ended());
  EXPECT_EQ(sounds, c.sounds);
  EXPECT_EQ(segments, c.segments);
  // Once ended, a further tick with the same gains must not start the growth again.
  EXPECT_TRUE(growth.Tick(gains).ended);
}

// The values alone would give eight tens per parameter, so this case ends on tick 1 only if the
// staffed flag is respected.
WeekGains Unstaffed() {
  WeekGains g = Gains({10, 10, 10}, {90, 90, 90});
  g.staffed = false;
  return g;
}

// A segment stands at x = 118 + 12 * the tens already reached and y = 20 + 28 * the parameter.
// From 45 the first one is at 118 + 48 = 166, the next at 178.
INSTANTIATE_TEST_SUITE_P(
    Weeks, ResultGrowthTest,
    ::testing::Values(
        // 45 -> 72: the bar for 40, then 50, 60 and 70 grow in.
        GrowthCase{"from 45 to 72", {{0, Gains({45, 0, 0}, {72, 0, 0})}}, 13, {1, 5, 9},
                   {{4, 0, 0, 166, 20}, {8, 0, 0, 178, 20}, {12, 0, 0, 190, 20}}},
        // Two points, but the tens change: one segment.
        GrowthCase{"from 49 to 51", {{5, Gains({0, 49, 0}, {0, 51, 0})}}, 5, {1}, {{4, 5, 1, 166, 48}}},
        GrowthCase{"no change", {{0, Gains({30, 40, 50}, {30, 40, 50})}}, 1, {}, {}},
        GrowthCase{"a loss grows nothing", {{2, Gains({50, 50, 50}, {45, 50, 50})}}, 1, {}, {}},
        GrowthCase{"an empty panel grows nothing", {{4, Unstaffed()}}, 1, {}, {}},
        // Parameters grow side by side; the shorter stops first.
        GrowthCase{"two panels",
                   {{1, Gains({0, 0, 10}, {0, 0, 20})}, {3, Gains({0, 30, 0}, {0, 55, 0})}},
                   9,
                   {1, 5},
                   {{4, 1, 2, 130, 76}, {4, 3, 1, 154, 48}, {8, 3, 1, 166, 48}}}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "from 45 to 72"
      // becomes from_45_to_72.
      std::string name = info.param.name;
      for (char& ch : name) if (ch == ' ' || ch == '-' || ch == '>') ch = '_';
      return name;
    });

TEST(ResultLayout, OpeningSlidesInAndClosingSlidesOut) {
  const ResultPoint places[kResultPanels] = {{154, 120}, {400, 120}, {154, 216},
                                             {400, 216}, {154, 312}, {400, 312}};
  const ResultLayout last = ResultOpeningLayout(kResultOpeningFrames);
  EXPECT_EQ(last.alpha, 255);
  EXPECT_EQ(last.name, (ResultPoint{294, 7}));
  EXPECT_EQ(last.ok, (ResultPoint{336, 452}));
  for (int32_t i = 0; i < kResultPanels; ++i) EXPECT_EQ(last.panel[i], places[i]) << i;

  // Every frame before the last stands further out in the direction each
  // layer comes from; the middle row only moves sideways.
  for (int32_t n = 1; n < kResultOpeningFrames; ++n) {
    const ResultLayout l = ResultOpeningLayout(n), next = ResultOpeningLayout(n + 1);
    EXPECT_EQ(l.alpha, 17 * n);
    EXPECT_LT(l.name.y, next.name.y);
    EXPECT_EQ(l.name.x, 294);
    EXPECT_GT(l.ok.y, next.ok.y);
    for (int32_t i = 0; i < kResultPanels; ++i) {
      // Left column from the left, right column from the right.
      const int32_t dx = next.panel[i].x - l.panel[i].x, dy = next.panel[i].y - l.panel[i].y;
      // Only the direction is compared, so the distance per frame may vary. Even indexes are the
      // left column and move right; the top row moves down and the bottom row up.
      EXPECT_EQ(dx > 0 ? 1 : dx < 0 ? -1 : 0, i % 2 == 0 ? 1 : -1) << n << " " << i;
      EXPECT_EQ(dy > 0 ? 1 : dy < 0 ? -1 : 0, i < 2 ? 1 : i < 4 ? 0 : -1) << n << " " << i;
    }
  }
  // The closing goes back out the way the opening came, fading from 238.
  for (int32_t n = 1; n <= kResultClosingFrames; ++n) {
    const ResultLayout l = ResultClosingLayout(n);
    EXPECT_EQ(l.alpha, 255 - 17 * n);
    EXPECT_EQ(ResultClosingVeilAlpha(n), 64 - 4 * n);
    // Closing frame n uses the positions of the opening n frames before its end, so the first
    // closing frame has already left the resting place.
    const ResultLayout mirror = ResultOpeningLayout(kResultOpeningFrames - n);
    EXPECT_EQ(l.name, mirror.name) << n;
    EXPECT_EQ(l.ok, mirror.ok) << n;
    for (int32_t i = 0; i < kResultPanels; ++i) EXPECT_EQ(l.panel[i], mirror.panel[i]) << n << " " << i;
  }
  // Fourteen closing frames take alpha from 238 to 255 - 238 = 17 and the veil from 60 to 8;
  // neither reaches 0 within the closing.
  EXPECT_EQ(ResultClosingLayout(kResultClosingFrames).alpha, 17);
  EXPECT_EQ(ResultClosingVeilAlpha(kResultClosingFrames), 8);
}

TEST(ResultLayout, VeilBandWidensFromTheCentre) {
  struct Case {
    int32_t frame, left, right;
  } cases[] = {{1, 360, 440}, {5, 200, 600}, {kResultVeilFrames, 0, 800}, {kResultVeilFrames + 1, 0, 800}};
  // Both edges move 40 per frame from the centre at 400, so frame 5 spans 200 to 600. One frame
  // past the last, the band stays at the full 0 to 800.
  for (const Case& c : cases) {
    const ResultBand band = ResultVeilBand(c.frame);
    EXPECT_EQ(band.left, c.left) << c.frame;
    EXPECT_EQ(band.right, c.right) << c.frame;
  }
}

TEST(ResultPanels, RegularStaffThenThePeriodsPair) {
  struct Case {
    int32_t date;
    int32_t hired[9];  // flags 2601-2609
    int32_t five, six;
  } cases[] = {
      {724, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0},
      {725, {1, 1, 0}, 6, 7},
      {807, {1, 0, 1}, 6, 8},
      {730, {0, 1, 1}, 7, 8},
      {808, {0, 0, 0, 1, 1, 0}, 9, 10},
      {821, {1, 1, 1, 0, 1, 1}, 10, 11},
      {822, {0, 0, 0, 0, 0, 0, 1, 0, 1}, 12, 14},
  };
  for (const Case& c : cases) {
    StatusSnapshot snapshot{};
    // Hire flags fill words 4 to 12, three per period. On 821 the words 7, 8 and 9 are 0, 1 and 1,
    // so panels five and six show 10 and 11; the earlier period's words are set too but change
    // nothing.
    for (int32_t j = 0; j < 9; ++j) snapshot.word[4 + j] = c.hired[j];
    const ResultPanelStaff staff = ResultPanelIds(c.date, snapshot);
    const int32_t expected[kResultPanels] = {2, 3, 4, 5, c.five, c.six};
    for (int32_t i = 0; i < kResultPanels; ++i) EXPECT_EQ(staff.id[i], expected[i]) << c.date << " " << i;
  }
}

TEST(ResultSteps, BarRowsHeartFramesAndTicks) {
  const std::pair<int32_t, int32_t> bars[] = {{0, -1}, {9, -1}, {10, 0}, {45, 36}, {72, 72}, {100, 108}};
  // A bar row is 12 per full ten, counted from the first ten: 45 gives (4 - 1) * 12 = 36. Below 10
  // there is no full ten and the answer is -1.
  for (const auto& [value, row] : bars) EXPECT_EQ(ResultBarRow(value), row) << value;

  struct Heart {
    int32_t frame;
    uint32_t elapsed;
    int32_t next;
  } hearts[] = {{0, 150, 1}, {3, 150, 0}, {2, 149, 2}, {1, 450, 0}, {2, 299, 3}};
  // The frame advances once per full 150 elapsed and wraps after 3: from frame 1, 450 is three
  // steps, to 4, which becomes 0. At 149 it stays where it is.
  for (const Heart& h : hearts) EXPECT_EQ(AdvanceHeartFrame(h.frame, h.elapsed), h.next) << h.frame << " " << h.elapsed;

  uint32_t last = 0xFFFFFFC0;  // the clock wraps between the ticks
  // Unsigned subtraction carries over the wrap: 0x20 - 0xFFFFFFC0 is 96, short of 100, and last
  // must stay unchanged so that the wait goes on. At 0x24 the difference is exactly 100, which is
  // due and moves last to now.
  EXPECT_FALSE(ResultTickDue(0x20, &last, 100));
  EXPECT_EQ(last, 0xFFFFFFC0u);
  EXPECT_TRUE(ResultTickDue(0x24, &last, 100));
  EXPECT_EQ(last, 0x24u);
}

}  // namespace
