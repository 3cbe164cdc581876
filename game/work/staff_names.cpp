/*
 * Looks up display names in a fixed table by 1-based number, giving an empty string when out of
 * range.
 */
#include "game/work/staff_names.h"

namespace {

constexpr int32_t kHeroines = 15;

const char* const kNames[kHeroines] = {"藤宮 ひなた", "三条 さくら", "北村 美咲", "西野 遥",   "東 千尋",
                                       "南 葵",       "早瀬 結衣",   "森本 真帆", "青木 奈々", "白石 彩",
                                       "川島 詩織",   "高原 梨花",   "岬 菜摘",   "水野 香織", "月岡 すみれ"};

}  // namespace

const char* HeroineFullName(int32_t heroine) { return heroine >= 1 && heroine <= kHeroines ? kNames[heroine - 1] : ""; }

// Rows count from 0, so row 1 is number 2; row 0 gives "".
const char* StaffFullName(int32_t row) { return row >= 1 && row <= 13 ? HeroineFullName(row + 1) : ""; }
