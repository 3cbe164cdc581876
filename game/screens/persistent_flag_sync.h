#pragma once
// What outlives a playthrough: the persistent flag words kept in the system
// data, and the moves between them and the flags of a game's script context.
#include <cstdint>

class ScriptContext;

inline constexpr uint32_t kPersistentFlagWords = 632;

// The flags of one game (flag values read as 0 or 1).
class GameFlags {
 public:
  virtual ~GameFlags() = default;
  virtual int32_t Get(uint32_t flag) const = 0;
  virtual void Set(uint32_t flag, int32_t value) = 0;
};

// The flags of a script context.
class ContextFlags : public GameFlags {
 public:
  explicit ContextFlags(ScriptContext& context) : context_(context) {}
  int32_t Get(uint32_t flag) const override;
  void Set(uint32_t flag, int32_t value) override;

 private:
  ScriptContext& context_;
};

struct PersistentFlagWords {
  int32_t word[kPersistentFlagWords];
};
static_assert(sizeof(PersistentFlagWords) == kPersistentFlagWords * 4);

// Fifteen groups of event words, one per heroine: group g at word 15 + 20g,
// of which its first kFlagGroupCounts[g] words are in use.
inline constexpr uint32_t kFlagGroups = 15;
inline constexpr uint32_t kFlagGroupCounts[kFlagGroups] = {3, 4, 12, 6, 3, 1, 5, 2, 2, 2, 3, 2, 3, 7, 2};
constexpr uint32_t FlagGroupWord(uint32_t group, uint32_t j) { return 15 + 20 * group + j; }

// Words 0-14, the heroine unlocks, and their flags 146-160.
inline constexpr uint32_t kHeroineUnlockWords = 15;
inline constexpr uint32_t kFirstHeroineUnlockFlag = 146;

// Flags 306 and 307 and the 293 picture flags from their words.
void PushPersistentFlags(const PersistentFlagWords& words, GameFlags& flags);
// The fifteen event groups, then the words of PushPersistentFlags, from the flags.
void PullPersistentFlags(PersistentFlagWords& words, const GameFlags& flags);
// The fifteen event groups from their words into flags 3001 + 20g + j.
void PushFlagGroups(const PersistentFlagWords& words, GameFlags& flags);
// Raises the group words whose event flags this game set; never clears one.
void MergeEventFlags(PersistentFlagWords& words, const GameFlags& flags);
// Raises words 615-629 from their flags; never clears one.
void MergeMiscFlags(PersistentFlagWords& words, const GameFlags& flags);

// When a game is left (the return to the title, a load): every word taken in
// and merged, then the context given the merged state again.
void SyncLeavingGame(PersistentFlagWords& words, GameFlags& flags);
// The farewell after a confirmed quit: taken in and merged, groups pushed back.
void SyncAtFarewell(PersistentFlagWords& words, GameFlags& flags);
// A new game: the unlocks, the pictures and the groups into the context.
void SyncNewGame(const PersistentFlagWords& words, GameFlags& flags);
