// The items page's tables: which items and movies the flags show and in
// which slots, the usable items' texts, the slot places and the sheet cells.
#include "game/screens/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "game/screens/persistent_flag_sync.h"

namespace {

// A flag store in memory: membership in the set is the value, so a nonzero value reads back as 1
// and storing 0 removes the flag.
class SetFlags final : public GameFlags {
 public:
  explicit SetFlags(std::set<uint32_t> on) : on_(std::move(on)) {}
  int32_t Get(uint32_t flag) const override { return on_.count(flag) ? 1 : 0; }
  void Set(uint32_t flag, int32_t value) override {
    if (value) on_.insert(flag); else on_.erase(flag);
  }

 private:
  std::set<uint32_t> on_;
};

// Items 1 and 2 and movies 9 and 10 need no flag. The order comes from the ids and not from the
// flags: 2513 is the highest of the six item flags, yet its item 3 comes first after the two fixed
// ones. Neighbouring flags can feed different lists, as 2512 adds movie 13 and 2513 adds item 3.
TEST(ItemTables, FlagsFillTheSlotsInIdOrder) {
  struct Case {
    std::set<uint32_t> flags;
    std::vector<int32_t> items, movies;
  } cases[] = {
      {{}, {1, 2}, {9, 10}},
      {{2513}, {1, 2, 3}, {9, 10}},
      {{2017, 1099}, {1, 2, 7, 8}, {9, 10}},
      {{2513, 2408, 2013, 1933, 1099, 2017}, {1, 2, 3, 4, 5, 6, 7, 8}, {9, 10}},
      {{2512}, {1, 2}, {9, 10, 13}},
      {{2510, 2511, 2512, 2408}, {1, 2, 4}, {9, 10, 11, 12, 13}},
      // Neighbouring flags show nothing.
      {{2514, 2409, 2012, 1934, 1098, 2018, 2509}, {1, 2}, {9, 10}},
  };
  for (const Case& c : cases) {
    const ItemSlots slots = FillItemSlots(SetFlags(c.flags));
    // Only the first itemCount entries are compared, so what the slots behind the count hold is
    // left open.
    EXPECT_EQ(std::vector<int32_t>(slots.slotItem, slots.slotItem + slots.itemCount), c.items);
    EXPECT_EQ(std::vector<int32_t>(slots.movieList, slots.movieList + slots.movieCount), c.movies);
  }
}

TEST(ItemTables, EveryIdHasOneActionAndTheUsableOnesTheirTexts) {
  struct Case {
    int32_t id;
    ItemAction action;
  } cases[] = {
      {1, ItemAction::kMovieShelf},  {2, ItemAction::kSchedule},    {3, ItemAction::kUse},
      {4, ItemAction::kDescription}, {5, ItemAction::kDescription}, {6, ItemAction::kUse},
      {7, ItemAction::kDescription}, {8, ItemAction::kUse},
  };
  for (const Case& c : cases) {
    const ItemEntry* entry = FindItem(c.id);
    // This has to stop the test on failure, because the next line reads through the pointer.
    ASSERT_NE(entry, nullptr) << c.id;
    EXPECT_EQ(entry->action, c.action) << c.id;
    const UsableItem* usable = FindUsableItem(c.id);
    // Usable texts must exist for exactly the ids whose action is kUse, so changing an action
    // means changing the text table too.
    EXPECT_EQ(usable != nullptr, c.action == ItemAction::kUse) << c.id;
    if (usable) {
      EXPECT_GT(std::strlen(usable->name), 0u) << c.id;
      EXPECT_GT(std::strlen(usable->text), 0u) << c.id;
    }
  }
  EXPECT_EQ(FindItem(0), nullptr);
  // Id 9 is the first movie; items and movies share one run of numbers but are looked up
  // separately.
  EXPECT_EQ(FindItem(9), nullptr);
  // Rows hold only usable items, so a row's index is not its item id.
  EXPECT_EQ(ItemTable[0].id, 3);
  EXPECT_EQ(ItemTable[1].id, 6);
  EXPECT_EQ(ItemTable[2].id, 8);
  EXPECT_STRNE(ItemTable[0].name, ItemTable[1].name);
  EXPECT_STRNE(ItemTable[1].text, ItemTable[2].text);
}

TEST(ItemTables, MoviesHaveTheirFilesAndTitles) {
  const char* files[] = {"MOVIE01.mpg", "MOVIE02.mpg", "MOVIE03.mpg", "MOVIE04.mpg", "MOVIE05.mpg"};
  std::set<std::string> titles;
  for (int32_t id = 9; id <= 13; ++id) {
    const MovieEntry* movie = FindMovie(id);
    ASSERT_NE(movie, nullptr) << id;
    EXPECT_STREQ(movie->file, files[id - 9]);
    titles.insert(movie->title);
  }
  // A set drops duplicates, so five entries prove that no two movies share a title.
  EXPECT_EQ(titles.size(), 5u);
  EXPECT_EQ(FindMovie(8), nullptr);
  EXPECT_EQ(FindMovie(14), nullptr);
}

// Slots fill downwards in columns of two: x is 14 + 188 * (k / 2) and y is 200 + 86 * (k % 2), so
// slot 7 stands at 578, 286. In the sheet each id has a row of 78 pixels and each look a column of
// 188, so id 8 pressed is at 3 * 188 = 564 and 7 * 78 = 546.
TEST(ItemTables, SlotPlacesAndSheetCells) {
  struct Place {
    int32_t k, x, y;
  } places[] = {{0, 14, 200}, {1, 14, 286}, {2, 202, 200}, {3, 202, 286}, {6, 578, 200}, {7, 578, 286}};
  for (const Place& p : places) {
    EXPECT_EQ(ItemSlotPlace(p.k).x, p.x) << p.k;
    EXPECT_EQ(ItemSlotPlace(p.k).y, p.y) << p.k;
  }
  struct Cell {
    int32_t id;
    ItemLook look;
    int32_t x, y;
  } cells[] = {{1, ItemLook::kNormal, 0, 0},      {2, ItemLook::kHover, 188, 78},
               {8, ItemLook::kPressed, 564, 546}, {13, ItemLook::kNormal, 0, 936}};
  for (const Cell& c : cells) {
    EXPECT_EQ(ItemCell(c.id, c.look).x, c.x) << c.id;
    EXPECT_EQ(ItemCell(c.id, c.look).y, c.y) << c.id;
  }
}

}  // namespace
