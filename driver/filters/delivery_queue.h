#pragma once
// The output pins' delivery: samples queued by the splitter's reading thread
// go downstream on a thread of the pin's own, so that a renderer waiting for
// its presentation time holds up only its own stream.
#include <windows.h>

#include <deque>

#include "driver/directshow/pins.h"

namespace filters {

class DeliveryQueue {
 public:
  explicit DeliveryQueue(dshow::PushOutputPin* pin);
  ~DeliveryQueue();

  void Start();
  // Ends the thread; queued samples are released undelivered.
  void Stop();
  // Takes the sample's reference.
  void Push(IMediaSample* sample);
  void PushEndOfStream();

 private:
  static DWORD WINAPI Thread(void* self);
  void Run();

  dshow::PushOutputPin* pin_;
  CRITICAL_SECTION lock_;
  HANDLE wake_;  // auto-reset
  HANDLE thread_ = nullptr;
  std::deque<IMediaSample*> queue_;  // null marks the end of the stream
  bool stopping_ = false;
};

}  // namespace filters
