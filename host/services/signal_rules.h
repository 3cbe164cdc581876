#pragma once
// What _ISignal::Raise does with an index: the low 16 bits name the signal,
// bit 31 only tests it, bit 30 lets a thread other than the main thread raise
// signals 0 and 2. The quit signal may be raised from any thread.
#include <cstdint>

enum class RaiseAction {
  kRefuseIndex,   // -1: no such signal
  kRefuseThread,  // -2: only the main thread may raise it
  kTest,          // 0 when raised, -1 when not; nothing changes
  kSet,           // raise it; 0
};

struct RaiseDecision {
  RaiseAction action;
  uint32_t signal;
};

RaiseDecision DecideRaise(uint32_t index, bool onMainThread);
