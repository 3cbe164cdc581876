#pragma once
// The chip-select panel: up to fifteen chips, 96x96 cells of one sheet, on an
// 800x600 canvas for the player to pick one, with a flip-in opening and a
// reveal after the pick. The chip commands fill and open it, the scenario
// loop tracks the chip under the mouse. Chip layers are made when first used
// and deleted by Clear.
#include <cstdint>
#include <memory>

#include "game/system/game_layers.h"
#include "game/work/chip_select_items.h"

class _INPUTSTATE;

class ChipSelectPanel {
 public:
  ChipSelectPanel();
  ~ChipSelectPanel();
  ChipSelectPanel(const ChipSelectPanel&) = delete;
  ChipSelectPanel& operator=(const ChipSelectPanel&) = delete;

  // Every chip layer deleted, the panel hidden, count and hovered item 0; 1.
  int Clear();
  // The next item shows the chip's normal cell: 1, or 0 when the panel
  // already holds fifteen (nothing changes).
  int AddChip(int32_t chipId);
  // Shows the panel and places the items for the count; 1.
  int Layout();
  // The first item under the point becomes the hovered one (hovered cell),
  // the one it replaces is drawn normal again; 0 when none is hit.
  int HoverAt(int32_t x, int32_t y);
  // The opening: 1 when every chip is face-up, 0 when the frame pump failed.
  int PlayFlipIn(_INPUTSTATE& input);
  // The reveal of the hovered item as the picked one: 1, 0 when the frame
  // pump failed.
  int PlayReveal(_INPUTSTATE& input);
  // The hovered item's chip id as a pick reports it (ids above 17 one lower),
  // 0 when none is hovered.
  int32_t GetHoveredChip() const;
  void SetVisible(int32_t flag);
  // The scenario loop's name for SetVisible.
  void Show(int32_t flag) { SetVisible(flag); }
  int32_t GetCount() const { return items_.Count(); }

 private:
  enum class Face { kNormal, kHovered, kPicked, kBack };
  void Draw(int32_t item, Face face);
  _FILELAYER& Chip(int32_t item) { return *chips_[item - 1]; }
  void DeleteChips();

  _SURFACELAYER panel_;
  _FILESURFACE sheet_;
  std::unique_ptr<_FILELAYER> chips_[kMaxChipItems];
  ChipSelectItems items_;  // the count and each item's chip id
  int32_t hovered_ = 0;
};
