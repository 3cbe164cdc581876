#pragma once
// What the snapshot and capture derive from a layer's requests: the world
// matrix, the effective colour and tone, the blend mode in use and the
// texture view, parents before children. Under the layer-list lock.
#include "plugin/video.h"
#include "video/layer_platform.h"

// Transform when dirty 0x01 is set on the record or an ancestor.
void DeriveTransform(LayerRecord* record, LayerPlatform& platform);
void DeriveColour(LayerRecord* record);  // dirty 0x02
void DeriveTone(LayerRecord* record);    // dirty 0x04
void DeriveBlendMode(LayerRecord* record);
void DeriveView(LayerRecord* record, LayerPlatform& platform);  // dirty 0x10

// Transform, colour, tone (unless left out), blend mode and view, in that order.
void DeriveLayer(LayerRecord* record, LayerPlatform& platform, bool withTone);
