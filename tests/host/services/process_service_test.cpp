/*
 * Checks the thread ids and the signals of the process service, whose signal part is a second base
 * class. Parts of the tests run on a helper thread, because the right to raise a signal depends on
 * the calling thread. In the signal calls 0 means done or yes, -1 means no or refused, and -2
 * means that this thread may not raise the signal.
 */
#include "host/services/process_service.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace {

// Waits for the thread to end, so WORK may capture locals by reference and its results can be read
// right after the call.
template <typename Work>
void OnAnotherThread(Work work) {
  std::thread thread(work);
  thread.join();
}

TEST(ProcessServiceTest, SignalPartSitsFourBytesIn) {
  ProcessService service;
  auto* base = reinterpret_cast<char*>(&service);
  EXPECT_EQ(reinterpret_cast<char*>(static_cast<_IProcess*>(&service)), base);
  // The first base holds one table pointer, four bytes in a 32-bit build, and the signal part
  // follows it directly.
  EXPECT_EQ(reinterpret_cast<char*>(static_cast<_ISignal*>(&service)), base + 4);
}

TEST(ProcessServiceTest, ThreadIds) {
  ProcessService service;
  uint32_t main = 0, current = 0;
  EXPECT_EQ(service.GetMainThreadId(&main), 0);
  EXPECT_EQ(main, GetCurrentThreadId());
  EXPECT_EQ(service.GetMainThreadId(nullptr), -1);
  EXPECT_EQ(service.GetCurrentThreadId(nullptr), -1);
  EXPECT_TRUE(OnMainThread());
  OnAnotherThread([&] {
    EXPECT_EQ(service.GetCurrentThreadId(&current), 0);
    EXPECT_FALSE(OnMainThread());
  });
  EXPECT_NE(current, main);
}

TEST(ProcessServiceTest, RaiseRulesFromAnotherThread) {
  ProcessService service;
  _ISignal& signal = service;
  OnAnotherThread([&] {
    EXPECT_EQ(signal.Raise(kSignalClose), -2);
    EXPECT_EQ(signal.Raise(kSignalStopping), -2);
    EXPECT_EQ(signal.Raise(3), -1);
    // The test-only form asks whether quit is raised, which it is not yet. Asking must not raise
    // it, as IsEnding confirms below.
    EXPECT_EQ(signal.Raise(kSignalTestOnly | kSignalQuit), -1);
  });
  EXPECT_EQ(signal.PollClose(), -1);
  EXPECT_EQ(signal.IsEnding(), -1);
  EXPECT_EQ(signal.IsRaised(), -1);

  // The added flag lifts the thread rule that gave -2 for the same signal above.
  OnAnotherThread([&] { EXPECT_EQ(signal.Raise(kSignalClose | kSignalAnyThread), 0); });
  // A poll that finds the close signal also clears it, so the second poll answers -1.
  EXPECT_EQ(signal.PollClose(), 0);
  EXPECT_EQ(signal.PollClose(), -1);
  EXPECT_EQ(signal.IsEnding(), -1);

  OnAnotherThread([&] {
    EXPECT_EQ(signal.Raise(kSignalQuit), 0);
    EXPECT_EQ(signal.Raise(kSignalTestOnly | kSignalQuit), 0);
  });
  EXPECT_EQ(signal.IsEnding(), 0);
  EXPECT_EQ(signal.IsEnding(), 0);  // stays raised
  EXPECT_EQ(signal.IsRaised(), -1);
  EXPECT_EQ(signal.PollClose(), -1);
}

TEST(ProcessServiceTest, MainThreadRaisesStoppingAndClose) {
  ProcessService service;
  _ISignal& signal = service;
  EXPECT_EQ(signal.Raise(kSignalTestOnly | kSignalStopping), -1);
  EXPECT_EQ(signal.Raise(kSignalStopping), 0);
  EXPECT_EQ(signal.Raise(kSignalTestOnly | kSignalStopping), 0);
  EXPECT_EQ(signal.IsRaised(), 0);
  // Stopping counts as ending too, whereas quit in the test above left IsRaised at -1.
  EXPECT_EQ(signal.IsEnding(), 0);
  EXPECT_EQ(signal.Raise(kSignalClose), 0);
  EXPECT_EQ(signal.PollClose(), 0);
  EXPECT_EQ(signal.PollClose(), -1);
}

TEST(ProcessServiceTest, SignalsStartClearInANewTable) {
  {
    ProcessService first;
    first.Raise(kSignalQuit);
  }
  ProcessService second;
  EXPECT_EQ(second.IsEnding(), -1);
}

}  // namespace
