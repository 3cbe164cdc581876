/*
 * Flattens a layer record into the plain values of an info query, reading requested values rather
 * than derived ones.
 */
#include "video/layer_info.h"

#include <cstring>

void FillLayerInfo(const LayerRecord& record, LayerInfo* out) {
  out->number = int32_t(record.number);
  // 0 stands for a top-level layer.
  out->parent = record.parent ? int32_t(record.parent->number) : 0;
  out->childCount = record.childCount;
  // A layer without a texture reports as not visible even when no hidden bit is set.
  out->visible = record.holder && record.holder->texture && record.hidden == 0 ? 1 : 0;
  std::memcpy(out->position, record.position, sizeof out->position);
  std::memcpy(out->rotationPivot, record.rotationPivot, sizeof out->rotationPivot);
  std::memcpy(out->scalePivot, record.scalePivot, sizeof out->scalePivot);
  std::memcpy(out->rotationAngles, record.rotationAngles, sizeof out->rotationAngles);
  // Factors are reported in percent: 1.5 becomes 150.
  out->scaleX = record.scale[0] * 100.0f;
  out->scaleY = record.scale[1] * 100.0f;
  // Blue first: read as a u32 this is 0x00RRGGBB.
  out->colour[0] = uint8_t(record.colour[2] * 255.0f);
  // The cast truncates, so 0.5 becomes 127; components must lie within 0 to 1 to fit the byte.
  out->colour[1] = uint8_t(record.colour[1] * 255.0f);
  out->colour[2] = uint8_t(record.colour[0] * 255.0f);
  out->blendRequested = record.blendRequested;
  out->alpha = int32_t(record.colour[3] * 255.0f);
  out->shown = record.shown;
  std::memcpy(out->name, record.name, sizeof out->name);
}
