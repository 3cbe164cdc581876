/*
 * Keeps the list of offered chips and the table of where they sit. A position depends on the total
 * count as well as on the item number, so positions are to be looked up after the last Add. Items
 * are numbered from 1 for callers and stored from 0, which leaves 0 free to mean no item. The
 * table's sizes are checked at compile time.
 */
#include "game/work/chip_select_items.h"

namespace {

// In all layouts the items run row by row from the top, left to right within a row. Neighbouring
// rows are shifted by 75, half the 150 between chips of a row, and lie only 70 to 75 apart. Cells
// 96 high therefore overlap at their corners: in the layout for three, item 1 reaches down to 242
// while item 2 starts at 221.
constexpr ChipPosition kLayout1[] = {{350, 184}};
constexpr ChipPosition kLayout2[] = {{290, 184}, {410, 184}};
constexpr ChipPosition kLayout3[] = {{350, 146}, {275, 221}, {425, 221}};
constexpr ChipPosition kLayout4[] = {{350, 109}, {275, 184}, {425, 184}, {350, 259}};
constexpr ChipPosition kLayout5[] = {{250, 109}, {400, 109}, {325, 184}, {475, 184}, {400, 259}};
constexpr ChipPosition kLayout6[] = {{363, 70}, {288, 145}, {438, 145}, {363, 220}, {288, 295}, {438, 295}};
constexpr ChipPosition kLayout7[] = {{200, 109}, {350, 109}, {500, 109}, {275, 184},
                                     {425, 184}, {350, 259}, {500, 259}};
constexpr ChipPosition kLayout8[] = {{288, 75},  {438, 75},  {213, 145}, {363, 145},
                                     {288, 220}, {438, 220}, {363, 295}, {513, 295}};
constexpr ChipPosition kLayout9[] = {{350, 34},  {275, 109}, {425, 109}, {200, 184}, {350, 184},
                                     {500, 184}, {275, 259}, {425, 259}, {350, 334}};
constexpr ChipPosition kLayout10[] = {{275, 75},  {425, 75},  {200, 145}, {350, 145}, {500, 145},
                                      {275, 220}, {425, 220}, {200, 295}, {350, 295}, {500, 295}};
constexpr ChipPosition kLayout11[] = {{350, 34},  {275, 109}, {425, 109}, {575, 109}, {200, 184}, {350, 184},
                                      {500, 184}, {125, 259}, {275, 259}, {425, 259}, {350, 334}};
constexpr ChipPosition kLayout12[] = {{163, 75},  {313, 75},  {463, 75},  {238, 145}, {388, 145}, {538, 145},
                                      {163, 220}, {313, 220}, {463, 220}, {238, 295}, {388, 295}, {538, 295}};
constexpr ChipPosition kLayout13[] = {{200, 34},  {350, 34},  {500, 34},  {275, 109}, {425, 109},
                                      {200, 184}, {350, 184}, {500, 184}, {275, 259}, {425, 259},
                                      {200, 334}, {350, 334}, {500, 334}};
constexpr ChipPosition kLayout14[] = {{275, 34},  {425, 34},  {200, 109}, {350, 109}, {500, 109},
                                      {125, 184}, {275, 184}, {425, 184}, {575, 184}, {200, 259},
                                      {350, 259}, {500, 259}, {275, 334}, {425, 334}};
constexpr ChipPosition kLayout15[] = {{200, 34},  {350, 34},  {500, 34},  {275, 109}, {425, 109},
                                      {200, 184}, {350, 184}, {500, 184}, {125, 259}, {275, 259},
                                      {425, 259}, {575, 259}, {200, 334}, {350, 334}, {500, 334}};

// Indexed by count - 1. The assertion below checks the separate size table, not this one, so the
// order here has to be kept by hand: two swapped entries would still compile.
constexpr const ChipPosition* kLayouts[kMaxChipItems] = {
    kLayout1, kLayout2,  kLayout3,  kLayout4,  kLayout5,  kLayout6,  kLayout7, kLayout8,
    kLayout9, kLayout10, kLayout11, kLayout12, kLayout13, kLayout14, kLayout15};

// Takes the length from the array's type, which the plain pointers in kLayouts no longer carry.
template <int32_t N>
constexpr int32_t Items(const ChipPosition (&)[N]) {
  return N;
}
constexpr int32_t kLayoutSizes[kMaxChipItems] = {
    Items(kLayout1), Items(kLayout2),  Items(kLayout3),  Items(kLayout4),  Items(kLayout5),
    Items(kLayout6), Items(kLayout7),  Items(kLayout8),  Items(kLayout9),  Items(kLayout10),
    Items(kLayout11), Items(kLayout12), Items(kLayout13), Items(kLayout14), Items(kLayout15)};
// Stops the build when a layout has the wrong length. Fourteen positions in kLayout15, for
// example, would let item 15 read past the end.
constexpr bool EachLayoutHoldsItsCount() {
  for (int32_t c = 1; c <= kMaxChipItems; ++c) {
    if (kLayoutSizes[c - 1] != c) return false;
  }
  return true;
}
static_assert(EachLayoutHoldsItsCount());

// Chip ids 18 and 19 are stored as 17 and 18.
constexpr int32_t kLastUnshiftedChipId = 17;

}  // namespace

const ChipPosition* ChipLayoutPositions(int32_t count) {
  // A count of 0 gives null too, so an empty panel needs its own handling in the caller.
  return count >= 1 && count <= kMaxChipItems ? kLayouts[count - 1] : nullptr;
}

void ChipSelectItems::Clear() {
  count_ = 0;
  for (int32_t& id : chipIds_) id = 0;
}

int32_t ChipSelectItems::Add(int32_t chipId) {
  // Checked before the write, which keeps the count within both the id array and the layout table.
  if (count_ == kMaxChipItems) return 0;
  // The first chip goes to slot 0 and is reported as item 1. Ids are taken as they come,
  // duplicates included.
  chipIds_[count_++] = chipId;
  return count_;
}

int32_t ChipSelectItems::ChipId(int32_t item) const {
  return item >= 1 && item <= count_ ? chipIds_[item - 1] : 0;
}

int32_t ChipSelectItems::PickedChipId(int32_t item) const {
  const int32_t id = ChipId(item);
  // 17 stays 17, 18 becomes 17 and 19 becomes 18, so a reported id does not lead back to one sheet
  // row; drawing has to use ChipId. The 0 of a missing item stays 0.
  return id > kLastUnshiftedChipId ? id - 1 : id;
}
