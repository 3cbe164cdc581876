/*
 * Keeps the main thread's id and three events in file-level state that the service object and
 * OnMainThread share. Raise leaves the decision to DecideRaise and carries it out. The other
 * signal calls test events without waiting and answer 0 for set, -1 otherwise.
 */
#include "host/services/process_service.h"

#include <windows.h>

#include "host/services/signal_rules.h"

namespace {

struct ProcessState {
  DWORD mainThreadId = 0;
  HANDLE signals[3] = {};
};
constinit ProcessState state;

bool IsSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

ProcessService::ProcessService() {
  // Until this runs the stored id is 0, so OnMainThread is false on every thread.
  state.mainThreadId = ::GetCurrentThreadId();
  // Manual reset: testing a signal does not consume it, so it stays visible to all threads until
  // ResetEvent.
  for (HANDLE& signal : state.signals) signal = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

ProcessService::~ProcessService() {
  for (HANDLE& signal : state.signals) {
    if (signal) CloseHandle(signal);
    signal = nullptr;
  }
}

int ProcessService::Destroy() { return 0; }

int ProcessService::GetMainThreadId(uint32_t* out) {
  if (!out) return -1;
  *out = state.mainThreadId;
  return 0;
}

int ProcessService::GetCurrentThreadId(uint32_t* out) {
  if (!out) return -1;
  *out = ::GetCurrentThreadId();
  return 0;
}

int ProcessService::Raise(uint32_t index) {
  RaiseDecision decision = DecideRaise(index, OnMainThread());
  switch (decision.action) {
    case RaiseAction::kRefuseIndex:
      return -1;
    case RaiseAction::kRefuseThread:
      return -2;
    case RaiseAction::kTest:
      return IsSet(state.signals[decision.signal]) ? 0 : -1;
    case RaiseAction::kSet:
      SetEvent(state.signals[decision.signal]);
      return 0;
  }
  return -1;
}

int ProcessService::IsEnding() {
  // Only the first two events are passed, so a close request, at index 2, does not count as
  // ending.
  DWORD woken = WaitForMultipleObjects(2, state.signals, FALSE, 0);
  return woken == WAIT_OBJECT_0 + kSignalStopping || woken == WAIT_OBJECT_0 + kSignalQuit ? 0 : -1;
}

int ProcessService::IsRaised() { return IsSet(state.signals[kSignalStopping]) ? 0 : -1; }

int ProcessService::PollClose() {
  // Cleared only when seen, so a request raised just after the test is kept
  // for the next poll.
  if (!IsSet(state.signals[kSignalClose])) return -1;
  ResetEvent(state.signals[kSignalClose]);
  return 0;
}

bool OnMainThread() { return ::GetCurrentThreadId() == state.mainThreadId; }
