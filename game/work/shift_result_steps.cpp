/*
 * Works out what the results screen shows in each frame and leaves all drawing to the caller. The
 * opening and closing layouts share one helper that pushes every element outwards by a distance,
 * so both follow the same paths. ResultGrowth alone carries state from tick to tick; the other
 * functions depend only on their arguments, with ResultTickDue keeping its time in the caller's
 * variable.
 */
#include "game/work/shift_result_steps.h"

#include <algorithm>

#include "game/work/part_time_pair.h"

namespace {

// Fifteen opening frames of 17 give exactly 255.
constexpr int32_t kFadeStep = 17;
constexpr int32_t kSlidePerFrame = 4;
constexpr int32_t kVeilWidth = 800;
constexpr int32_t kVeilBandStep = 40;
constexpr int32_t kClosingVeilStart = 60;
constexpr int32_t kClosingVeilStep = 4;
constexpr int32_t kBarCell = 12;
// Three left of and two above the segment, which centres the 18 by 16 arrow on the 12 by 12
// segment.
constexpr int32_t kArrowX = 115, kArrowY = 18;
constexpr int32_t kSegmentX = 118, kSegmentY = 20;
constexpr int32_t kParamRowHeight = 28;

constexpr ResultPoint kNamePlace{294, 7};
constexpr ResultPoint kOkPlace{336, 452};
constexpr ResultPoint kPanelPlaces[kResultPanels] = {{154, 120}, {400, 120}, {154, 216},
                                                     {400, 216}, {154, 312}, {400, 312}};

// The layout `d` pixels out from the final places: the name plate above, the
// OK button below, the panels to their sides and the outer rows above and
// below.
ResultLayout LayoutOut(int32_t d, int32_t alpha) {
  ResultLayout layout{};
  layout.name = {kNamePlace.x, kNamePlace.y - d};
  layout.ok = {kOkPlace.x, kOkPlace.y + d};
  for (int32_t i = 0; i < kResultPanels; ++i) {
    const int32_t side = i % 2 == 0 ? -1 : 1;
    const int32_t row = i / 2;
    // The middle row moves only sideways. At d = 56, panel 0 stands at (98, 64) and panel 3 at
    // (456, 216).
    const int32_t vertical = row == 0 ? -1 : row == 2 ? 1 : 0;
    layout.panel[i] = {kPanelPlaces[i].x + side * d, kPanelPlaces[i].y + vertical * d};
  }
  layout.alpha = alpha;
  return layout;
}

}  // namespace

ResultPanelStaff ResultPanelIds(int32_t date, const StatusSnapshot& snapshot) {
  const StaffIdPair pair = PeriodPartTimePair(date, snapshot);
  return {{2, 3, 4, 5, pair.id[0], pair.id[1]}};
}

ResultLayout ResultOpeningLayout(int32_t frame) {
  const int32_t n = std::clamp(frame, 1, kResultOpeningFrames);
  return LayoutOut(kSlidePerFrame * (kResultOpeningFrames - n), kFadeStep * n);
}

ResultLayout ResultClosingLayout(int32_t frame) {
  const int32_t n = std::clamp(frame, 1, kResultClosingFrames);
  // Frame 1 is already 4 pixels out, since the resting layout was on screen until now.
  return LayoutOut(kSlidePerFrame * n, 255 - kFadeStep * n);
}

int32_t ResultClosingVeilAlpha(int32_t frame) {
  const int32_t n = std::clamp(frame, 1, kResultClosingFrames);
  return kClosingVeilStart - kClosingVeilStep * (n - 1);
}

ResultBand ResultVeilBand(int32_t frame) {
  const int32_t half = std::clamp(kVeilBandStep * frame, 0, kVeilWidth / 2);
  return {kVeilWidth / 2 - half, kVeilWidth / 2 + half};
}

// Row 0 holds the one-segment bar: 10-19 gives 0 and 37 gives 12 * 3 - 12 = 24.
int32_t ResultBarRow(int32_t value) { return value < 10 ? -1 : kBarCell * (value / 10) - kBarCell; }

ResultGrowthTick ResultGrowth::Tick(const WeekGains gains[kResultPanels]) {
  ResultGrowthTick tick{};
  tick.arrowFrame = frame_;
  if (!ended_) {
    for (int32_t panel = 0; panel < kResultPanels; ++panel) {
      const WeekGains& g = gains[panel];
      if (!g.staffed) continue;
      for (int32_t k = 0; k < kStaffParams; ++k) {
        if (g.tensGain[k] <= step_) continue;
        // The arrow marks the next free cell. With a start of 37 and a gain of 2, step 0 gives x =
        // 36 + 115 = 151, step 1 gives 163, and step 2 draws none.
        const int32_t column = (step_ + g.start[k] / 10) * kBarCell;
        tick.arrow[tick.arrows++] = {panel, k, column + kArrowX, kArrowY + kParamRowHeight * k};
      }
    }
    // The end shows only on the tick after the last completed step, or on the very first tick when
    // nothing grew.
    ended_ = tick.arrows == 0;
  }
  if (ended_) {
    tick.arrows = 0;
    tick.ended = true;
    return tick;
  }
  tick.sound = frame_ == 0;
  if (frame_ == kResultArrowFrames - 1) {
    for (int32_t i = 0; i < tick.arrows; ++i) {
      const ResultGrowthMark& a = tick.arrow[i];
      tick.segment[tick.segments++] = {a.panel, a.param, a.x - kArrowX + kSegmentX,
                                       a.y - kArrowY + kSegmentY};
    }
    tick.clearArrows = true;
    ++step_;
    frame_ = 0;
  } else {
    ++frame_;
  }
  return tick;
}

int32_t AdvanceHeartFrame(int32_t frame, uint32_t elapsedMs) {
  // Whole periods only: frame 3 after 320 ms moves on by 2 and wraps to frame 1.
  return int32_t((uint32_t(frame) + elapsedMs / kResultHeartTickMs) % kResultHeartFrames);
}

bool ResultTickDue(uint32_t now, uint32_t* last, uint32_t periodMs) {
  // Unsigned subtraction stays right when the clock wraps past its maximum. A late call yields one
  // tick, not several, because the time restarts from now.
  if (now - *last < periodMs) return false;
  *last = now;
  return true;
}
