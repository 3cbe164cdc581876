/*
 * Adds up the milliseconds between successive readings while running, and wraps that count in a
 * lock for sharing.
 */
#include "host/services/game_clock.h"

void GameClock::Start(uint32_t now) {
  clock_ = 0;
  previous_ = now;
  running_ = true;
}

uint32_t GameClock::Read(uint32_t now) {
  if (running_) clock_ += now - previous_;
  // Moves on even while paused: stopped at 100, resumed at 500, a reading at 530 adds 30.
  previous_ = now;
  return clock_;
}

void GameClock::SetRunning(bool running, uint32_t now) {
  Read(now);
  running_ = running;
}

void SharedGameClock::Start() {
  std::lock_guard<std::mutex> hold(lock_);
  clock_.Start(counter_());
}

uint32_t SharedGameClock::Read() {
  std::lock_guard<std::mutex> hold(lock_);
  return clock_.Read(counter_());
}

void SharedGameClock::SetRunning(bool running) {
  std::lock_guard<std::mutex> hold(lock_);
  clock_.SetRunning(running, counter_());
}
