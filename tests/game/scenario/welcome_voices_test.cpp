// The greeting after a load: each heroine's line by her flags or the draw.
#include "game/scenario/welcome_voices.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/system/script_context.h"
#include "tests/game/system/framework_fixture.h"

namespace {

// Runs a table of heroine numbers, set flags and draws through WelcomeVoice and compares the file
// name it returns; all rows share one script context, so the flags are cleared before each row.
class WelcomeVoicesTest : public FrameworkTest {
 protected:
  bool Sized() {
    AddScript("startup.mes", "statement declare 3000 16\nstop\n");
    return true;
  }
  // Declared ahead of context_ because members initialise in declaration order: startup.mes is in
  // place before the context is constructed.
  bool sized_ = Sized();
  ScriptContext context_;
};

TEST_F(WelcomeVoicesTest, FlagsAndTheDrawPickTheLine) {
  struct Case {
    int heroine;
    std::vector<uint32_t> flags;
    uint32_t random;
    const char* voice;
  };
  // Heroines 0 and 16 get the same line as heroine 1. Flags combine: for heroine 8, 2104 alone
  // gives SY01825H, but with 1712 also set SY01824H.
  const Case cases[] = {
      {1, {}, 0, "SY03850A.wav"},
      {0, {}, 0, "SY03850A.wav"},
      {2, {1121, 1137}, 0, "SY03504B.wav"},
      {2, {1121}, 0, "SY03505B.wav"},
      {2, {}, 0, "SY03506B.wav"},
      {5, {}, 2, "SY03630E.wav"},
      {5, {}, 3, "SY03631E.wav"},
      {8, {1714, 1712}, 0, "SY01823H.wav"},
      {8, {1712, 2104}, 0, "SY01824H.wav"},
      {8, {2104}, 0, "SY01825H.wav"},
      {8, {1706}, 0, "SY01825H.wav"},
      {8, {}, 0, "SY01826H.wav"},
      {9, {}, 1, "SY01273I.wav"},
      {10, {1907, 1913}, 0, "SY01645J.wav"},
      {10, {1907}, 0, "SY01646J.wav"},
      {10, {}, 0, "SY01647J.wav"},
      {12, {2110, 2114}, 0, "SY01342L.wav"},
      {12, {2110}, 0, "SY01343L.wav"},
      {12, {}, 0, "SY01344L.wav"},
      {14, {}, 0, "SY01824N.wav"},
      {15, {}, 1, "SY01527O.wav"},
      {16, {}, 0, "SY03850A.wav"},
  };
  for (const Case& c : cases) {
    // A flag left over from the row before would change the line: 1121 still set would give
    // heroine 2 SY03505B instead of SY03506B.
    for (uint32_t f : {1121u, 1137u, 1706u, 1712u, 1714u, 1907u, 1913u, 1926u, 2104u, 2110u, 2114u}) {
      context_.SetInt(kScriptFlag, f, 0);
    }
    for (uint32_t f : c.flags) ASSERT_EQ(context_.SetInt(kScriptFlag, f, 1), 1);
    EXPECT_STREQ(WelcomeVoice(c.heroine, context_, c.random), c.voice) << c.heroine;
  }
}

}  // namespace
