#pragma once
// One standing-character slot's layers: a canvas that carries the place and
// the alpha, with the picture (and its mouth animation) as its child.
#include <cstdint>

#include "game/system/game_layers.h"

class BustupLayer {
 public:
  BustupLayer(int32_t width, int32_t height, int32_t order, const char* name, int32_t imageOrder,
              const char* imageName);

  _FILESURFACE& Picture() { return image.GetSurface(); }

  // Declared canvas first: the image goes first.
  _SURFACELAYER canvas;
  _FILELAYER image;
  int32_t appliedEffect = 0;  // the display effect last applied to the picture, 0 none
};
