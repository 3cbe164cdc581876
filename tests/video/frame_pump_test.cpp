// The frame pump against a platform whose game clock advances only by the
// pump's own sleeps: a sleep of n ms lasts n ms and the platform's overshoot,
// a yield a few microseconds.
#include <gtest/gtest.h>

#include <functional>

#include "video/frame_pump.h"

namespace {

// Each answer is a plain field the test sets, and each request to the platform only raises a
// counter. Time moves in Sleep alone, so results do not depend on the machine's speed.
class FakePumpPlatform final : public FramePumpPlatform {
 public:
  bool OnMainThread() override { return mainThread; }
  // A sleep of 1 ms with an overshoot of 2500 adds 3500 microseconds. The hook runs after the
  // clock has moved, and also while minimised, which lets a test restore the window from inside
  // the pump's wait.
  void Sleep(uint32_t ms) override {
    // The clock pauses with the window.
    if (!minimised) micros += ms ? ms * 1000u + overshootMicros : kYieldMicros;
    if (onSleep) onSleep();
  }
  // The part below a millisecond stays in micros, so fifty yields of 20 microseconds add up to one
  // millisecond on this clock.
  uint32_t Clock() override { return uint32_t(micros / 1000u); }
  bool Ending() override { return ending; }
  bool CloseRaised() override { return closeRaised; }
  void ClearClose() override { closeRaised = false; }
  bool Minimised() override { return minimised; }
  void PauseSound() override { ++pauses; }
  void ResumeSound() override { ++resumes; }
  void WaitPresent() override { ++presentWaits; }
  void RequestFrame() override { ++requests; }
  void WaitSnapshot() override { ++snapshotWaits; }
  bool SceneUnchanged() override { ++sceneLooks; return unchanged; }

