#pragma once
// The queue of IME input: filled by the window hook on the main thread, read
// by the game thread, first in first out. Its lock is a mutex with the
// owner's thread id: the owner passes again without waiting, and one unlock
// releases it.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "plugin/resource.h"

class ImeQueue {
 public:
  void Lock();
  void Unlock();
  // Kind 0 is not queued.
  void Push(ImeInput entry);
  // The oldest entry, or {0, 0} and false when empty.
  bool Pop(ImeInput* out);
  void Clear();
  size_t Count();

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  std::deque<ImeInput> entries_;
};
