/*
 * Holds the fixed tables of the items page and turns ids into entries, slots and sheet cells.
 * FillItemSlots packs the ids whose flag allows them in table order, so reordering a table
 * reorders the page.
 */
#include "game/screens/item_tables.h"

#include "game/screens/persistent_flag_sync.h"

const ItemEntry kItemTable[kItemEntries] = {
    {1, 0, ItemAction::kMovieShelf},     {2, 0, ItemAction::kSchedule},
    {3, 2513, ItemAction::kUse},         {4, 2408, ItemAction::kDescription},
    {5, 2013, ItemAction::kDescription}, {6, 1933, ItemAction::kUse},
    {7, 1099, ItemAction::kDescription}, {8, 2017, ItemAction::kUse},
};

const MovieEntry kMovieTable[kMovieEntries] = {
    {9, "MOVIE01.mpg", 0, "『夏色カフェテリア』"},
    {10, "MOVIE02.mpg", 0, "『星降る坂道』"},
    {11, "MOVIE03.mpg", 2510, "『潮騒ノート』"},
    {12, "MOVIE04.mpg", 2511, "『約束の灯台』"},
    {13, "MOVIE05.mpg", 2512, "『ひまわり通信』"},
};

const UsableItem ItemTable[kUsableItems] = {
    {3, "古びた合鍵", "店の裏口の合鍵。いつの間にかポケットに入っていた。"},
    {6, "手書きの地図", "誰かが描いた町の地図。印がひとつだけ付いている。"},
    {8, "水色の封筒", "差出人の名前がない封筒。まだ封は切られていない。"},
};

namespace {

constexpr int32_t kSlotLeft = 14, kSlotTop = 200;
constexpr int32_t kSlotColumnWidth = 188, kSlotRowHeight = 86;
constexpr int32_t kHoverColumn = 188, kPressedColumn = 564;

bool Shown(const GameFlags& flags, uint32_t flag) { return flag == 0 || flags.Get(flag) != 0; }

}  // namespace

// A plain search, so ids need not be consecutive.
const ItemEntry* FindItem(int32_t id) {
  for (const ItemEntry& entry : kItemTable)
    if (entry.id == id) return &entry;
  return nullptr;
}

const MovieEntry* FindMovie(int32_t id) {
  for (const MovieEntry& entry : kMovieTable)
    if (entry.id == id) return &entry;
  return nullptr;
}

const UsableItem* FindUsableItem(int32_t id) {
  for (const UsableItem& item : ItemTable)
    if (item.id == id) return &item;
  return nullptr;
}

// Hidden entries leave no gap: with item 3 hidden, item 4 takes the third slot. The arrays are
// filled without a bounds check, so kItemEntries must not exceed kItemSlots.
ItemSlots FillItemSlots(const GameFlags& flags) {
  ItemSlots slots{};
  for (const ItemEntry& entry : kItemTable)
    if (Shown(flags, entry.flag)) slots.slotItem[slots.itemCount++] = entry.id;
  for (const MovieEntry& entry : kMovieTable)
    if (Shown(flags, entry.flag)) slots.movieList[slots.movieCount++] = entry.id;
  return slots;
}

// Slots run down and then right, two to a column: slot 5 is column 2, row 1, at 390, 286.
ItemPoint ItemSlotPlace(int32_t k) {
  return {kSlotLeft + kSlotColumnWidth * (k / 2), kSlotTop + kSlotRowHeight * (k % 2)};
}

// Movie ids follow the item ids in the same sheet: id 9 under the mouse is the cell at 188, 624.
ItemPoint ItemCell(int32_t id, ItemLook look) {
  const int32_t column = look == ItemLook::kNormal ? 0 : look == ItemLook::kHover ? kHoverColumn : kPressedColumn;
  return {column, (id - 1) * kItemCellHeight};
}
