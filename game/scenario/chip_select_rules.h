#pragma once
// Rules of the chip-select commands without the panel: which chips each
// command offers from the story flags, the hire flags and the date, what a
// command settles at once when it offers none, and where a pick is stored.
// Chips 1-15 are the staff rows 0-14 (chip = row + 1); 16-19 are further
// chips of the sheet.
#include <cstdint>

#include "game/work/chip_select_items.h"
#include "game/work/work_variables.h"

// The commands' result registers and flags.
inline constexpr uint32_t kChipSelect6Register = 169;
inline constexpr uint32_t kChipSelect7Register = 170;
inline constexpr uint32_t kChipSelectResultRegister = 505;  // commands 8, 9, 14, 16
inline constexpr uint32_t kChipSelect7EventFlag = 211;
inline constexpr uint32_t kChipSelectDoneFlag = 228;
inline constexpr uint32_t kStaffAtHandFlag = 2614;  // command 16

// The chips a command offers, in panel order; none means the command settled
// its result in the variables and shows no panel.
struct ChipOffer {
  int32_t count = 0;
  int32_t chips[kMaxChipItems] = {};
  bool flipIn = true;  // command 16 shows its chips at once

  // A sixteenth chip is dropped: the panel holds fifteen.
  void Add(int32_t chip) {
    if (count < kMaxChipItems) chips[count++] = chip;
  }
};

// The offer of command 6, 7, 8, 9, 14 or 16; settling writes and offering
// writes (commands 14 and 16) are made in `vars`. Other ids offer nothing
// and write nothing.
ChipOffer ChipSelectOffer(int32_t commandId, WorkVariables& vars);

// Stores the pick of command `commandId`: `pickedId` is the chip id as the
// panel reports it (chips above 17 one lower).
void StoreChipPick(int32_t commandId, int32_t pickedId, WorkVariables& vars);
