// The credits' timeline on a fake clock: the song position and the game
// clock advance 1000/60 ms a frame, as the frame pump paces them.
#include "game/screens/credits_roll.h"

#include <gtest/gtest.h>

namespace {

struct Counts {
  int32_t cardPictures = 0, nextPictures = 0, effectFrames = 0, endBegins = 0, songEnded = 0;
  uint32_t firstPageAt = 0, endBeganAt = 0, songEndedClock = 0, leftAt = 0;
  bool left = false;
};

// Runs the roll frame by frame over a song of `length` ms that stops at
// `stopAt`; `input` gives each frame's buttons from the song time.
template <typename Input>
Counts Roll(CreditsRoll& roll, uint32_t length, uint32_t stopAt, Input input) {
  Counts counts;
  for (int64_t frame = 0; frame < 60 * 60 * 10; ++frame) {
    const uint32_t clock = uint32_t(frame * 1000 / 60);
    const uint32_t t = clock < stopAt ? clock : stopAt;
    const bool stopped = clock >= stopAt;
    const bool idleBefore = roll.Page() == PageStep::kIdle;
    const CreditsEvents events = roll.Frame(t, length, stopped, clock, input(t, roll));
    if (idleBefore && roll.Page() == PageStep::kIn && counts.firstPageAt == 0) counts.firstPageAt = t;
    counts.cardPictures += events.cardPicture;
    counts.nextPictures += events.nextPicture;
    counts.effectFrames += events.effectFrame;
    counts.endBegins += events.endBegins;
    if (events.endBegins) counts.endBeganAt = t;
    if (events.songEnded) {
      ++counts.songEnded;
      counts.songEndedClock = clock;
    }
    if (events.leave) {
      counts.left = true;
      counts.leftAt = clock;
      break;
    }
  }
  return counts;
}

CreditsInput None(uint32_t, const CreditsRoll&) { return {}; }

TEST(CreditsRoll, HeroineSetsAndTheLastFullPicture) {
  struct Case {
    int32_t lastHeroine;
    bool altFlag;
    int32_t set;
  };
  const Case cases[] = {{0, false, 15}, {1, false, 0},  {15, false, 14}, {5, false, 4},
                        {5, true, 16},  {6, true, 5},   {16, false, 15}, {-3, false, 15}};
  for (const Case& c : cases) EXPECT_EQ(CreditsSetFor(c.lastHeroine, c.altFlag), c.set) << c.lastHeroine;
  EXPECT_EQ(CreditsFullFrame(8, 7), 3);
  EXPECT_EQ(CreditsFullFrame(8, 9), 1);
  EXPECT_EQ(CreditsFullFrame(8, 13), 0);
  EXPECT_EQ(CreditsFullFrame(8, 2), 8);
  EXPECT_EQ(CreditsFullFrame(7, 7), 7);
}

TEST(CreditsRoll, TheSongEndsAtItsLengthOrWhenItStops) {
  EXPECT_FALSE(CreditsSongFinished(119999, 120000, false));
  EXPECT_TRUE(CreditsSongFinished(120000, 120000, false));
  EXPECT_TRUE(CreditsSongFinished(120001, 120000, false));
  EXPECT_TRUE(CreditsSongFinished(119999, 120000, true));  // a stream stopping 1 ms short
}

// A long song: nine pages 12 s apart from 3 s on, two flashes on each of the
// eight cards' pages, the end after the ninth page, and the roll left 10 s
// after the end's rises complete.
TEST(CreditsRoll, ALongSongShowsEveryPictureAndLeavesTenSecondsAfterTheEnd) {
  CreditsRoll roll(false);
  const Counts counts = Roll(roll, 200000, 200000, None);
  EXPECT_GE(counts.firstPageAt, 3000u);
  EXPECT_LT(counts.firstPageAt, 3000u + 17);
  EXPECT_EQ(counts.cardPictures, kCreditsPictures);
  EXPECT_EQ(counts.nextPictures, kCreditsPictures);
  EXPECT_EQ(counts.effectFrames, 2 * kCreditsPictures);
  EXPECT_EQ(counts.endBegins, 1);
  EXPECT_GT(counts.endBeganAt, 3000u + 8 * kCreditsPageGapMs);
  EXPECT_EQ(counts.songEnded, 1);
  ASSERT_TRUE(counts.left);
  EXPECT_GE(counts.leftAt - counts.songEndedClock, kCreditsLeaveAfterMs);
  EXPECT_LT(counts.leftAt - counts.songEndedClock, kCreditsLeaveAfterMs + 17);
}

// A song shorter than the roll: its end (at its length, or when its stream
// stops a millisecond short) starts the 10-second wait.
TEST(CreditsRoll, AShortSongEndsTheRollTenSecondsAfterIt) {
  struct Case {
    uint32_t length, stopAt;
  };
  for (const Case& c : {Case{20000, 20000}, Case{20000, 19999}, Case{20000, 5000}}) {
    CreditsRoll roll(false);
    const Counts counts = Roll(roll, c.length, c.stopAt, None);
    ASSERT_TRUE(counts.left) << c.stopAt;
    EXPECT_EQ(counts.endBegins, 0) << c.stopAt;
    EXPECT_GE(counts.songEndedClock, c.stopAt) << c.stopAt;
    EXPECT_LT(counts.songEndedClock, c.stopAt + 17) << c.stopAt;
    EXPECT_GE(counts.leftAt - counts.songEndedClock, kCreditsLeaveAfterMs) << c.stopAt;
    EXPECT_TRUE(roll.tempShown);
    EXPECT_EQ(roll.tempAlpha, 255);
  }
}

// A right click at 1 s hurries the roll only once the opening was seen; the
// hurried roll leaves as soon as its end has risen, long before the song.
TEST(CreditsRoll, ARightClickSpeedsTheRollOnlyAfterTheOpening) {
  for (bool openingSeen : {false, true}) {
    CreditsRoll roll(openingSeen);
    bool clicked = false;
    const Counts counts = Roll(roll, 200000, 200000, [&](uint32_t t, const CreditsRoll&) {
      CreditsInput input;
      if (!clicked && t >= 1000) input.rightOrEsc = clicked = true;
      return input;
    });
    EXPECT_EQ(roll.Fast(), openingSeen);
    ASSERT_TRUE(counts.left);
    EXPECT_EQ(counts.cardPictures, kCreditsPictures);
    if (openingSeen) {
      EXPECT_LT(counts.firstPageAt, 3000u);
      EXPECT_EQ(counts.endBegins, 1);
      EXPECT_LT(counts.leftAt, 4 * kCreditsPageGapMs);  // under half the normal roll
      EXPECT_EQ(counts.leftAt, counts.songEndedClock);
    } else {
      EXPECT_GE(counts.firstPageAt, 3000u);
      EXPECT_GE(counts.leftAt, 3000u + 8 * kCreditsPageGapMs);
    }
  }
}

// After the song has ended any click leaves; before it a left click does
// nothing.
TEST(CreditsRoll, AfterTheSongAClickLeaves) {
  struct Case {
    bool right;
    uint32_t clickAt;
    bool leavesAtClick;
  };
  for (const Case& c : {Case{false, 25000, true}, Case{true, 25000, true}, Case{false, 15000, false}}) {
    CreditsRoll roll(false);
    uint32_t clickClock = 0;
    int64_t frame = 0;
    const Counts counts = Roll(roll, 20000, 20000, [&](uint32_t, const CreditsRoll&) {
      CreditsInput input;
      const uint32_t clock = uint32_t(frame++ * 1000 / 60);
      if (clickClock == 0 && clock >= c.clickAt) {
        clickClock = clock;
        (c.right ? input.rightOrEsc : input.leftOrEnter) = true;
      }
      return input;
    });
    ASSERT_TRUE(counts.left);
    if (c.leavesAtClick) {
      EXPECT_EQ(counts.leftAt, clickClock) << c.clickAt;
    } else {
      EXPECT_GE(counts.leftAt, 20000u + kCreditsLeaveAfterMs) << c.clickAt;
      EXPECT_FALSE(roll.Fast());
    }
  }
}

}  // namespace
