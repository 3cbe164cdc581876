#pragma once
// The results screen's frame steps: the six panels' staff, where each layer
// stands in an opening or closing frame, and the growth of the parameter bars
// tick by tick.
#include <cstdint>

#include "game/work/week_gains.h"

inline constexpr int32_t kResultPanels = 6;
inline constexpr int32_t kResultOpeningFrames = 15;
inline constexpr int32_t kResultClosingFrames = 14;
inline constexpr int32_t kResultGrowthTickMs = 100;
inline constexpr int32_t kResultHeartTickMs = 150;
inline constexpr int32_t kResultArrowFrames = 4;
inline constexpr int32_t kResultHeartFrames = 4;

// The staff ids of the panels: the four regular staff, then the period's two
// part-time staff (0 before the first period: an empty panel).
struct ResultPanelStaff {
  int32_t id[kResultPanels];
};
ResultPanelStaff ResultPanelIds(int32_t date, const StatusSnapshot& snapshot);

struct ResultPoint {
  int32_t x, y;
  bool operator==(const ResultPoint&) const = default;
};

// Where the name plate, the OK button and the panels stand in one frame of
// the opening or the closing, and the alpha they all have.
struct ResultLayout {
  ResultPoint name;
  ResultPoint ok;
  ResultPoint panel[kResultPanels];
  int32_t alpha;
};
// Frame 1..15: sliding in and fading in by 17 a frame; frame 15 is the final
// layout at full alpha.
ResultLayout ResultOpeningLayout(int32_t frame);
// Frame 1..14: alpha 238 down to 17, sliding back out as they came.
ResultLayout ResultClosingLayout(int32_t frame);
// The veil's alpha in closing frame 1..14: 60 falling by 4.
int32_t ResultClosingVeilAlpha(int32_t frame);
// The veil's visible band in opening frame n: 40n a side of the centre, at
// most the whole 800.
struct ResultBand {
  int32_t left, right;
};
ResultBand ResultVeilBand(int32_t frame);
// The opening frames the band takes to reach 800.
inline constexpr int32_t kResultVeilFrames = 10;

// The start bar of a parameter (row y of the bar sheet), or -1 below 10.
int32_t ResultBarRow(int32_t value);

// What one 100-ms growth tick draws.
struct ResultGrowthMark {
  int32_t panel, param, x, y;
};
struct ResultGrowthTick {
  int32_t arrowFrame;                                   // the frame of every arrow drawn
  int32_t arrows;                                       // arrow[0..arrows)
  ResultGrowthMark arrow[kResultPanels * kStaffParams];
  int32_t segments;                                     // segment[0..segments), after arrow frame 3
  ResultGrowthMark segment[kResultPanels * kStaffParams];
  bool sound;                                           // at arrow frame 0 when an arrow was drawn
  bool clearArrows;                                     // the step is complete
  bool ended;                                           // no parameter grows any more
};

// The growth's place: step s (a segment per step) and arrow frame a.
class ResultGrowth {
 public:
  // One tick; once ended, every further tick answers ended with nothing drawn.
  ResultGrowthTick Tick(const WeekGains gains[kResultPanels]);
  bool Ended() const { return ended_; }

 private:
  int32_t step_ = 0;
  int32_t frame_ = 0;
  bool ended_ = false;
};

// A heart's frame after `elapsedMs` more: one frame per 150 ms, modulo 4.
int32_t AdvanceHeartFrame(int32_t frame, uint32_t elapsedMs);

// Whether a tick of `periodMs` is due at `now` since `*last`; a due tick
// moves `*last` to `now`.
bool ResultTickDue(uint32_t now, uint32_t* last, uint32_t periodMs);
