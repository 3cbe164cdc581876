/*
 * Builds a slot's two layers, then attaches the image so that it follows the canvas.
 */
#include "game/scenario/bustup_layer.h"

BustupLayer::BustupLayer(int32_t width, int32_t height, int32_t order, const char* name, int32_t imageOrder,
                         const char* imageName)
    : canvas(width, height, order, name), image(width, height, imageOrder, imageName) {
  canvas.AddChild(&image);
}
