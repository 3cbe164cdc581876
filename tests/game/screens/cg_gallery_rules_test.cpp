// The picture gallery's and the extras screen's rules: the unlock words of
// every entry, the completion percentage and its digits, the thumbnail area,
// the greetings, the variant names and where the controls stand.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/screens/cg_gallery_rules.h"
#include "game/screens/extra_screen_rules.h"
#include "game/screens/persistent_flag_sync.h"

namespace {

// Checks the gallery and extras rules as plain functions, through tables of inputs and expected
// results, with no engine or screen behind them. The unlock cases start from zeroed
// PersistentFlags, set single words and ask the rules what is open: 315 to 607 stand for pictures,
// 615 plus the page for a heroine's page, FlagGroupWord for replay scenes. The extras greeting
// takes an array of unlocks instead. AsPoint converts the extras' coordinates so that one table
// can hold the controls of both screens.
GalleryPoint AsPoint(ExtraPoint p) { return {p.x, p.y}; }

PersistentFlags NoWords() { return PersistentFlags{}; }

// Fills an unbroken run from word 315: a count of 293 ends at 607, the last picture word, and 292
// leaves just that one unset.
void SetPictureWords(PersistentFlags& words, uint32_t count) {
  for (uint32_t w = 315; w < 315 + count; ++w) words.word[w] = 1;
}

// No duplicates, the range 315 to 607 and a total of 293 together prove that no picture word is
// left out, since the range holds 607 - 315 + 1 = 293 words.
TEST(CgGalleryRules, EveryPictureWordBelongsToExactlyOneEntry) {
  std::set<uint32_t> seen;
  int32_t entries = 0;
  for (int32_t p = 0; p < kGalleryPages; ++p) {
    const int32_t n = GalleryEntryCount(p);
    // These two bounds pin the sub-page count to the entry count divided by kGalleryThumbs,
    // rounded up: room for every entry and no empty sub-page at the end.
    EXPECT_LE(n, GallerySubPageCount(p) * kGalleryThumbs) << p;
    EXPECT_GT(n, (GallerySubPageCount(p) - 1) * kGalleryThumbs) << p;
    for (int32_t e = 0; e < n; ++e) {
      const uint32_t word = GalleryEntryWord(p, e);
      EXPECT_TRUE(seen.insert(word).second) << p << " " << e << " " << word;
      EXPECT_GE(word, 315u);
      EXPECT_LE(word, 607u);
    }
    // An index just outside the page at either end answers 0 rather than running on into another
    // page's words.
    EXPECT_EQ(GalleryEntryWord(p, n), 0u) << p;
    EXPECT_EQ(GalleryEntryWord(p, -1), 0u) << p;
    entries += n;
  }
  EXPECT_EQ(entries, 293);
  EXPECT_EQ(seen.size(), 293u);
}

// Words do not simply count up with the entries. Page 0 opens with 542 to 547 and then goes back
// to 315, page 7 has 576 before 575, and 476, skipped between entries 7 and 8 of page 12, belongs
// to page 15.
TEST(CgGalleryRules, EntryWordsOutOfRunOrder) {
  struct Case {
    int32_t page, entry;
    uint32_t word;
  } cases[] = {
      {0, 0, 542},  {0, 5, 547},   {0, 6, 315},   {0, 23, 332},  {7, 2, 576},   {7, 3, 575},
      {7, 4, 420},  {12, 7, 475},  {12, 8, 477},  {12, 10, 479}, {14, 2, 490},  {15, 0, 501},
      {15, 2, 476}, {15, 3, 598},  {15, 12, 607}, {15, 13, 503}, {15, 51, 541},
  };
  for (const Case& c : cases) EXPECT_EQ(GalleryEntryWord(c.page, c.entry), c.word) << c.page << " " << c.entry;
}

// The percentage is rounded down, so 100 needs all 293 pictures: 292 * 100 / 293 is 99.66 and
// shows 99, while 9 pictures make 3.07 and show 3.
TEST(CgGalleryRules, PercentageAndItsDigits) {
  struct Case {
    uint32_t words;
    int32_t percent;
    int32_t count;
    // Digits run from left to right without leading zeros. The units stay at x 590 however many
    // digits there are, with the tens at 566 and the hundreds at 542.
    GalleryDigit digits[3];
  } cases[] = {
      {0, 0, 1, {{590, 0}}},
      {9, 3, 1, {{590, 3}}},
      {30, 10, 2, {{566, 1}, {590, 0}}},
      {292, 99, 2, {{566, 9}, {590, 9}}},
      {293, 100, 3, {{542, 1}, {566, 0}, {590, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    PersistentFlags words = NoWords();
    SetPictureWords(words, c.words);
    // Words outside the picture range never count.
    words.word[314] = words.word[608] = 1;
    const int32_t percent = GalleryPercent(words);
    EXPECT_EQ(percent, c.percent);
    GalleryDigit digits[3] = {};
    ASSERT_EQ(GalleryPercentDigits(percent, digits), c.count);
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(digits[i].x, c.digits[i].x) << i;
      EXPECT_EQ(digits[i].digit, c.digits[i].digit) << i;
    }
  }
}

TEST(CgGalleryRules, PagesScenesAndEntriesUnlock) {
  PersistentFlags words = NoWords();
  EXPECT_EQ(GalleryFirstPage(words), kGalleryOtherPage);
  EXPECT_TRUE(GalleryPageUnlocked(words, kGalleryOtherPage));
  EXPECT_FALSE(GalleryPageUnlocked(words, 16));
  EXPECT_FALSE(GalleryReplaysAvailable(words));
  // With pages 2 and 9 both unlocked, the lower number is the first page; kGalleryOtherPage was
  // the answer while no heroine page was unlocked.
  words.word[615 + 9] = 1;
  words.word[615 + 2] = 1;
  EXPECT_EQ(GalleryFirstPage(words), 2);
  // Page 2 has twelve scenes: the last one's word unlocks it, none beyond.
  words.word[FlagGroupWord(2, 11)] = 1;
  EXPECT_TRUE(GalleryReplaysAvailable(words));
  EXPECT_TRUE(GalleryItemUnlocked(words, 2, kGalleryReplayMode, 11));
  EXPECT_FALSE(GalleryItemUnlocked(words, 2, kGalleryReplayMode, 10));
  // Even with its word set, scene 12 stays locked: the page's scene count limits the answer as
  // well as the word.
  words.word[FlagGroupWord(2, 12)] = 1;
  EXPECT_FALSE(GalleryItemUnlocked(words, 2, kGalleryReplayMode, 12));
  EXPECT_EQ(GalleryReplayCount(kGalleryOtherPage), 0);
  // Entries by their words, in picture mode.
  words.word[475] = 1;
  EXPECT_TRUE(GalleryItemUnlocked(words, 12, kGalleryPictureMode, 7));
  EXPECT_FALSE(GalleryItemUnlocked(words, 12, kGalleryPictureMode, 8));
  EXPECT_FALSE(GalleryItemUnlocked(words, 12, kGalleryPictureMode, 11));
}

// A full sub-page has 12 frames and the last one holds the rest: page 15 has 52 entries, so
// sub-page 4 shows 52 - 4 * 12 = 4. In replay mode the frames follow the page's scenes. The
// animation names carry the page number plus one, so page 15 gives 016.
TEST(CgGalleryRules, ThumbnailAreaFramesAndPictureNames) {
  struct Case {
    int32_t page, mode, subPage, frames;
    const char* area;
    const char* animation;
  } cases[] = {
      {0, kGalleryPictureMode, 0, 12, "fr_cg012", "fr_tm001"},
      {0, kGalleryPictureMode, 1, 12, "fr_cg012", "fr_tm001"},
      {1, kGalleryPictureMode, 1, 10, "fr_cg010", "fr_tm002"},
      {12, kGalleryPictureMode, 0, 11, "fr_cg011", "fr_tm013"},
      {15, kGalleryPictureMode, 3, 12, "fr_cg012", "fr_tm016"},
      {15, kGalleryPictureMode, 4, 4, "fr_cg004", "fr_tm016"},
      {2, kGalleryReplayMode, 0, 12, "fr_cg012", "fr_mm003"},
      {5, kGalleryReplayMode, 0, 1, "fr_cg001", "fr_mm006"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.mode) + " " + std::to_string(c.subPage));
    EXPECT_EQ(GalleryAreaFrames(c.page, c.mode, c.subPage), c.frames);
    char name[kGalleryNameSize];
    GalleryAreaPicture(c.frames, name);
    EXPECT_STREQ(name, c.area);
    GalleryThumbAnimation(c.page, c.mode, name);
    EXPECT_STREQ(name, c.animation);
  }
}

// Completing the pictures comes before the last heroine, but just while kGalleryCompleteWord is 0.
// After that a valid last heroine is greeted even if her own page is locked, provided some heroine
// page is open; otherwise the draw picks a page.
TEST(CgGalleryRules, Greeting) {
  struct Case {
    const char* what;
    uint32_t pictureWords;
    int32_t pages[2];  // unlocked heroine pages, -1 none
    int32_t completeWord;
    int32_t lastHeroine;
    // The draw wraps around the number of unlocked pages: with pages 2 and 5, draw 3 gives 3 % 2 =
    // 1, the second of them, page 5, and so the voice ending in F.
    uint32_t draw;
    const char* voice;
    bool complete;
  } cases[] = {
      {"no heroine page: silence", 0, {-1, -1}, 0, 3, 0, nullptr, false},
      {"the last heroine", 0, {4, -1}, 0, 1, 0, "SY03856A.wav", false},
      {"a drawn page among the unlocked", 0, {2, 5}, 0, 0, 3, "SY00683F.wav", false},
      {"an invalid heroine draws", 0, {2, 5}, 0, 16, 0, "SY02156C.wav", false},
      {"all pictures, the first time", 293, {6, -1}, 0, 2, 0, "SY00495Z.wav", true},
      {"all pictures, later", 293, {6, -1}, 1, 0, 0, "SY02336G.wav", false},
      {"all pictures but no heroine page", 293, {-1, -1}, 0, 0, 0, nullptr, true},
      {"one picture short", 292, {6, -1}, 0, 0, 0, "SY02336G.wav", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PersistentFlags words = NoWords();
    SetPictureWords(words, c.pictureWords);
    for (int32_t p : c.pages)
      if (p >= 0) words.word[615 + uint32_t(p)] = 1;
    words.word[kGalleryCompleteWord] = c.completeWord;
    const GalleryVoicePick pick = PickGalleryVoice(words, c.lastHeroine, c.draw);
    // A null voice means silence; std::string cannot be built from a null pointer, so both sides
    // turn it into empty text first.
    EXPECT_EQ(pick.voice ? std::string(pick.voice) : "", c.voice ? std::string(c.voice) : "");
    EXPECT_EQ(pick.complete, c.complete);
  }
}

TEST(CgGalleryRules, VariantNamesEndAtTheFirstMissingOne) {
  char name[kGalleryNameSize];
  const char* standing[] = {"BU_A01A", "BU_A01B", "BU_A01C", "BU_A01D", "BU_A01E"};
  for (int32_t v = 0; v < 5; ++v) {
    ASSERT_TRUE(CgGalleryVariantName(0, 0, v, name)) << v;
    EXPECT_STREQ(name, standing[v]);
    EXPECT_TRUE(IsStandingPicture(name));
  }
  // Asking past the last variant returns false and also empties the buffer, so the name BU_A01E
  // from the loop does not linger there.
  EXPECT_FALSE(CgGalleryVariantName(0, 0, 5, name));
  EXPECT_STREQ(name, "");
  EXPECT_STRNE(CgBustupBackground(0, 0), "");
  ASSERT_TRUE(CgGalleryVariantName(0, 6, 0, name));
  EXPECT_STREQ(name, "EVA07");
  EXPECT_FALSE(IsStandingPicture(name));
  EXPECT_FALSE(CgGalleryVariantName(0, 6, 1, name));
  // Page 0 ends at entry 23, so entry 24 has no picture at all.
  EXPECT_FALSE(CgGalleryVariantName(0, 24, 0, name));
  EXPECT_FALSE(IsStandingPicture("BG_39D0"));
  EXPECT_FALSE(IsStandingPicture("BU"));
}

// The wanted places follow a grid. Tabs stand eight to a row, 92 apart, with the second row 32
// lower: tab 7 is at 37 + 7 * 92 = 681. Extras buttons stand four to a row, 184 apart and 120
// down, so index 14 is in column 2 of row 3: x 33 + 2 * 184 = 401, y 81 + 3 * 120 = 441.
TEST(CgGalleryRules, ControlsStandAndShowTheirCells) {
  struct Case {
    const char* what;
    GalleryPoint got, want;
  } cases[] = {
      {"tab 0", GalleryTabPlace(0), {37, 490}},
      {"tab 7", GalleryTabPlace(7), {681, 490}},
      {"tab 8", GalleryTabPlace(8), {37, 522}},
      {"tab 15", GalleryTabPlace(15), {681, 522}},
      {"tab 9 current", GalleryTabCell(9, GalleryLook::kCurrent), {246, 216}},
      {"sub-page 4", GallerySubPagePlace(4), {236, 557}},
      {"sub-page 2 unavailable", GallerySubPageCell(2, GalleryLook::kUnavailable), {96, 60}},
      {"thumbnail 0", GalleryThumbPlace(0), {47, 85}},
      {"thumbnail 11", GalleryThumbPlace(11), {587, 341}},
      {"replays pressed", GalleryModeCell(kGalleryReplayMode, GalleryLook::kCurrent), {306, 30}},
      {"back hover", GalleryBackCell(GalleryLook::kHover), {102, 60}},
      {"heroine 1", AsPoint(ExtraButtonPlace(0)), {33, 81}},
      {"heroine 4", AsPoint(ExtraButtonPlace(3)), {585, 81}},
      {"heroine 5", AsPoint(ExtraButtonPlace(4)), {33, 201}},
      {"heroine 15", AsPoint(ExtraButtonPlace(14)), {401, 441}},
      {"heroine 3 pressed", AsPoint(ExtraButtonCell(2, ExtraLook::kPressed)), {546, 236}},
      {"extras back hover", AsPoint(ExtraBackCell(ExtraLook::kHover)), {102, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got.x, c.want.x);
    EXPECT_EQ(c.got.y, c.want.y);
  }
}

// Here completion means all fifteen heroines, and the complete word is passed in as an argument.
// The draw wraps as in the gallery: 16 % 15 = 1 picks the second heroine, and with one heroine
// unlocked any draw lands on her.
TEST(ExtraScreenRules, Greeting) {
  struct Case {
    const char* what;
    int32_t unlocked;  // heroines 1..unlocked, or -h for heroine h alone
    int32_t completeWord;
    int32_t lastHeroine;
    uint32_t draw;
    const char* voice;
    bool complete;
  } cases[] = {
      {"all fifteen, the first time", 15, 0, 4, 0, "SY00494Z.wav", true},
      {"all fifteen, later: the last heroine", 15, 1, 4, 0, "SY03858D.wav", false},
      {"all fifteen, later: drawn", 15, 1, 0, 16, "SY03513B.wav", false},
      {"one heroine whatever the draw", -7, 0, 0, 5, "SY02337G.wav", false},
      {"fourteen are not all", 14, 0, 0, 13, "SY01831N.wav", false},
      {"none", 0, 0, 0, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t unlocks[kExtraHeroines] = {};
    if (c.unlocked < 0) {
      // A negative value names a single heroine counted from 1, while the array counts from 0: -7
      // sets unlocks[6].
      unlocks[-c.unlocked - 1] = 1;
    } else {
      for (int32_t h = 0; h < c.unlocked; ++h) unlocks[h] = 1;
    }
    const ExtraVoicePick pick = PickExtraVoice(unlocks, c.lastHeroine, c.draw, c.completeWord);
    EXPECT_EQ(pick.voice ? std::string(pick.voice) : "", c.voice ? std::string(c.voice) : "");
    EXPECT_EQ(pick.complete, c.complete);
  }
  // ExtraVoice takes heroine numbers from 1, so 15 is the last one and 0 has no voice.
  EXPECT_STREQ(ExtraVoice(15), "SY01534O.wav");
  EXPECT_EQ(ExtraVoice(0), nullptr);
}

}  // namespace
