// The message history screen's scroll arithmetic and entry names.
#include "game/screens/history_paging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Seven entries fit without scrolling, so the thumb then fills the whole 520 pixel track from 39
// to 559. With more entries it shrinks, but not below 40.
TEST(HistoryPaging, ThumbHeightAndPlaceOverTheWholeRange) {
  struct Case {
    uint32_t count;
    int32_t height;
  };
  const Case cases[] = {{0, 520}, {7, 520}, {8, 512}, {9, 512}, {10, 504}, {11, 496},
                        {13, 488}, {97, 40}, {98, 40}, {100, 40}};
  for (const Case& c : cases) EXPECT_EQ(HistoryThumbHeight(c.count), c.height) << c.count;

  for (uint32_t count = 0; count <= 100; ++count) {
    const int32_t height = HistoryThumbHeight(count);
    ASSERT_EQ(HistoryThumbTop(count, 0), 559 - height) << count;
    // First entry 0 is the newest end, with the thumb's lower edge at 559. The oldest possible
    // first entry puts its top at 39, and between the two the thumb may only move up or stay.
    ASSERT_EQ(HistoryThumbTop(count, HistoryOldestFirst(count)), count > 7 ? 39 : 559 - height) << count;
    for (uint32_t first = 1; first <= HistoryOldestFirst(count); ++first) {
      ASSERT_LE(HistoryThumbTop(count, first), HistoryThumbTop(count, first - 1)) << count;
    }
  }
}

// A step s is the free track divided by the number of scroll positions, (520 - thumb height) /
// (count - 7). Negative distances drag up, towards older entries.
TEST(HistoryPaging, DragsAndTrackPressesOnlyWhenTheLogScrolls) {
  for (uint32_t count : {0u, 5u, 7u}) {
    EXPECT_FALSE(HistoryScrolls(count));
    EXPECT_EQ(HistoryFirstAfterDrag(count, 0, -300), 0u) << count;
    EXPECT_EQ(HistoryFirstAtTrack(count, 40), 0u) << count;
  }
  // 8 entries: s = 8 pixels for the one step.
  EXPECT_EQ(HistoryFirstAfterDrag(8, 0, -7), 0u);
  EXPECT_EQ(HistoryFirstAfterDrag(8, 0, -8), 1u);
  // A drag past either end stops there: only one older position exists, however far the mouse
  // goes.
  EXPECT_EQ(HistoryFirstAfterDrag(8, 0, -500), 1u);
  EXPECT_EQ(HistoryFirstAfterDrag(8, 1, 8), 0u);
  // 100 entries: s = 480 / 93 pixels.
  EXPECT_EQ(HistoryFirstAfterDrag(100, 10, -50), 19u);
  // Only whole steps count: 50 / 5.16 is 9.7 and moves 9, while 52 / 5.16 is 10.07 and moves 10.
  EXPECT_EQ(HistoryFirstAfterDrag(100, 10, -52), 20u);
  EXPECT_EQ(HistoryFirstAfterDrag(100, 10, 50), 1u);
  // The position is unsigned, so going past the newest entry must stop at 0 and not wrap to a huge
  // number.
  EXPECT_EQ(HistoryFirstAfterDrag(100, 10, 600), 0u);
  EXPECT_EQ(HistoryFirstAtTrack(100, 20), 93u);
  EXPECT_EQ(HistoryFirstAtTrack(100, 580), 0u);
  const uint32_t middle = HistoryFirstAtTrack(100, 300);
  EXPECT_NEAR(double(middle), 46.5, 1.0);
  // A press centres the thumb on the pointer. A whole position is about 5.2 pixels, so the centre
  // can miss 300 by that much, hence the tolerance of 6.
  EXPECT_NEAR(HistoryThumbTop(100, middle) + HistoryThumbHeight(100) / 2, 300, 6);
}

// Text that reaches the field's size is cut and leaves no terminating zero, which lets the tests
// cover completely filled fields.
HistoryEntryExtra Extra(const std::string& speaker, const std::string& voice) {
  HistoryEntryExtra extra{};
  std::memcpy(extra.speaker, speaker.data(), std::min(speaker.size(), sizeof extra.speaker));
  std::memcpy(extra.voice, voice.data(), std::min(voice.size(), sizeof extra.voice));
  return extra;
}

TEST(HistoryPaging, SpeakerNamesHideSoundWordsAndInnerVoicesAndStayInTheirFields) {
  struct Case {
    std::string speaker, shown;
  };
  const std::string innerVoice = "心の声";
  const std::string soundWord = "擬音";
  const Case cases[] = {
      {"", ""},
      {"店長", "店長"},
      {innerVoice, ""},
      {"店長（" + innerVoice + "）", ""},
      {soundWord, ""},
      {std::string(20, 'A'), std::string(20, 'A')},
  };
  for (const Case& c : cases) {
    char shown[21];
    HistorySpeaker(Extra(c.speaker, ""), shown);
    EXPECT_EQ(std::string(shown), c.shown) << c.speaker;
  }
  // A needle's bytes that straddle two characters are no match: the second
  // byte of one character and the first of the next.
  // 0x81 opens a two-byte character that swallows the word's first byte.
  const std::string straddling = "\x81" + soundWord + "X";
  char shown[21];
  // A plain byte search would find the word one byte in and blank the name. Stepping by characters
  // never stops at that byte, so the name comes back whole.
  HistorySpeaker(Extra(straddling, ""), shown);
  EXPECT_EQ(std::string(shown), straddling);

  char voice[17];
  HistoryVoice(Extra("", std::string(16, 'V') + "overflow"), voice);
  EXPECT_EQ(std::string(voice), std::string(16, 'V'));
  HistoryVoice(Extra("", "SY01528O.wav"), voice);
  EXPECT_STREQ(voice, "SY01528O.wav");
}

}  // namespace
