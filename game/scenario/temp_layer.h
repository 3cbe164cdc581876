#pragma once
// The scene's temp layer "EF_TEMPLAYER": a second full-screen picture that
// screens park at one of six depths.
#include <cstdint>

#include "game/system/game_layers.h"

class TempLayer {
 public:
  TempLayer();

  // Opaque black, hidden, at alpha 255, unmoved, unscaled and unrotated.
  void Reset();
  // Without a picture, colour -1 captures the screen and another colour
  // fills the layer; a picture (".MCG" added unless present) must exist.
  int Load(int32_t colour, const char* picture);
  // Moves the layer to the order of `index` (0..5); 0 when it is there
  // already or the index is none of them.
  int SetOrder(int32_t index);
  int32_t Index() const { return index_; }
  // Shows the layer at `alpha`.
  void Show(int32_t alpha);
  _FILELAYER& Layer() { return layer_; }

 private:
  _FILELAYER layer_;
  int32_t index_ = 0;
};
