/*
 * Moves unlock state between the saved words and a game's flags through a few number mappings
 * shared by both directions. A pull overwrites words with what the flags say, a merge only raises
 * them, and a push writes words back into flags. The three Sync functions at the end chain these
 * steps, and their order decides whether a newly earned unlock survives.
 */
#include "game/screens/persistent_flag_sync.h"

#include "game/system/script_context.h"

namespace {

constexpr uint32_t kFirstGroupFlag = 3001;

// Picture words 315-537 stand for flags 5w + 1926, words 538-607 for 5w + 1931.
constexpr uint32_t kFirstPictureWord = 315;
constexpr uint32_t kLastPictureWord = 607;
constexpr uint32_t kSecondPictureRun = 538;
// The two runs leave a gap: word 537 gives flag 4611 and word 538 gives 4621, so flag 4616 has no
// word.
constexpr uint32_t PictureFlag(uint32_t word) {
  return 5 * word + (word < kSecondPictureRun ? 1926 : 1931);
}
static_assert(PictureFlag(315) == 3501 && PictureFlag(537) == 4611);
static_assert(PictureFlag(538) == 4621 && PictureFlag(607) == 4966);

// The two game-wide flags, in the order they move.
struct WordFlag {
  uint32_t word, flag;
};
constexpr WordFlag kGameWideFlags[] = {{631, 307}, {630, 306}};

// The position in a row picks the saved word, so reordering entries would change the meaning of
// existing saves. Short rows are filled with zeros that are not read, because kFlagGroupCounts
// limits the loop; a new entry needs its count raised too.
constexpr uint32_t kEventFlags[kFlagGroups][12] = {
    {1030, 1035, 1036},
    {1114, 1117, 1120, 1137},
    {1202, 1205, 1210, 1211, 1248, 1214, 1216, 1217, 1221, 1224, 1229, 1232},
    {1302, 1328, 1335, 1341, 1350, 1353},
    {1450, 1464, 1457},
    {1535},
    {1607, 1610, 1628, 1622, 1636},
    {1711, 1717},
    {1843, 1852},
    {1919, 1926},
    {2026, 2029, 2032},
    {2113, 2115},
    {2233, 2234, 2237},
    {2306, 2311, 2316, 2318, 2320, 2327, 2328},
    {2419, 2428},
};

// Word 615 takes flag 1098, 615 + k flag 1001 + 100k, 629 flag 2499.
constexpr uint32_t kFirstMiscWord = 615;
constexpr uint32_t kMiscWords = 15;
// For example, k = 1 gives flag 1101 and k = 13 gives 2301; the first and last words break the
// pattern.
constexpr uint32_t MiscFlag(uint32_t k) {
  return k == 0 ? 1098 : k == kMiscWords - 1 ? 2499 : 1001 + 100 * k;
}

// Words and flags both step by 20 per group, so a group can hold 20 entries before it runs into
// the next. Group 2, entry 11 is word 66 and flag 3052.
constexpr uint32_t GroupWord(uint32_t g, uint32_t j) { return FlagGroupWord(g, j); }
constexpr uint32_t GroupFlag(uint32_t g, uint32_t j) { return kFirstGroupFlag + 20 * g + j; }

int32_t AsBit(int32_t value) { return value != 0 ? 1 : 0; }

template <typename Visit>
void ForEachPersistentPair(Visit visit) {
  for (const WordFlag& pair : kGameWideFlags) {
    visit(pair.word, pair.flag);
  }
  for (uint32_t word = kFirstPictureWord; word <= kLastPictureWord; ++word) {
    visit(word, PictureFlag(word));
  }
}

template <typename Visit>
void ForEachGroupWord(Visit visit) {
  for (uint32_t g = 0; g < kFlagGroups; ++g) {
    for (uint32_t j = 0; j < kFlagGroupCounts[g]; ++j) {
      visit(g, j);
    }
  }
}

void PullHeroineUnlocks(PersistentFlagWords& words, const GameFlags& flags) {
  for (uint32_t i = 0; i < kHeroineUnlockWords; ++i) {
    words.word[i] = AsBit(flags.Get(kFirstHeroineUnlockFlag + i));
  }
}

}  // namespace

int32_t ContextFlags::Get(uint32_t flag) const {
  // Starts at 0, so a read that delivers nothing counts as a cleared flag.
  int32_t value = 0;
  context_.GetInt(kScriptFlag, flag, &value);
  return value;
}

void ContextFlags::Set(uint32_t flag, int32_t value) { context_.SetInt(kScriptFlag, flag, value); }

void PushPersistentFlags(const PersistentFlagWords& words, GameFlags& flags) {
  ForEachPersistentPair(
      [&](uint32_t word, uint32_t flag) { flags.Set(flag, AsBit(words.word[word])); });
}

// This can also clear words: a flag at 0 sets its word to 0. It relies on the flags having been
// filled from the words earlier, as SyncNewGame does.
void PullPersistentFlags(PersistentFlagWords& words, const GameFlags& flags) {
  ForEachGroupWord(
      [&](uint32_t g, uint32_t j) { words.word[GroupWord(g, j)] = AsBit(flags.Get(GroupFlag(g, j))); });
  ForEachPersistentPair(
      [&](uint32_t word, uint32_t flag) { words.word[word] = AsBit(flags.Get(flag)); });
}

void PushFlagGroups(const PersistentFlagWords& words, GameFlags& flags) {
  ForEachGroupWord(
      [&](uint32_t g, uint32_t j) { flags.Set(GroupFlag(g, j), AsBit(words.word[GroupWord(g, j)])); });
}

void MergeEventFlags(PersistentFlagWords& words, const GameFlags& flags) {
  ForEachGroupWord([&](uint32_t g, uint32_t j) {
    if (flags.Get(kEventFlags[g][j]) != 0) {
      words.word[GroupWord(g, j)] = 1;
    }
  });
}

void MergeMiscFlags(PersistentFlagWords& words, const GameFlags& flags) {
  for (uint32_t k = 0; k < kMiscWords; ++k) {
    if (flags.Get(MiscFlag(k)) != 0) {
      words.word[kFirstMiscWord + k] = 1;
    }
  }
}

// The event merge must follow the pull, which would otherwise overwrite it. With flag 1030 set but
// 3001 still clear, the pull sets word 15 to 0, the merge raises it to 1, and the push then sets
// flag 3001.
void SyncLeavingGame(PersistentFlagWords& words, GameFlags& flags) {
  PullHeroineUnlocks(words, flags);
  PullPersistentFlags(words, flags);
  MergeMiscFlags(words, flags);
  MergeEventFlags(words, flags);
  PushFlagGroups(words, flags);
  PushPersistentFlags(words, flags);
}

// Unlike SyncLeavingGame, this leaves the heroine unlock words as they are and does not write the
// picture and game-wide flags back.
void SyncAtFarewell(PersistentFlagWords& words, GameFlags& flags) {
  PullPersistentFlags(words, flags);
  MergeMiscFlags(words, flags);
  MergeEventFlags(words, flags);
  PushFlagGroups(words, flags);
}

// Words 615-629 are not handed over; the new game starts with their flags as the context has them.
void SyncNewGame(const PersistentFlagWords& words, GameFlags& flags) {
  for (uint32_t i = 0; i < kHeroineUnlockWords; ++i) {
    flags.Set(kFirstHeroineUnlockFlag + i, AsBit(words.word[i]));
  }
  PushPersistentFlags(words, flags);
  PushFlagGroups(words, flags);
}
