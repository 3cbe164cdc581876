#pragma once
// The stage of the work scenes' chip figures: a 600x226 backdrop in a frame,
// eight figure layers and the nine cell sheets the scenes draw from, loaded
// once with the scene. Members are built in the order below and released in
// the reverse order.
#include <cstdint>

#include "game/system/game_layers.h"

inline constexpr int32_t kChipPanelParts = 8;
inline constexpr int32_t kChipBackgroundNameSize = 64;

// The preloaded sheets, in load order.
enum class ChipSheet : int32_t {
  kDishOptions,     // "ch_d_opt"
  kDishWasher,      // "ch_d_z"
  kDishPlatesB,     // "ch_d_zb"
  kDishPlatesA,     // "ch_d_za"
  kWaiter,          // "ch_w_z"
  kCashier,         // "ch_c_z"
  kCashierOptions,  // "ch_c_opt"
  kPc,              // "ch_rc_z"
  kMoodIcons,       // "ch_e_opt"
  kCount
};

class ChipPanel {
 public:
  ChipPanel();
  ChipPanel(const ChipPanel&) = delete;
  ChipPanel& operator=(const ChipPanel&) = delete;

  // The backdrop of support job `code` 1-6 in `variant` 0-1, loaded only when
  // its name differs from the one shown; then backdrop and frame are shown.
  // 0 (nothing changes) outside the table.
  int SetBackground(int32_t code, int32_t variant);
  // Backdrop and frame hidden, every part hidden and moved to (0, 0).
  void Hide();

  // Figure layer 1-8, null outside.
  _FILELAYER* Part(int32_t number);
  _FILESURFACE& Sheet(ChipSheet sheet) { return sheets_[int32_t(sheet)]; }
  // The backdrop picture now loaded, empty before the first.
  const char* BackgroundName() const { return backgroundName_; }

 private:
  _FILELAYER backdrop_;
  _FILELAYER frame_;
  _FILELAYER parts_[kChipPanelParts];
  _FILESURFACE sheets_[int32_t(ChipSheet::kCount)];
  char backgroundName_[kChipBackgroundNameSize] = {};
};
