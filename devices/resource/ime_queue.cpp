/*
 * A first-in, first-out queue of input entries behind a mutex, with owner_ naming the thread that
 * holds it.
 */
#include "devices/resource/ime_queue.h"

void ImeQueue::Lock() {
  if (owner_.load() == std::this_thread::get_id()) return;
  mutex_.lock();
  owner_ = std::this_thread::get_id();
}

void ImeQueue::Unlock() {
  if (owner_.load() != std::this_thread::get_id()) return;
  // Cleared while the mutex is still held; clearing it afterwards could wipe the id of a thread
  // that has just locked.
  owner_ = std::thread::id();
  mutex_.unlock();
}

void ImeQueue::Push(ImeInput entry) {
  if (entry.kind == kImeNone) return;
  Lock();
  entries_.push_back(entry);
  Unlock();
}

bool ImeQueue::Pop(ImeInput* out) {
  Lock();
  const bool any = !entries_.empty();
  *out = any ? entries_.front() : ImeInput{0, 0};
  if (any) entries_.pop_front();
  Unlock();
  return any;
}

void ImeQueue::Clear() {
  Lock();
  entries_.clear();
  Unlock();
}

size_t ImeQueue::Count() {
  Lock();
  const size_t n = entries_.size();
  Unlock();
  return n;
}