  static constexpr uint64_t kYieldMicros = 20;
  uint64_t micros = 12345678;
  uint32_t overshootMicros = 0;
  bool mainThread = false, ending = false, closeRaised = false, minimised = false, unchanged = true;
  int pauses = 0, resumes = 0, presentWaits = 0, requests = 0, snapshotWaits = 0, sceneLooks = 0;
  std::function<void()> onSleep;
};

class FramePumpTest : public testing::Test {
 protected:
  FramePumpTest() { pump_.SetScreenFlags(0xB0000001u); }
  // Declared before the pump, so it exists when the pump is built from it and is destroyed after
  // it.
  FakePumpPlatform platform_;
  FramePump pump_{platform_};
};

TEST_F(FramePumpTest, SixHundredUpdatesTakeTenSecondsAndFollowTheRenderRate) {
  // With an unchanged scene the requests are 600 * renderRate / 60, so a rate of 45 gives 450.
  struct Case {
    uint32_t renderRate;
    bool unchanged;
    int requests;
    uint32_t overshootMicros;  // of every millisecond sleep
  } cases[] = {
      {60, true, 600, 0},
      {RenderRateFromElapsed(25), true, 300, 0},  // drawing 25 ms: 30 frames a second
      {45, true, 450, 0},
      {45, false, 600, 0},  // a changed scene is always drawn
      {60, true, 600, 900},   // late wake-ups do not add up
      {60, true, 600, 2500},  // nor do wake-ups later than a millisecond
  };
  for (const Case& c : cases) {
    // Each case gets a fresh platform and pump, so neither credit nor clock state carries over
    // from the case before.
    FakePumpPlatform platform;
    FramePump pump(platform);
    pump.SetScreenFlags(0xB0000001u);
    pump.SetRenderRate(c.renderRate);
    platform.unchanged = c.unchanged;
    platform.overshootMicros = c.overshootMicros;
    // This Update lies outside the measured span, because the pump has no earlier tick to measure
    // from.
    pump.Update();  // the first tick meets an arbitrary clock
    const uint32_t start = platform.Clock();
    const int before = platform.requests;
    for (int i = 0; i < 600; ++i) ASSERT_EQ(pump.Update(), 0);
    EXPECT_NEAR(double(platform.Clock() - start), 10000.0, 3.0) << c.renderRate << " " << c.overshootMicros;
    EXPECT_EQ(platform.requests - before, c.requests) << c.renderRate;
    // One first Update and 600 measured ones: the wait for the present happens in each, even where
    // no new frame is requested.
    EXPECT_EQ(platform.presentWaits, 601);
  }
}

TEST_F(FramePumpTest, ThirtyFramesASecondAlternateWithoutTheUnchangedTest) {
  pump_.SetScreenFlags(0x10000001u);
  pump_.SetRenderRate(30);
  std::vector<int> requested;
  for (int i = 0; i < 6; ++i) {
    const int before = platform_.requests;
    pump_.Update();
    requested.push_back(platform_.requests - before);
  }
  // The credit starts empty and gains 30 of 60 at each Update, so the first frame is skipped and
  // the second drawn.
  EXPECT_EQ(requested, (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(platform_.sceneLooks, 0);
  // The snapshot is waited for only in the three Updates that requested a frame.
  EXPECT_EQ(platform_.snapshotWaits, 3);
}

TEST_F(FramePumpTest, MainThreadAndEndingAnswerAtOnce) {
  platform_.mainThread = true;
  EXPECT_EQ(pump_.Update(), 0);
  EXPECT_EQ(platform_.presentWaits + platform_.requests, 0);
  platform_.mainThread = false;
  // Ending is tested together with minimised to fix their order: ending must win, or the pump
  // would pause the sound and wait for a window that is closing.
  platform_.ending = true;
  platform_.minimised = true;
  EXPECT_EQ(pump_.Update(), -1);
  EXPECT_EQ(platform_.presentWaits, 0);
  EXPECT_EQ(platform_.pauses, 0) << "sound stays as it is";
}

TEST_F(FramePumpTest, AnUnpolledCloseRequestIsDroppedAtTheSecondUpdate) {
  platform_.closeRaised = true;
  // A raised request survives one Update, which gives the game a frame in which to poll it. Still
  // raised at the next one, it is cleared.
  pump_.Update();
  EXPECT_TRUE(platform_.closeRaised);
  pump_.Update();
  EXPECT_FALSE(platform_.closeRaised);
  // Raised again after the game polled: seen afresh.
  platform_.closeRaised = true;
  pump_.Update();
  EXPECT_TRUE(platform_.closeRaised);
}

TEST_F(FramePumpTest, MinimisingFreezesTheClockAndPausesSoundOnce) {
  int polls = 0;
  platform_.minimised = true;
  platform_.onSleep = [&] {
    // The window comes back at the fiftieth sleep; without this the pump would wait for ever,
    // since nothing else restores it.
    if (platform_.minimised && ++polls == 50) platform_.minimised = false;
  };
  const uint32_t start = platform_.Clock();
  EXPECT_EQ(pump_.Update(), 0);
  EXPECT_EQ(polls, 50);
  EXPECT_EQ(platform_.pauses, 1);
  EXPECT_EQ(platform_.resumes, 1);
  // The fifty sleeps while minimised add nothing to the clock, which leaves at most one tick of 17
  // ms.
  EXPECT_LE(platform_.Clock() - start, 17u) << "only the frame tick ran on the clock";
  pump_.Update();
  EXPECT_EQ(platform_.resumes, 1);
}

TEST_F(FramePumpTest, MinimisingWhileTheTickWaitsEndsTheWait) {
  int sleeps = 0;
  platform_.onSleep = [&] {
    // From here the clock stands still, so a wait that looked only at the clock would never end.
    if (++sleeps == 3) platform_.minimised = true;  // the first millisecond of the tick's wait
  };
  EXPECT_EQ(pump_.Update(), 0) << "answers although the clock stands still";
  // The tick gives up right after the sleep in which the window was minimised.
  EXPECT_EQ(sleeps, 3);
}

TEST_F(FramePumpTest, ALostDeviceDuringMinimiseKeepsSoundPausedUntilBothEnd) {
  // Sound has two reasons to be paused here, the lost device and the minimised window. It is
  // paused once for both and resumed only when neither holds.
  pump_.SetDeviceLost(true);
  pump_.Update();
  EXPECT_EQ(platform_.pauses, 1);
  platform_.minimised = true;
  int polls = 0;
  platform_.onSleep = [&] {
    if (platform_.minimised && ++polls == 3) platform_.minimised = false;
  };
  pump_.Update();
  EXPECT_EQ(platform_.pauses, 1) << "already paused";
  EXPECT_EQ(platform_.resumes, 0) << "the device is still lost";
  pump_.SetDeviceLost(false);
  pump_.Update();
  EXPECT_EQ(platform_.resumes, 1);
}

}  // namespace
