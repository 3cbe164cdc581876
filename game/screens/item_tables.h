#pragma once
// The items page's game data: the eight items and what a click on each does,
// the demo movies, the names and texts of the usable items, the slots they
// fill and the cells of the item sheet.
#include <cstdint>

class GameFlags;

inline constexpr int32_t kItemSlots = 8;
inline constexpr int32_t kItemEntries = 8;
inline constexpr int32_t kMovieEntries = 5;
inline constexpr int32_t kUsableItems = 3;
inline constexpr int32_t kItemCellWidth = 188;
inline constexpr int32_t kItemCellHeight = 78;

enum class ItemAction { kMovieShelf, kSchedule, kDescription, kUse };

struct ItemEntry {
  int32_t id;
  uint32_t flag;  // shown while set; 0: always
  ItemAction action;
};

struct MovieEntry {
  int32_t id;
  const char* file;
  uint32_t flag;  // shown while set; 0: always
  const char* title;
};

struct UsableItem {
  int32_t id;
  const char* name;
  const char* text;  // the description shown before the question
};

// In id order.
extern const ItemEntry kItemTable[kItemEntries];
extern const MovieEntry kMovieTable[kMovieEntries];
// The usable items in the order 3, 6, 8.
extern const UsableItem ItemTable[kUsableItems];

// Null for an id without an entry.
const ItemEntry* FindItem(int32_t id);
const MovieEntry* FindMovie(int32_t id);
const UsableItem* FindUsableItem(int32_t id);

// The shown items in slot order and the shown movies, in id order.
struct ItemSlots {
  int32_t slotItem[kItemSlots];
  int32_t itemCount;
  int32_t movieList[kMovieEntries];
  int32_t movieCount;
};
ItemSlots FillItemSlots(const GameFlags& flags);

struct ItemPoint {
  int32_t x, y;
};
enum class ItemLook { kNormal, kHover, kPressed };

// Slot k (0-7) on the screen.
ItemPoint ItemSlotPlace(int32_t k);
// The cell of item or movie id (1-13) in the item sheet.
ItemPoint ItemCell(int32_t id, ItemLook look);
