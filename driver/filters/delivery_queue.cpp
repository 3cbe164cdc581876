/*
 * Decouples a pin from whoever feeds it: Push appends to a locked deque and signals an event, and
 * the worker in Run takes entries off in order and calls the pin with the lock released, so a
 * blocked Deliver does not block Push. Stop joins the worker before it empties the deque, and the
 * destructor relies on that before it destroys the event and the lock.
 */
#include "driver/filters/delivery_queue.h"


namespace filters {

DeliveryQueue::DeliveryQueue(dshow::PushOutputPin* pin)
    : pin_(pin), wake_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
  InitializeCriticalSection(&lock_);
}

DeliveryQueue::~DeliveryQueue() {
  Stop();
  CloseHandle(wake_);
  DeleteCriticalSection(&lock_);
}

void DeliveryQueue::Start() {
  if (thread_) return;
  stopping_ = false;
  thread_ = CreateThread(nullptr, 0, Thread, this, 0, nullptr);
}

void DeliveryQueue::Stop() {
  EnterCriticalSection(&lock_);
  stopping_ = true;
  LeaveCriticalSection(&lock_);
  SetEvent(wake_);
  if (thread_) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  EnterCriticalSection(&lock_);
  for (IMediaSample* sample : queue_)
    if (sample) sample->Release();
  queue_.clear();
  LeaveCriticalSection(&lock_);
}

void DeliveryQueue::Push(IMediaSample* sample) {
  EnterCriticalSection(&lock_);
  queue_.push_back(sample);
  LeaveCriticalSection(&lock_);
  SetEvent(wake_);
}

void DeliveryQueue::PushEndOfStream() { Push(nullptr); }

DWORD WINAPI DeliveryQueue::Thread(void* self) {
  static_cast<DeliveryQueue*>(self)->Run();
  return 0;
}

void DeliveryQueue::Run() {
  bool failed = false;  // downstream refused: the rest is released
  for (;;) {
    EnterCriticalSection(&lock_);
    if (stopping_) {
      LeaveCriticalSection(&lock_);
      return;
    }
    if (queue_.empty()) {
      LeaveCriticalSection(&lock_);
      // A Push between the unlock and this wait is not lost, as the event stays signalled until a
      // wait consumes it.
      WaitForSingleObject(wake_, INFINITE);
      continue;
    }
    IMediaSample* sample = queue_.front();
    queue_.pop_front();
    LeaveCriticalSection(&lock_);
    if (!sample) {
      pin_->DeliverEndOfStream();
      continue;
    }
    if (!failed && pin_->Deliver(sample) != S_OK) failed = true;
    sample->Release();
  }
}

}  // namespace filters
