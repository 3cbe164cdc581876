#pragma once
// Service table entries 0x18 and 0x1C: one object with two interfaces, the
// main thread's id and the three process-wide signals (manual-reset events).
#include "plugin/host_services.h"

class ProcessService final : public _IProcess, public _ISignal {
 public:
  ProcessService();   // the calling thread becomes the main thread; signals clear
  ~ProcessService();  // closes the signals

  // _IProcess
  int Destroy() override;
  int GetMainThreadId(uint32_t* out) override;
  int GetCurrentThreadId(uint32_t* out) override;

  // _ISignal
  int Raise(uint32_t index) override;
  int IsEnding() override;
  int IsRaised() override;
  int PollClose() override;
};
// The table holds the _ISignal part 4 bytes after the _IProcess part.
static_assert(sizeof(ProcessService) == 8);

// True on the thread that built the service table.
bool OnMainThread();
