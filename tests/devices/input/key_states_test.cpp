// The per-key state rules: one letter per event, the answers of the polls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/input/key_states.h"

namespace {

constexpr int kKey = 0x41;

// d: poll while pressed, u: poll while up, H: reset with the key down,
// R: reset with the key up, C: a double click arrives.
struct Case {
  const char* name;
  const char* events;
  std::vector<int> answers;
};

// Runs one script on a fresh KeyStates. Only d and u add an answer, so "dCdd" gives three, and a
// letter without a case, such as the space in "dCR u", does nothing.
std::vector<int> Replay(const char* events, bool button) {
  KeyStates keys;
  std::vector<int> answers;
  for (const char* e = events; *e; ++e) {
    switch (*e) {
      case 'd':
      case 'u': {
        const bool pressed = *e == 'd';
        answers.push_back(button ? keys.PollButton(kKey, pressed) : keys.PollKey(kKey, pressed));
        break;
      }
      case 'H':
      case 'R': {
        const bool down = *e == 'H';
        // Only kKey can be reported down; for any other key the callback answers false, whichever
        // letter is replayed.
        keys.Reset([down](int key) { return key == kKey && down; });
        break;
      }
      case 'C':
        keys.MarkDoubleClick(kKey);
        break;
    }
  }
  return answers;
}

TEST(KeyStates, KeyRules) {
  // In "Hddudd" the first two polls answer 0 because the key was down at the reset; the u also
  // answers 0 but ends that hold, so the next d gives 0x80.
  const Case cases[] = {
      {"press, hold, release: the edge once", "dduu", {0x80, 0x80, 0x01, 0x00}},
      {"held at reset stays up until pressed again", "Hddudd", {0, 0, 0, 0x80, 0x80}},
      {"released while held since reset gives no edge", "Hdu", {0, 0}},
      {"reset drops a pending edge", "dRu", {0x80, 0}},
      {"a reset with the key up lets the next press count", "Rdu", {0x80, 0x01}},
  };
  for (const Case& c : cases) EXPECT_EQ(Replay(c.events, false), c.answers) << c.name;
}

TEST(KeyStates, ButtonRulesKeepTheDoubleClickUntilRead) {
  // The answers are bits put together: 0x82 is down (0x80) with a double click (0x02), and 0x03 is
  // the released edge (0x01) with a double click. In "dCuu" both wait for the first u, and the
  // second u answers 0.
  const Case cases[] = {
      {"press, hold, release: the edge once", "dduu", {0x80, 0x80, 0x01, 0x00}},
      {"double click while down", "dCdd", {0x80, 0x82, 0x80}},
      {"double click and release before the read", "dCuu", {0x80, 0x03, 0x00}},
      {"double click on a button held since reset", "HCdd", {0x02, 0x00}},
      {"double click seen while up", "Cu", {0x02}},
      {"reset drops a double click", "dCR u", {0x80, 0}},
      {"held at reset stays up until pressed again", "Hdud", {0, 0, 0x80}},
  };
  for (const Case& c : cases) EXPECT_EQ(Replay(c.events, true), c.answers) << c.name;
}

}  // namespace
