// The message window's rules: name centring, centred lines, typewriter
// speeds, the gauge's segments, voices and bounded field copies.
#include "game/scenario/message_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct PadCase {
  std::string name;
  size_t spaces;
};

TEST(MessageRulesTest, PadNameCentresInTwentyColumns) {
  // Half of the free columns go in front, rounded down: ABCD leaves 16 and gets 8, ABC leaves 17
  // and gets 8 too, 19 letters leave 1 and get none. From 20 letters on nothing is free, and the
  // name comes back unpadded and uncut.
  const PadCase cases[] = {{"ABCD", 8}, {"ABC", 8}, {"", 10}, {std::string(19, 'N'), 0},
                           {std::string(20, 'N'), 0}, {std::string(25, 'N'), 0}, {std::string(40, 'N'), 0}};
  for (const PadCase& c : cases) {
    EXPECT_EQ(PadName(c.name.c_str()), std::string(c.spaces, ' ') + c.name) << c.name;
  }
}

TEST(MessageRulesTest, NamePlateHiddenForNoNameSoundWordsAndInnerVoices) {
  EXPECT_TRUE(NameHidden(nullptr));
  EXPECT_TRUE(NameHidden(""));
  EXPECT_TRUE(NameHidden("擬音"));
  EXPECT_TRUE(NameHidden("A心の声"));
  EXPECT_FALSE(NameHidden("ABCD"));
}

struct CentreCase {
  std::string text;
  std::string lines;
};

// Builds one expected line: half of the 50 cells' free space in front, rounded down, and nothing
// behind. For "one" that is 47 / 2 = 23 spaces. From 52 bytes on the count would turn negative,
// and the cast to size_t would make it huge.
std::string Centred(const std::string& line) {
  return std::string(size_t((50 - int(line.size())) / 2), ' ') + line + "\n";
}

TEST(MessageRulesTest, CentreLinesLaysOutThreeLines) {
  const std::string fifty(50, 'x');
  const CentreCase cases[] = {
      {"ABCD", std::string(23, ' ') + "ABCD\n" + Centred("") + Centred("")},
      {"", Centred("") + Centred("") + Centred("")},
      {"one\ntwo", Centred("one") + Centred("two") + Centred("")},
      {"a\n\nb", Centred("a") + Centred("") + Centred("b")},
      // A line ends after its 50th byte; the text after the third is dropped.
      {fifty + "yz", Centred(fifty) + Centred("yz") + Centred("")},
      {"1\n2\n3\n4", Centred("1") + Centred("2") + Centred("3")},
  };
  for (const CentreCase& c : cases) EXPECT_EQ(CentreLines(c.text.c_str()), c.lines) << c.text;
  EXPECT_EQ(Centred("").size(), 26u);
}

struct SpeedCase {
  TextSpeedState state;
  int32_t ms;
};

TEST(MessageRulesTest, TypewriterSpeedFollowsAutoModeAndSpeed) {
  // The values are autoSpeed, autoMode, loadChosen, skipState and commandId, as the failure text
  // prints them. Speeds 0 to 3 give 35, 80, 35 and 10 ms; 4 and -1 give 0. From {1, 1, 0, 0, 0}
  // with its 80 ms, setting loadChosen, skipState or commandId 4 brings 0, while commandId 3
  // changes nothing.
  const SpeedCase cases[] = {
      {{1, 0, 0, 0, 0}, 0},  {{0, 1, 0, 0, 0}, 35}, {{1, 1, 0, 0, 0}, 80},  {{2, 1, 0, 0, 0}, 35},
      {{3, 1, 0, 0, 0}, 10}, {{4, 1, 0, 0, 0}, 0},  {{-1, 1, 0, 0, 0}, 0},  {{1, 1, 1, 0, 0}, 0},
      {{1, 1, 0, 1, 0}, 0},  {{1, 1, 0, 0, 4}, 0},  {{1, 1, 0, 0, 3}, 80},
  };
  for (const SpeedCase& c : cases) {
    EXPECT_EQ(TextSpeedMs(c.state), c.ms) << c.state.autoSpeed << " " << c.state.autoMode << " "
                                          << c.state.loadChosen << " " << c.state.skipState << " "
                                          << c.state.commandId;
  }
}

TEST(MessageRulesTest, GaugeHoldsZeroToTenSegments) {
  // Ten points make one segment and the remainder is dropped, so 35 gives 3; 500 and -50 show the
  // result held at both ends.
  const int32_t values[][2] = {{0, 0}, {9, 0}, {35, 3}, {70, 7}, {100, 10}, {109, 10}, {500, 10}, {-50, 0}};
  for (const auto& v : values) EXPECT_EQ(GaugeSegments(v[0]), v[1]) << v[0];
}

