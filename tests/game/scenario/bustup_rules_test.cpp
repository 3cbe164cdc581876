// The standing characters' rules: places, letters and costumes read from
// picture names of any length, mouth places, slide and fade steps, and the
// date's costume and seen flags.
#include "game/scenario/bustup_rules.h"
#include "game/scenario/display_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// With a 550-pixel picture, x 125 puts the middle at 125 + 275 = 400; the right place gives 575
// and the left one 225.
TEST(BustupRules, PlacesPutTheCanvasCentreOnTheScreenSpot) {
  const struct {
    int32_t kind, x;
  } cases[] = {{kPlaceRight, 300}, {kPlaceLeft, -50}, {kPlaceCentre, 125}};
  for (const auto& c : cases) EXPECT_EQ(PlaceX(c.kind), c.x) << c.kind;
  // 0x1003 is the centre kind with a high bit added; the check takes the whole value and does not
  // mask it down to 3.
  for (int32_t kind : {0, 4, -1, 0x1003}) EXPECT_FALSE(ValidPlace(kind)) << kind;
}

// The letter is the fourth character and the costume the sixth, so "BU_B" still gives character 2
// but no costume. Capitals count from A = 1 up to X = 24; Y and small letters give 0, yet their
// costume is still read.
TEST(BustupRules, NamesShorterThanTheirLetterOrCostumeGiveNone) {
  const struct {
    const char* name;
    int32_t character;
    char costume;
  } cases[] = {{"BU_A01", 1, '1'}, {"BU_X02b", 24, '2'}, {"BU_Y01", 0, '1'}, {"BU_a01", 0, '1'},
               {"BU_B", 2, 0},     {"BU_", 0, 0},       {"", 0, 0},         {nullptr, 0, 0}};
  for (const auto& c : cases) {
    // A std::string must not be built from a null pointer, so the null row gets its own label.
    const std::string label = c.name ? c.name : "(null)";
    EXPECT_EQ(CharacterIndexOf(c.name), c.character) << label;
    EXPECT_EQ(CostumeDigit(c.name), c.costume) << label;
  }
}

// Some letters have one place whatever follows ("BU_X", "BU_U1"), while A and B need a known
// costume, so "BU_A0" and "BU_B06" give none. Text after the costume digit changes nothing.
TEST(BustupRules, MouthOffsetsByLetterAndCostume) {
  const struct {
    const char* name;
    MouthPlace at;
  } cases[] = {
      {"BU_B03", {269, 188}},  {"BU_B03x", {269, 188}}, {"BU_A06", {286, 176}}, {"BU_P02", {258, 104}},
      {"BU_O02", {213, 166}},  {"BU_Q07", {246, 82}},   {"BU_X", {280, 100}},   {"BU_U1", {269, 410}},
      {"BU_B06", kNoMouthPlace}, {"BU_B07", kNoMouthPlace}, {"BU_F03", kNoMouthPlace},
      {"BU_A0", kNoMouthPlace},  {"BU_Y01", kNoMouthPlace}, {"BU_", kNoMouthPlace},
  };
  for (const auto& c : cases) {
    const MouthPlace at = MouthOffset(c.name);
    EXPECT_EQ(at, c.at) << c.name << " gave " << at.x << "," << at.y;
  }
  EXPECT_EQ(PairMouthPlace(true), (MouthPlace{303, 207}));
  EXPECT_EQ(PairFirstFrame(true), 3);
  EXPECT_EQ(PairFirstFrame(false), 0);
}

// Counts the steps until x equals the target exactly; the cap of 1000 ends a slide that never
// lands. `last` is written only when a step is taken, so the caller sets it beforehand for the
// slide of length 0.
int Steps(float from, float to, float* last) {
  int steps = 0;
  for (float x = from; x != to && steps < 1000; ++steps) {
    const float next = NextSlideX(x, to);
    EXPECT_LE(std::abs(next - x), kSlideStep + 1e-3f);
    x = next;
    *last = x;
  }
  return steps;
}

