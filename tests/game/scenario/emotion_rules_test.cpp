// The emotion marks' rules: per-kind tables, frame sequences, facing,
// picture names and placement.
#include "game/scenario/emotion_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Kinds run up to 14. The rows for 0, 15 and -1 pin the fallback outside the table: zero time,
// zero width and no sound, not a neighbour's values. Kind 11 is inside the table yet silent, so an
// empty sound alone does not mark a bad kind.
TEST(EmotionRules, KindTablesAndKindsOutsideTheTable) {
  const struct {
    int32_t kind;
    uint32_t ms;
    int32_t width;
    std::string sound;
  } cases[] = {{1, 150, 256, "EM001.wav"}, {4, 150, 256, "EM012.wav"}, {5, 200, 256, "EM007.wav"},
               {9, 150, 128, "EM009.wav"}, {11, 300, 256, ""},          {13, 300, 128, "EM005.wav"},
               {14, 150, 192, "EM007.wav"}, {0, 0, 0, ""},              {15, 0, 0, ""},
               {-1, 0, 0, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(EmotionFrameMs(c.kind), c.ms) << c.kind;
    EXPECT_EQ(EmotionSheetWidth(c.kind), c.width) << c.kind;
    // The sound may come back null, and building a std::string from null is undefined, so null is
    // folded into the empty string first. A row with "" therefore accepts either.
    const char* sound = EmotionSound(c.kind);
    EXPECT_EQ(sound ? std::string(sound) : std::string(), c.sound) << c.kind;
  }
  EXPECT_TRUE(ValidEmotionKind(14));
  EXPECT_FALSE(ValidEmotionKind(0));
  EXPECT_FALSE(ValidEmotionKind(15));
}

// Holding kinds stop at their last frame and then report no redraw: kind 14 goes 1, 2, 2 with
// true, true, false. Kinds 6 and 12 flip between 1 and 0 and ask for a redraw at each step.
TEST(EmotionRules, FrameSequencesHoldOrAlternate) {
  const struct {
    int32_t kind;
    std::vector<int32_t> frames;  // after each of six steps from frame 0
    std::vector<bool> redraws;
  } cases[] = {
      {1, {1, 2, 3, 3, 3, 3}, {true, true, true, false, false, false}},
      {13, {1, 2, 3, 3, 3, 3}, {true, true, true, false, false, false}},
      {14, {1, 2, 2, 2, 2, 2}, {true, true, false, false, false, false}},
      {6, {1, 0, 1, 0, 1, 0}, {true, true, true, true, true, true}},
      {12, {1, 0, 1, 0, 1, 0}, {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> frames;
    std::vector<bool> redraws;
    int32_t frame = 0;
    // Each returned frame is fed into the next call, so one wrong step shifts the rest of the row.
    for (int i = 0; i < 6; ++i) {
      bool redraw = false;
      frame = NextEmotionFrame(c.kind, frame, &redraw);
      frames.push_back(frame);
      redraws.push_back(redraw);
    }
    EXPECT_EQ(frames, c.frames) << c.kind;
    EXPECT_EQ(redraws, c.redraws) << c.kind;
  }
  // The last frame can't be worked out from the sheet width: kinds 9 and 13 both have 128, but 9
  // ends at frame 1 and 13 at frame 3.
  EXPECT_EQ(LastEmotionFrame(9), 1);
  // 'R' mirrors 'L': at both ends the two positions add up to 192.
  EXPECT_EQ(TravellingMarkX(0, 'L'), 0);
  EXPECT_EQ(TravellingMarkX(3, 'L'), 192);
  EXPECT_EQ(TravellingMarkX(0, 'R'), 192);
  EXPECT_EQ(TravellingMarkX(3, 'R'), 0);
}

// The place can matter: kind 13 with BU_A01 faces 'R' at place 1 but 'L' at 2 and 3. Names cut
// short, such as "BU_" and "BU_D", give 'R'.
TEST(EmotionRules, Facing) {
  const struct {
    int32_t kind;
    const char* name;
    int32_t place;
    char facing;
  } cases[] = {
      {8, "BU_A01", 1, 'L'},  {1, "BU_A01", 1, 'R'},  {13, "BU_A01", 3, 'L'}, {1, "BU_S01", 1, 'L'},
      {8, "BU_S01", 1, 'R'},  {1, "BU_D01", 1, 'L'},  {1, "BU_D04", 1, 'R'},  {1, "BU_E04", 1, 'L'},
      {1, "BU_E02", 1, 'R'},  {1, "BU_H01", 1, 'R'},  {1, "BU_H02", 1, 'L'},  {1, "BU_I01", 1, 'L'},
      {1, "BU_L03", 1, 'L'},  {1, "BU_M01", 1, 'L'},  {1, "BU_M02", 1, 'R'},  {8, "BU_I03", 1, 'R'},
      {8, "BU_I04", 1, 'R'},  {8, "BU_N03", 1, 'R'},  {1, "BU_N03", 1, 'R'},  {8, "BU_O02", 1, 'R'},
      {1, "BU_O02", 1, 'L'},  {13, "BU_O02", 1, 'L'}, {13, "BU_S01", 1, 'R'}, {13, "BU_A01", 2, 'L'},
      {13, "BU_A01", 1, 'R'}, {1, "BU_", 1, 'R'},     {8, "BU_D", 1, 'R'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EmotionFacing(c.kind, c.name, c.place), c.facing) << c.kind << " " << c.name << " at " << c.place;
  }
  // Eight characters plus the terminator, the kind padded to two digits.
  char name[9];
  EmotionPictureName(8, 'L', name);
  EXPECT_STREQ(name, "fr_em08L");
  EmotionPictureName(14, 'R', name);
  EXPECT_STREQ(name, "fr_em14R");
}

// The digits count for some letters only: kind 8 moves between BU_A01 and BU_A02 but not between
// BU_Q01 and BU_Q05. A name without a letter still gets a place.
TEST(EmotionRules, PlacementByKindLetterAndCostume) {
  const struct {
    int32_t kind;
    const char* name;
    EmotionPlace at;
  } cases[] = {
      {8, "BU_A01", {205, 185}}, {8, "BU_Q01", {185, 90}}, {8, "BU_Q05", {185, 90}}, {8, "BU_A02", {205, 200}},
      {14, "BU_D01", {210, 160}}, {14, "BU_D02", {340, 100}}, {1, "BU_C02", {295, 95}}, {5, "BU_D01", {195, 75}},
      {1, "BU_C01", {335, 45}},  {10, "BU_A01", {330, 50}}, {13, "BU_A01", {175, 0}}, {1, "BU_", {335, 45}},
  };
  for (const auto& c : cases) {
    const EmotionPlace at = EmotionPlacement(c.kind, c.name);
    EXPECT_EQ(at, c.at) << c.kind << " " << c.name << " gave " << at.x << "," << at.y;
  }
}

}  // namespace
