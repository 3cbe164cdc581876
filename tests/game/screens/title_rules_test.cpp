// The title screen's and the logo sequence's rules: button places, looks and
// availability, the greeting, goodbye and logo voices, the idle time and the
// logo waits.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/logo_rules.h"
#include "game/screens/title_rules.h"

namespace {

// Buttons 1 to 3 stand at x 176 and 4 to 6 at x 416, 50 pixels apart downwards. On the sheet, the
// look picks a column of 212 pixels and the button a row of 44: button 6 pressed is 3 * 212 = 636
// and 5 * 44 = 220.
TEST(TitleRules, ButtonsStandInTwoColumnsAndTheSheetHasOneRowEach) {
  struct Case {
    int32_t button;
    TitlePoint place;
    TitleLook look;
    TitlePoint cell;
  } cases[] = {
      {1, {176, 368}, TitleLook::kNormal, {0, 0}},     {2, {176, 418}, TitleLook::kHover, {212, 44}},
      {3, {176, 468}, TitleLook::kUnavailable, {424, 88}}, {4, {416, 368}, TitleLook::kPressed, {636, 132}},
      {5, {416, 418}, TitleLook::kNormal, {0, 176}},   {6, {416, 468}, TitleLook::kPressed, {636, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const TitlePoint place = TitleButtonPlace(c.button);
    EXPECT_EQ(place.x, c.place.x);
    EXPECT_EQ(place.y, c.place.y);
    const TitlePoint cell = TitleSheetCell(c.button, c.look);
    EXPECT_EQ(cell.x, c.cell.x);
    EXPECT_EQ(cell.y, c.cell.y);
  }
}

// Buttons 1, 3 and 6 are available in each case. Button 2 needs a real save slot, button 4 one of
// words 315 to 614, and button 5 one of words 0 to 14. The rows next to each limit, such as 14 and
// 15, show where a range ends.
TEST(TitleRules, LoadGalleryAndExtrasNeedASaveAPictureAndAHeroine) {
  struct Case {
    const char* name;
    int32_t lastSaveSlot;
    int32_t word;  // the persistent word set to 1, -1 none
    bool available[6];
  } cases[] = {
      {"nothing known", 0, -1, {true, false, true, false, false, true}},
      {"no save found", kNoSaveFound, -1, {true, false, true, false, false, true}},
      {"slot 75", 75, -1, {true, true, true, false, false, true}},
      {"first heroine", 0, 0, {true, false, true, false, true, true}},
      {"last heroine", 0, 14, {true, false, true, false, true, true}},
      {"event word", 0, 15, {true, false, true, false, false, true}},
      {"first picture", 0, 315, {true, false, true, true, false, true}},
      {"last picture", 0, 614, {true, false, true, true, false, true}},
      {"past the pictures", 0, 615, {true, false, true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameStateRecord state{};
    // Zero in the last save slot means no search has been made and kNoSaveFound means one found
    // nothing; both keep button 2 off.
    state.lastSaveSlot = c.lastSaveSlot;
    PersistentFlags persistent{};
    if (c.word >= 0) persistent.word[c.word] = 1;
    for (int32_t b = 1; b <= kTitleButtons; ++b) EXPECT_EQ(TitleButtonAvailable(b, state, persistent), c.available[b - 1]) << b;
    // Numbers outside 1 to 6 answer false, so a caller may pass 0 when no button is meant.
    EXPECT_FALSE(TitleButtonAvailable(0, state, persistent));
    EXPECT_FALSE(TitleButtonAvailable(7, state, persistent));
  }
}

// A last heroine from 1 to 15 decides the voice; any other value falls back to the draw modulo 15,
// plus 1. Draw 24 leaves 9 and so gives heroine 10, the one with two voices, where the second draw
// chooses between them.
TEST(TitleRules, GreetingVoice) {
  struct Case {
    const char* name;
    TitleVoiceInputs in;
    const char* voice;
    bool firstRun;
  } cases[] = {
      {"first run", {true, 0, 3, 7, 0}, "SY00493Z.wav", true},
      {"first run heard", {true, 1, 3, 7, 0}, "SY02148C.wav", false},
      {"system data there", {false, 0, 1, 7, 0}, "SY03848A.wav", false},
      {"last heroine 15", {false, 0, 15, 0, 0}, "SY01525O.wav", false},
      {"last heroine 10: her second voice", {false, 0, 10, 0, 0}, "SY01642J.wav", false},
      {"drawn heroine 1", {false, 0, 0, 0, 1}, "SY03848A.wav", false},
      {"drawn heroine 15", {false, 0, 0, 14, 0}, "SY01525O.wav", false},
      {"drawn heroine 10, word 0", {false, 0, 0, 9, 0}, "SY01641J.wav", false},
      {"drawn heroine 10, word 1", {false, 0, 0, 24, 1}, "SY01642J.wav", false},
      {"largest draw", {false, 0, 0, 0xFFFFFFFFu, 0}, "SY03848A.wav", false},  // 2^32-1 = 15 * 286331153
      {"damaged heroine draws", {false, 0, 16, 1, 0}, "SY03502B.wav", false},
      {"negative heroine draws", {false, 0, -1, 2, 0}, "SY02148C.wav", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TitleVoicePick pick = PickTitleVoice(c.in);
    // The comparison goes through std::string so that the text is compared and not the addresses
    // of two literals.
    EXPECT_EQ(std::string(pick.voice), c.voice);
    EXPECT_EQ(pick.firstRun, c.firstRun);
  }
}

// A valid last heroine speaks even if she is not unlocked, as heroine 4 does in the first case.
// Otherwise the draw modulo the number unlocked picks from them in ascending order: with 3, 9 and
// 15 unlocked, draw 4 leaves 1 and picks heroine 9. With none unlocked, heroine 2 speaks.
TEST(TitleRules, FarewellVoice) {
  struct Case {
    const char* name;
    int32_t lastHeroine;
    std::initializer_list<int32_t> unlocked;  // heroines 1..15
    uint32_t draw;
    const char* voice;
  } cases[] = {
      {"last heroine", 4, {1, 2}, 0, "SY03854D.wav"},
      {"last heroine 10", 10, {}, 0, "SY01650J.wav"},
      {"none unlocked: heroine 2", 0, {}, 5, "SY03509B.wav"},
      {"one unlocked", 0, {7}, 5, "SY02333G.wav"},
      {"three unlocked, draw 0", 0, {3, 9, 15}, 0, "SY02153C.wav"},
      {"three unlocked, draw 4", 0, {3, 9, 15}, 4, "SY01276I.wav"},
      {"three unlocked, draw 5", 0, {3, 9, 15}, 5, "SY01530O.wav"},
      {"damaged heroine", 99, {}, 0, "SY03509B.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with nothing unlocked for each case; heroine h is stored at h - 1.
    int32_t unlocks[kHeroines] = {};
    for (int32_t h : c.unlocked) unlocks[h - 1] = 1;
    EXPECT_EQ(std::string(PickFarewellVoice(c.lastHeroine, unlocks, c.draw)), c.voice);
  }
}

// The limit itself does not count as expired: 60000 ms is still waiting and 60001 is over. Elapsed
// time is an unsigned difference, so it stays right across the wrap: 4096 ms before it plus 59000
// after it make 63096.
TEST(TitleRules, AttractStartsAfterMoreThanAMinuteOnTheGameClock) {
  struct Case {
    uint32_t start, now;
    bool expired;
  } cases[] = {
      {1000, 1000, false},        {1000, 61000, false},         {1000, 61001, true},
      {0xFFFFF000u, 59000, true},  // the clock wrapped: 63096 ms passed
      {0xFFFFF000u, 0, false},     {5000, 4000, true},          // a clock read before the start counts as wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.now));
    EXPECT_EQ(TitleIdleExpired(c.start, c.now, kTitleIdleLimitMs), c.expired);
  }
  // Repeats the check with another limit and a start of 0, which shows that the limit is the
  // argument and that a zero start is an ordinary time.
  EXPECT_TRUE(TitleIdleExpired(0, 2001, 2000));
  EXPECT_FALSE(TitleIdleExpired(0, 2000, 2000));
}

// The heroine is chosen once and then passed to both voice lookups, so the two logos cannot
// disagree. Values outside 1 to 15 use the draw: 29 modulo 15 is 14, which gives heroine 15.
TEST(LogoRules, BothLogosAnnounceTheSameHeroine) {
  struct Case {
    int32_t lastHeroine;
    uint32_t draw;
    int32_t heroine;
    const char* first;
    const char* second;
  } cases[] = {
      {1, 7, 1, "SY03846A.wav", "SY03847A.wav"},    {15, 0, 15, "SY01523O.wav", "SY01524O.wav"},
      {0, 0, 1, "SY03846A.wav", "SY03847A.wav"},    {0, 9, 10, "SY01639J.wav", "SY01640J.wav"},
      {0, 29, 15, "SY01523O.wav", "SY01524O.wav"},  {0, 0xFFFFFFFFu, 1, "SY03846A.wav", "SY03847A.wav"},
      {16, 3, 4, "SY03847D.wav", "SY03848D.wav"},   {-5, 5, 6, "SY00673F.wav", "SY00674F.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lastHeroine) + " " + std::to_string(c.draw));
    const int32_t heroine = LogoHeroine(c.lastHeroine, c.draw);
    EXPECT_EQ(heroine, c.heroine);
    EXPECT_EQ(std::string(LogoVoice(1, heroine)), c.first);
    EXPECT_EQ(std::string(LogoVoice(2, heroine)), c.second);
  }
  // An unknown logo or heroine yields a null pointer, so these results are compared directly;
  // building a std::string from them would not be allowed.
  EXPECT_EQ(LogoVoice(0, 1), nullptr);
  EXPECT_EQ(LogoVoice(3, 1), nullptr);
  EXPECT_EQ(LogoVoice(1, 0), nullptr);
  EXPECT_EQ(LogoVoice(2, 16), nullptr);
}

// The inputs have a fixed rank: a close request comes before a cut, and a cut before the end of
// the voice. The cases where two of them happen together pin that order down.
TEST(LogoRules, RightClickOrEscCutsALogoAndSkipsThePause) {
  struct Case {
    const char* name;
    LogoWaitInput in;
    LogoWaitStep step;
  } cases[] = {
      {"voice playing", {false, false, true}, LogoWaitStep::kGoOn},
      {"voice ended", {false, false, false}, LogoWaitStep::kVoiceEnded},
      {"right or Esc", {false, true, true}, LogoWaitStep::kCut},
      {"right or Esc as the voice ends", {false, true, false}, LogoWaitStep::kCut},
      {"close request", {true, false, true}, LogoWaitStep::kAskQuit},
      {"close request and Esc", {true, true, false}, LogoWaitStep::kAskQuit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LogoWaitStepFor(c.in), c.step);
  }
  // The pause after a logo is half a second, and a cut removes it entirely so that the player does
  // not wait after skipping.
  EXPECT_EQ(LogoPauseMs(false), 500u);
  EXPECT_EQ(LogoPauseMs(true), 0u);
}

}  // namespace
