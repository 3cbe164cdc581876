#include "devices/input/key_states.h"

namespace {

// The state after a read: only the down and held bits survive it, so an
// edge is answered once.
constexpr uint8_t kKeptAfterRead = kKeyDown | kKeyHeldSinceReset;

}  // namespace

uint8_t KeyStates::PollButton(int key, bool pressed) {
  std::atomic<uint8_t>& slot = states_[key];
  uint8_t state = slot.load(std::memory_order_relaxed);
  uint8_t next;
  do {
    next = state;
    if (next & kKeyHeldSinceReset) {
      if (!pressed) next = 0;
    } else if (next & kKeyDown) {
      if (!pressed) next = uint8_t((next & ~kKeyDown) | kKeyReleased);
    } else if (pressed) {
      next |= kKeyDown;
    }
    // The hook may set a double click meanwhile; it must not be lost.
  } while (!slot.compare_exchange_weak(state, uint8_t(next & kKeptAfterRead), std::memory_order_relaxed));
  return uint8_t(next & ~kKeyHeldSinceReset);
}

uint8_t KeyStates::PollKey(int key, bool pressed) {
  uint8_t state = states_[key].load(std::memory_order_relaxed);
  if (state & kKeyHeldSinceReset) {
    if (!pressed) state = 0;
  } else if (state & kKeyDown) {
    if (!pressed) state = kKeyReleased;
  } else if (pressed) {
    state = kKeyDown;
  }
  states_[key].store(uint8_t(state & kKeptAfterRead), std::memory_order_relaxed);
  return uint8_t(state & ~kKeyHeldSinceReset);
}
