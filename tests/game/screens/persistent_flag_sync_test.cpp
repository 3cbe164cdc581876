/*
 * Checks how unlocks travel between the persistent word array, which outlives a game, and the
 * flags of one game, held here in an in-memory map. A pull reads flags into words, a push writes
 * words back as 0 or 1, and a merge raises words from events without lowering them. The sync calls
 * join such steps for leaving a game, starting a new one and the farewell. Sums and full scans of
 * the array or map catch words and flags that should have stayed untouched.
 */
#include "game/screens/persistent_flag_sync.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

class FakeFlags : public GameFlags {
 public:
  // Looks up without inserting, so values holds just what a test or a Set put there.
  int32_t Get(uint32_t flag) const override {
    auto it = values.find(flag);
    return it == values.end() ? 0 : it->second;
  }
  // Records the call order as well; flags a test seeds straight into values do not appear in it.
  void Set(uint32_t flag, int32_t value) override {
    values[flag] = value;
    order.push_back(flag);
  }
  std::map<uint32_t, int32_t> values;
  std::vector<uint32_t> order;
};

TEST(PersistentFlagSync, WordsAndFlagsCorrespondInBothDirections) {
  struct Pair {
    uint32_t word, flag;
  };
  // Pictures step by 5 flags a word, but by 10 from word 537 to 538. Groups take 20 words and 20
  // flags each, so group 2 position 4 is word 15 + 44 = 59 and flag 3001 + 44 = 3045.
  const Pair pairs[] = {{315, 3501}, {316, 3506}, {537, 4611}, {538, 4621}, {607, 4966},
                        {630, 306},  {631, 307},  {15, 3001},  {59, 3045},  {295, 3281}};
  for (const Pair& p : pairs) {
    PersistentFlagWords words{};
    words.word[p.word] = 7;  // any non-zero word pushes as 1
    FakeFlags flags;
    PushPersistentFlags(words, flags);
    PushFlagGroups(words, flags);
    EXPECT_EQ(flags.Get(p.flag), 1) << p.word;
    for (const auto& [flag, value] : flags.values) {
      if (flag != p.flag) {
        EXPECT_EQ(value, 0) << "word " << p.word << " also set flag " << flag;
      }
    }
    FakeFlags game;
    game.values[p.flag] = 1;
    PersistentFlagWords pulled{};
    // The pull reaches the group flags by itself, whereas pushing them takes the second call
    // above.
    PullPersistentFlags(pulled, game);
    for (uint32_t w = 0; w < kPersistentFlagWords; ++w) {
      EXPECT_EQ(pulled.word[w], w == p.word ? 1 : 0) << "flag " << p.flag << " word " << w;
    }
  }
}

TEST(PersistentFlagSync, FlagsBetweenThePictureRunsAndUnusedGroupWordsHaveNoWord) {
  FakeFlags game;
  for (uint32_t flag = 4612; flag <= 4620; ++flag) game.values[flag] = 1;
  game.values[3004] = 1;  // group 0 holds three words
  game.values[3101] = 1;  // group 5 holds one word: 3101 is position 0
  PersistentFlagWords words{};
  PullPersistentFlags(words, game);
  int set = 0;
  for (int32_t w : words.word) set += w;
  EXPECT_EQ(set, 1);
  EXPECT_EQ(words.word[115], 1);
}

TEST(PersistentFlagSync, PushMovesTheGameWideFlagsFirstThenThePicturesInWordOrder) {
  PersistentFlagWords words{};
  FakeFlags flags;
  PushPersistentFlags(words, flags);
  // Zero words are written too, so a push also clears flags: two game-wide ones, then words 315 to
  // 607, which makes 293 pictures.
  ASSERT_EQ(flags.order.size(), 2u + 293u);
  EXPECT_EQ(flags.order[0], 307u);
  EXPECT_EQ(flags.order[1], 306u);
  EXPECT_EQ(flags.order[2], 3501u);
  EXPECT_EQ(flags.order.back(), 4966u);
}

TEST(PersistentFlagSync, MergesRaiseWordsAndNeverClearThem) {
  PersistentFlagWords words{};
  words.word[16] = 1;  // group 0 position 1, set in an earlier game
  FakeFlags game;
  game.values[1248] = 1;  // group 2 position 4
  game.values[2428] = 1;  // group 14 position 1
  game.values[1098] = 1;
  game.values[1501] = 1;
  game.values[2499] = 1;
  MergeEventFlags(words, game);
  MergeMiscFlags(words, game);
  EXPECT_EQ(words.word[16], 1);
  EXPECT_EQ(words.word[59], 1);
  EXPECT_EQ(words.word[15 + 280 + 1], 1);
  EXPECT_EQ(words.word[615], 1);
  EXPECT_EQ(words.word[620], 1);
  EXPECT_EQ(words.word[629], 1);
  int set = 0;
  for (int32_t w : words.word) set += w;
  // Three group words, counting the earlier 16, and three from the other merge; a higher sum means
  // a stray word.
  EXPECT_EQ(set, 6);
}

TEST(PersistentFlagSync, WhatAGameEarnedSurvivesIntoTheNextNewGame) {
  PersistentFlagWords words{};
  FakeFlags played;
  played.values[3501] = 1;  // a picture unlocked by a script
  played.values[148] = 1;   // heroine 3 unlocked
  played.values[1030] = 1;  // an event of group 0
  SyncLeavingGame(words, played);
  EXPECT_EQ(words.word[315], 1);
  EXPECT_EQ(words.word[2], 1);
  EXPECT_EQ(words.word[15], 1);
  EXPECT_EQ(played.Get(3001), 1);  // the context holds the merged state again

  FakeFlags fresh;
  SyncNewGame(words, fresh);
  EXPECT_EQ(fresh.Get(3501), 1);
  EXPECT_EQ(fresh.Get(148), 1);
  EXPECT_EQ(fresh.Get(3001), 1);
  EXPECT_EQ(fresh.Get(1030), 0);  // the event itself stays in its game

  // The farewell merges too, but leaves the heroine words to their callers.
  PersistentFlagWords farewell{};
  FakeFlags last;
  last.values[150] = 1;
  last.values[1035] = 1;
  SyncAtFarewell(farewell, last);
  EXPECT_EQ(farewell.word[4], 0);
  EXPECT_EQ(farewell.word[16], 1);
  EXPECT_EQ(last.Get(3002), 1);
}

}  // namespace
