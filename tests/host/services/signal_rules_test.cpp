/*
 * Checks whether a raise is set, tested or refused, given its index word and the calling thread.
 */
#include "host/services/signal_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(SignalRulesTest, RaiseDecisions) {
  // Bit 31 asks for a test, which is open to any thread, and bit 30 lets any thread set. Without
  // them signals 0 and 2 need the main thread. Low 16 bits above 2 are refused even for a test, as
  // 0x80000003 shows.
  struct Case {
    uint32_t index;
    bool onMainThread;
    RaiseAction action;
  } cases[] = {
      {0, true, RaiseAction::kSet},
      {2, true, RaiseAction::kSet},
      {1, false, RaiseAction::kSet},  // quit: any thread
      {0, false, RaiseAction::kRefuseThread},
      {2, false, RaiseAction::kRefuseThread},
      {2 | (1u << 30), false, RaiseAction::kSet},
      {0 | (1u << 30), false, RaiseAction::kSet},
      {0x80000001u, false, RaiseAction::kTest},
      {0x80000002u, false, RaiseAction::kTest},
      {0x80000000u, true, RaiseAction::kTest},
      {3, true, RaiseAction::kRefuseIndex},
      {0xFFFF, false, RaiseAction::kRefuseIndex},
      {0x80000003u, true, RaiseAction::kRefuseIndex},
      {0x10002, true, RaiseAction::kSet},  // only the low 16 bits name the signal
  };
  for (const Case& c : cases) {
    RaiseDecision decision = DecideRaise(c.index, c.onMainThread);
    EXPECT_EQ(decision.action, c.action) << std::hex << c.index << " main " << c.onMainThread;
    // A refusal carries no signal to check; otherwise 0x10002 must come back as signal 2.
    if (c.action == RaiseAction::kSet || c.action == RaiseAction::kTest) {
      EXPECT_EQ(decision.signal, c.index & 0xFFFF);
    }
  }
}

}  // namespace