TEST(MessageRulesTest, ButtonLooksAndHover) {
  // The answers are pixel columns of a sheet with cells 80 wide. Column 80 is missing here because
  // it is the hovered look, not a state's own.
  EXPECT_EQ(ButtonLookColumn(0), 160);
  EXPECT_EQ(ButtonLookColumn(1), 0);
  EXPECT_EQ(ButtonLookColumn(2), 240);
  EXPECT_EQ(ButtonLookColumn(3), -1);
  EXPECT_EQ(ButtonLookColumn(-1), -1);
  EXPECT_TRUE(ButtonHoverable(1));
  EXPECT_FALSE(ButtonHoverable(0));
  EXPECT_FALSE(ButtonHoverable(2));
  EXPECT_FALSE(IsMessageButton(0));
  EXPECT_TRUE(IsMessageButton(4));
  EXPECT_FALSE(IsMessageButton(5));
}

TEST(MessageRulesTest, CursorStepsEverySixtySevenMsThroughEightFrames) {
  EXPECT_FALSE(CursorStepDue(1066, 1000));
  EXPECT_TRUE(CursorStepDue(1067, 1000));
  // 0xFFFFFFF0 lies 16 ms before the wrap, so 60 is 76 ms later. The elapsed time must come out as
  // an unsigned 32-bit difference.
  EXPECT_TRUE(CursorStepDue(60, 0xFFFFFFF0u));  // across the clock's wrap
  EXPECT_EQ(NextCursorFrame(0), 1);
  EXPECT_EQ(NextCursorFrame(7), 0);
}

TEST(MessageRulesTest, VoiceSpeakerIsTheEighthLetter) {
  EXPECT_EQ(VoiceCharacter("SY03852A"), 1);
  EXPECT_EQ(VoiceCharacter("SY03852O.wav"), 15);
  EXPECT_EQ(VoiceCharacter("SY03852Z"), 26);
  EXPECT_EQ(VoiceCharacter("SY0385"), 0);
  EXPECT_EQ(VoiceCharacter(""), 0);
}

TEST(MessageRulesTest, VoicesPlayUnlessSkippedOrOff) {
  struct Case {
    int32_t skip, read;
    bool ctrl;
    int32_t voiceOn;
    bool plays;
  };
  // At skip 0 voiceOn decides alone, even for a read message with ctrl held. At skip 1 a read
  // message or ctrl silences the voice; at 2 and 3 it is silent although voiceOn is 1.
  const Case cases[] = {{0, 1, true, 1, true},   {0, 0, false, 0, false}, {1, 0, false, 1, true},
                        {1, 1, false, 1, false}, {1, 0, true, 1, false},  {2, 0, false, 1, false},
                        {3, 0, false, 1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(VoicesPlay(c.skip, c.read, c.ctrl, c.voiceOn), c.plays) << c.skip << c.read << c.ctrl << c.voiceOn;
  }
  EXPECT_EQ(MessageWaitKind(0, 1), 1);
  EXPECT_EQ(MessageWaitKind(1, 0), 1);
  EXPECT_EQ(MessageWaitKind(1, 1), 0);
  EXPECT_EQ(MessageWaitKind(2, 0), 0);
}

struct CopyCase {
  std::string text;
  size_t size;
  bool terminate;
  std::string kept;
};

TEST(MessageRulesTest, FieldCopiesStopBeforeACharacterThatDoesNotFit) {
  // "\x82\xa0" is one double-byte character.
  const CopyCase cases[] = {
      {"ABC", 8, true, "ABC"},
      {"ABCDEFGHIJ", 8, true, "ABCDEFG"},
      {"ABCDEFGH", 8, false, "ABCDEFGH"},
      {"ABCDEF\x82\xa0", 8, true, "ABCDEF"},
      {"ABCDEFG\x82\xa0", 8, false, "ABCDEFG"},
      {"ABCDE\x82\xa0", 8, true, "ABCDE\x82\xa0"},
      {"\x82\xa0\x82\xa0\x82\xa0", 5, false, "\x82\xa0\x82\xa0"},
      // A lead byte at the end is a single byte of its own.
      {"AB\x82", 8, true, "AB\x82"},
  };
  for (const CopyCase& c : cases) {
    // Larger than the sizes under test, so the '#' just past the field shows a write beyond its
    // end.
    char field[16];
    std::memset(field, '#', sizeof field);
    EXPECT_EQ(CopyIntoField(field, c.size, c.text.c_str(), c.terminate), c.kept.size()) << c.text;
    EXPECT_EQ(std::string(field, c.kept.size()), c.kept) << c.text;
    // The unused rest of the field must be zeroed, not merely ended with one zero byte.
    for (size_t i = c.kept.size(); i < c.size; ++i) EXPECT_EQ(field[i], '\0') << c.text << " " << i;
    EXPECT_EQ(field[c.size], '#') << c.text;
  }
}

}  // namespace
