#pragma once
// The device's state byte per virtual key and the rules that turn a poll of
// the key into the answer the game reads. The game thread polls; the window
// hook (main thread) only adds double clicks, so each byte is atomic.
#include <atomic>
#include <cstdint>

#include "plugin/input.h"

// Kept only inside the table: the key was down at the last reset and reads
// as up until it has been released.
inline constexpr uint8_t kKeyHeldSinceReset = 0x40;

inline constexpr int kKeyCount = 256;

class KeyStates {
 public:
  // Every key 1-255: held since reset when DOWN says so, else up; edges and
  // double clicks are dropped.
  template <typename IsDown>
  void Reset(IsDown down) {
    for (int key = 1; key < kKeyCount; ++key)
      states_[key].store(down(key) ? kKeyHeldSinceReset : 0, std::memory_order_relaxed);
  }

  // One read of a mouse button: the double-click bit is kept until read.
  uint8_t PollButton(int key, bool pressed);
  // One read of a keyboard key.
  uint8_t PollKey(int key, bool pressed);
  // A key held for the system (Alt+Enter): up until released and pressed
  // again, as if held at a reset.
  void Withhold(int key) { states_[key].store(kKeyHeldSinceReset, std::memory_order_relaxed); }
  void MarkDoubleClick(int key) { states_[key].fetch_or(kKeyDoubleClick, std::memory_order_relaxed); }

  uint8_t Raw(int key) const { return states_[key].load(std::memory_order_relaxed); }

 private:
  std::atomic<uint8_t> states_[kKeyCount] = {};
};
