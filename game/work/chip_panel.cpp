/*
 * Builds the sheets and layers once, all layers hidden, and afterwards changes only the backdrop
 * picture. SetBackground turns code and variant into a picture name, reloads if it differs from
 * the remembered one, then shows backdrop and frame. Hide keeps the picture and its name, so
 * asking for the same backdrop again only shows it. Parts are never shown here: callers fetch them
 * through Part, draw them from a Sheet and show them themselves.
 */
#include "game/work/chip_panel.h"

#include <cstring>

namespace {

constexpr int32_t kBackdropX = 100, kBackdropY = 197;
constexpr int32_t kFrameX = 72, kFrameY = 192;

// Must follow the order of ChipSheet, since the constructor loads by index and Sheet reads by enum
// value.
constexpr const char* kSheetNames[int32_t(ChipSheet::kCount)] = {
    "ch_d_opt", "ch_d_z", "ch_d_zb", "ch_d_za", "ch_w_z", "ch_c_z", "ch_c_opt", "ch_rc_z", "ch_e_opt"};

// By support job code 1-6 and variant 0-1; "" where a job has one backdrop.
constexpr int32_t kBackdropCodes = 6;
constexpr const char* kBackdropNames[kBackdropCodes][2] = {
    {"ch_w_bg1", "ch_w_bg2"}, {"ch_c_bg1", "ch_c_bg2"}, {"ch_d_bg1", ""},
    {"ch_rcbg1", "ch_rcbg2"}, {"ch_wh_bg", ""},         {"ch_clbg1", "ch_clbg2"}};

}  // namespace

ChipPanel::ChipPanel()
    : backdrop_(600, 226, 1000001, "CH_CHIPBACK"),
      frame_("fr_rc001", 1006000, "CH_BGFRAME"),
      parts_{{143, 165, 1000100, "CH_CHIPPARTS1"}, {143, 165, 1000200, "CH_CHIPPARTS2"},
             {143, 165, 1000300, "CH_CHIPPARTS3"}, {143, 165, 1000400, "CH_CHIPPARTS4"},
             {143, 165, 1000500, "CH_CHIPPARTS5"}, {143, 165, 1000600, "CH_CHIPPARTS6"},
             {143, 165, 1000700, "CH_CHIPPARTS7"}, {143, 165, 1000800, "CH_CHIPPARTS8"}} {
  for (int32_t i = 0; i < int32_t(ChipSheet::kCount); ++i) sheets_[i].Load(kSheetNames[i]);
  backdrop_.SetPosition(kBackdropX, kBackdropY);
  frame_.SetPosition(kFrameX, kFrameY);
  backdrop_.Show(0);
  frame_.Show(0);
  for (_FILELAYER& part : parts_) part.Show(0);
}

int ChipPanel::SetBackground(int32_t code, int32_t variant) {
  // Both values index the name table, so they are checked before any layer is touched. Code 6 with
  // variant 1 reads row 5, column 1.
  if (code < 1 || code > kBackdropCodes || variant < 0 || variant > 1) return 0;
  const char* name = kBackdropNames[code - 1][variant];
  if (std::strcmp(name, backgroundName_) != 0) {
    // Cleared first, so that a name without picture leaves the backdrop empty.
    backdrop_.GetSurface().SetAlphaAll(0);
    backdrop_.GetSurface().LoadInto(name);
    // The table's names have at most eight characters and fit the 64-byte buffer; the copy itself
    // checks no length.
    std::strcpy(backgroundName_, name);
  }
  backdrop_.Show(1);
  frame_.Show(1);
  return 1;
}

void ChipPanel::Hide() {
  backdrop_.Show(0);
  frame_.Show(0);
  for (_FILELAYER& part : parts_) {
    part.Show(0);
    part.SetPosition(0, 0);
  }
}

_FILELAYER* ChipPanel::Part(int32_t number) {
  return number >= 1 && number <= kChipPanelParts ? &parts_[number - 1] : nullptr;
}