// 175 pixels in 14 steps and 350 in 28 average 12.5 a step. A fade covers 255 in 17 steps of 15,
// and near its end it is clamped: 250 becomes 255, not 265.
TEST(BustupRules, SlidesLandExactlyAndFadesTakeSeventeenSteps) {
  const struct {
    float from, to;
    int steps;
  } slides[] = {{125, -50, 14}, {-50, 125, 14}, {300, 125, 14}, {300, -50, 28}, {125, 125, 0}};
  for (const auto& c : slides) {
    float last = c.from;
    EXPECT_EQ(Steps(c.from, c.to, &last), c.steps) << c.from << " to " << c.to;
    EXPECT_EQ(last, c.to);
  }
  for (bool in : {true, false}) {
    int steps = 0;
    for (int32_t alpha = in ? 0 : 255; alpha != (in ? 255 : 0) && steps < 100; ++steps) alpha = NextFadeAlpha(alpha, in);
    EXPECT_EQ(steps, 17) << in;
  }
  EXPECT_EQ(NextFadeAlpha(250, true), 255);
  EXPECT_EQ(NextFadeAlpha(5, false), 0);
}

// For A, date 724 keeps costume 1 and 725 turns it into 2. The flag belongs to the costume after
// dressing, not to the one in the name; a letter or costume outside the rules stays as it is and
// has flag 0.
TEST(BustupRules, DatesPickCostumesAndSeenFlags) {
  const struct {
    char letter, costume;
    int32_t date;
    char dressed;
    uint32_t flag;
  } cases[] = {
      {'A', '1', 724, '1', 4641}, {'A', '1', 725, '2', 4646}, {'A', '3', 807, '2', 4646},
      {'B', '1', 808, '3', 4681}, {'C', '2', 821, '3', 4706}, {'D', '3', 822, '3', 4731},
      {'E', '1', 101, '1', 4746}, {'E', '2', 801, '2', 4751}, {'F', '1', 801, '1', 0},
      {'A', '4', 801, '4', 0},
  };
  for (const auto& c : cases) {
    const char dressed = CostumeForDate(c.letter, c.costume, c.date);
    EXPECT_EQ(dressed, c.dressed) << c.letter << c.costume << " on " << c.date;
    EXPECT_EQ(SeenFlagFor(c.letter, dressed), c.flag) << c.letter << dressed;
  }
}

// OVERPENING marks and SP_OPENING does not, so containing "PENING" is not enough to rule a script
// out. One-letter, empty and null names must answer false without a read past their end.
TEST(BustupRules, OnlyTheScenarioScriptsMarkPictures) {
  const struct {
    const char* script;
    bool marks;
  } cases[] = {{"EP01.MES", true},  {"SP_OPENING.MES", false}, {"OVER01.MES", true}, {"MAIN.MES", false},
               {"P", false},        {"", false},               {nullptr, false},     {"OVERPENING", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptMarksPictures(c.script), c.marks) << (c.script ? c.script : "(null)");
  }
}

// 63 characters and the terminator fill 64 bytes. A night name needs the digit after its N, and
// the suffix is case-sensitive: "b" passes, "B" does not.
TEST(BustupRules, NamesMustLeaveRoomForTheirTerminator) {
  EXPECT_TRUE(BustupNameFits(std::string(63, 'a').c_str()));
  EXPECT_FALSE(BustupNameFits(std::string(64, 'a').c_str()));
  EXPECT_FALSE(BustupNameFits(nullptr));
  EXPECT_TRUE(SameCharacter("BU_A01", "BU_A02c"));
  EXPECT_FALSE(SameCharacter("BU_A01", "BU_B01"));
  EXPECT_TRUE(IsNightBackground("BG_01N0b"));
  EXPECT_FALSE(IsNightBackground("BG_01N0B"));
  EXPECT_FALSE(IsNightBackground("BG_01N"));
}

}  // namespace
