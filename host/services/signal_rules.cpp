/*
 * Decides from the index and the calling thread alone, touching no event.
 */
#include "host/services/signal_rules.h"

#include "plugin/host_services.h"

RaiseDecision DecideRaise(uint32_t index, bool onMainThread) {
  const uint32_t signal = index & 0xFFFF;
  // Checked first, so an unknown signal is refused as such on any thread.
  if (signal > kSignalClose) return {RaiseAction::kRefuseIndex, signal};
  if (signal != kSignalQuit && !(index & (kSignalAnyThread | kSignalTestOnly)) && !onMainThread) {
    return {RaiseAction::kRefuseThread, signal};
  }
  if (index & kSignalTestOnly) return {RaiseAction::kTest, signal};
  return {RaiseAction::kSet, signal};
}
