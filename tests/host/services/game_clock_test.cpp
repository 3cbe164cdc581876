#include "host/services/game_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(GameClockTest, StandsStillWhilePausedAndGoesOnFromThere) {
  GameClock clock;
  clock.Start(1000);
  EXPECT_EQ(clock.Read(1100), 100u);
  clock.SetRunning(false, 1150);
  EXPECT_EQ(clock.Read(1250), 150u);
  EXPECT_EQ(clock.Read(1350), 150u);
  clock.SetRunning(true, 1400);
  EXPECT_EQ(clock.Read(1400), 150u);
  EXPECT_EQ(clock.Read(1500), 250u);
}

TEST(GameClockTest, PauseWithoutReadingsAddsNothing) {
  GameClock clock;
  clock.Start(0);
  clock.SetRunning(false, 50);
  clock.SetRunning(true, 5050);
  EXPECT_EQ(clock.Read(5060), 60u);
}

TEST(GameClockTest, CounterWrapAddsTheElapsedTime) {
  GameClock clock;
  clock.Start(0xFFFFFF00u);
  EXPECT_EQ(clock.Read(0x00000100u), 0x200u);
}

// A counter that takes its time to answer and notes whether another reader
// came in meanwhile: each reading, counter and update, must be one step.
std::atomic<uint32_t> ticks{1000};
std::atomic<int> readersInside{0};
std::atomic<bool> overlapped{false};
uint32_t SlowCounter() {
  if (readersInside.fetch_add(1) != 0) overlapped = true;
  uint32_t now = ticks.fetch_add(1);
  std::this_thread::sleep_for(std::chrono::microseconds(20));
  readersInside.fetch_sub(1);
  return now;
}

TEST(SharedGameClockTest, ReadersOnSeveralThreadsCountEveryTickOnce) {
  SharedGameClock clock(SlowCounter);
  clock.Start();
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&clock] {
      for (int i = 0; i < 200; ++i) clock.Read();
    });
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_FALSE(overlapped);
  // Start took one tick, the 800 readings one each, and this reading one.
  EXPECT_EQ(clock.Read(), 801u);
}

TEST(SharedGameClockTest, PausesAcrossThreads) {
  SharedGameClock clock(SlowCounter);
  clock.Start();
  clock.SetRunning(false);
  std::thread([&clock] {
    for (int i = 0; i < 50; ++i) clock.Read();
  }).join();
  clock.SetRunning(true);
  EXPECT_EQ(clock.Read(), 2u);  // SetRunning(false) and this reading
}

}  // namespace
