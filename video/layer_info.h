#pragma once
// What the info queries expose of a record.
#include "plugin/video.h"

void FillLayerInfo(const LayerRecord& record, LayerInfo* out);
