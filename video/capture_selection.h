#pragma once
// Which layers a capture of the selection draws: bit 0 of the flags selects
// only a visible layer (hidden itself, or with bit 1 also through an
// ancestor, is not), bit 1 selects the children of a selected layer the
// same way by their numbers, recursively. Under the layer-list lock.
#include <cstdint>

#include "video/layer_list.h"

void SelectForCapture(const LayerList& list, LayerRecord* record, uint32_t flags);
