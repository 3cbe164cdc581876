/*
 * Changes to a layer's look are written into its LayerRecord here, not sent to the driver. The
 * setters take the layer-list lock, find the record by number and convert the request where it
 * needs another unit or range. Where values are compared with the stored ones, a dirty bit is
 * raised only on a difference. Position feeds rotation: a move also reruns the rotation request of
 * a layer turned about x or y.
 */
#include "video/layer_setters.h"

#include <cstring>

#include "video/layer_list.h"
#include "video/transform/layer_transform.h"

namespace {

// The comparison is exact, with no tolerance: -0.0 equals 0.0, while a NaN differs even from
// itself and so counts as a change on each call.
bool SameFloats(const float* a, const float* b, int count) {
  for (int i = 0; i < count; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Stores values when any differs; answers whether it did.
bool StoreIfChanged(float* stored, const float* values, int count) {
  if (SameFloats(stored, values, count)) return false;
  std::memcpy(stored, values, sizeof(float) * size_t(count));
  return true;
}

}  // namespace

// Only bit 0 of flags reaches ApplyVisibility, so a caller cannot set off the recompute-only code
// in bit 31. Flags 3 shows the layer, 2 hides it.
int LayerSetters::ShowLayer(uint32_t number, uint32_t flags) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  ApplyVisibility(record, flags & 1);
  return 0;
}

int LayerSetters::SetSourceRect(uint32_t number, const SurfaceRect* rect) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  // A placeholder has no surface to measure the rectangle against.
  if (!record || !record->shown) return -1;
  const auto* picture = static_cast<const SurfaceObject*>(record->shown->picture);
  const SurfaceRect whole{0, 0, picture->width, picture->height};
  const SurfaceRect& r = rect ? *rect : whole;
  // The unsigned casts refuse reversed edges with the same test: left 10 and right 5 give -5,
  // which becomes 4294967291 and exceeds the width. A refusal leaves the stored rectangle
  // untouched.
  if (uint32_t(r.right - r.left) > uint32_t(picture->width) ||
      uint32_t(r.bottom - r.top) > uint32_t(picture->height))
    return -1;
  record->sourceRect[0] = float(r.left);
  record->sourceRect[1] = float(r.top);
  record->sourceRect[2] = float(r.right);
  record->sourceRect[3] = float(r.bottom);
  record->dirty |= kLayerDirtySource;
  return 0;
}

int LayerSetters::SetBlendMode(uint32_t number, int32_t mode) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  if (record->blendRequested != mode) {
    record->blendRequested = mode;
    record->dirty |= kLayerDirtyBlend;
  }
  return 0;
}

int LayerSetters::SetAlpha(uint32_t number, int32_t alpha) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  const float value = AlphaFromByte(alpha);
  // Alpha is the fourth float of the array whose first three SetColour fills; both raise the same
  // dirty bit, and neither overwrites the other's part.
  if (StoreIfChanged(&record->colour[3], &value, 1)) record->dirty |= kLayerDirtyColour;
  return 0;
}

int LayerSetters::SetColour(uint32_t number, uint32_t colour) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  const Rgbf c = ColourFromBgr(colour);
  const float values[3] = {c.red, c.green, c.blue};
  if (StoreIfChanged(record->colour, values, 3)) record->dirty |= kLayerDirtyColour;
  return 0;
}

int LayerSetters::SetTone(uint32_t number, uint32_t colour, int32_t ratio) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  const Rgbf c = ColourFromBgr(colour);
  const float values[4] = {c.red, c.green, c.blue, ToneWeight(ratio)};
  if (StoreIfChanged(record->tone, values, 4)) record->dirty |= kLayerDirtyTone;
  return 0;
}

int LayerSetters::SetPosition(uint32_t number, float x, float y, float z) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  const Vec3f p = TruncatedPosition(x, y, z);
  const float values[3] = {p.x, p.y, p.z};
  // The new position has to be stored before RequestRotation runs, since that reads it from the
  // record.
  if (!StoreIfChanged(record->position, values, 3)) return 0;
  record->dirty |= kLayerDirtyTransform;
  // The perspective correction depends on where the layer stands.
  if (record->rotationRequest[3] != 0.0f || record->rotationRequest[4] != 0.0f) {
    float request[6];
    std::memcpy(request, record->rotationRequest, sizeof request);
    // Forced, because the pivot and angles may equal the stored ones although the position used to
    // correct them has changed.
    RequestRotation(record, request, true);
  }
  return 0;
}

int LayerSetters::SetRotation(uint32_t number, float pivotX, float pivotY, float pivotZ,
                              float angleX, float angleY, float angleZ) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  const float request[6] = {pivotX, pivotY, pivotZ, angleX, angleY, angleZ};
  RequestRotation(record, request, false);
  return 0;
}

// Keeps two versions: rotationRequest holds the normalised pivot and angles so that SetPosition
// can replay them, and rotationAngles holds what AnglesInUse makes of them for the current
// position and eye. The unforced shortcut compares with the angles in use, so a request that was
// corrected is worked out again when repeated.
void LayerSetters::RequestRotation(LayerRecord* record, const float request[6], bool forced) {
  const RotationRequest r = NormalisedRotation({request[0], request[1], request[2]},
                                               {request[3], request[4], request[5]});
  const float pivot[3] = {r.pivot.x, r.pivot.y, r.pivot.z};
  const float angles[3] = {r.angles.x, r.angles.y, r.angles.z};
  if (!forced && SameFloats(record->rotationPivot, pivot, 3) &&
      SameFloats(record->rotationAngles, angles, 3))
    return;
  std::memcpy(record->rotationRequest, pivot, sizeof pivot);
  std::memcpy(record->rotationRequest + 3, angles, sizeof angles);
  float eye[3] = {0.0f, 0.0f, 0.0f};
  if (_IDirectGraphics* graphics = layers_.Platform().Graphics()) graphics->GetEyePosition(eye);
  const Vec3f inUse = AnglesInUse(
      r, {record->position[0], record->position[1], record->position[2]}, {eye[0], eye[1], eye[2]});
  std::memcpy(record->rotationPivot, pivot, sizeof pivot);
  record->rotationAngles[0] = inUse.x;
  record->rotationAngles[1] = inUse.y;
  record->rotationAngles[2] = inUse.z;
  record->dirty |= kLayerDirtyTransform;
}

int LayerSetters::SetScale(uint32_t number, float pivotX, float pivotY, float pivotZ,
                           float percentX, float percentY) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  const ScaleRequest s = ScaleFromPercent(pivotX, pivotY, pivotZ, percentX, percentY);
  if (s.refused) return -1;
  const float pivot[3] = {s.pivot.x, s.pivot.y, s.pivot.z};
  const float factors[2] = {s.factorX, s.factorY};
  const bool pivotChanged = StoreIfChanged(record->scalePivot, pivot, 3);
  // The scale store stands to the left of ||, so it runs even when the pivot changed; the other
  // way round, a changed pivot would drop the new factors.
  if (StoreIfChanged(record->scale, factors, 2) || pivotChanged)
    record->dirty |= kLayerDirtyTransform;
  return 0;
}

int LayerSetters::SetSmoothing(uint32_t number, int32_t on) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record) return -1;
  // The other bits of filter must survive, because drawing passes the whole word on as the filter
  // value while the smoothing-off bit is clear.
  if (on) record->filter &= ~kLayerFilterSmoothingOff;
  else record->filter |= kLayerFilterSmoothingOff;
  // Children go through the public setter, so the whole subtree follows. Each level takes the lock
  // again, which relies on its being re-entrant.
  for (LayerChildNode* node = record->children; node; node = node->next)
    SetSmoothing(node->child->number, on);
  return 0;
}

// The extension is called with the layer-list lock held, and its own result goes back to the
// caller.
int LayerSetters::AttachExtend(uint32_t number, _IExtendCall* call, int32_t mode) {
  LayerListGuard guard(layers_.Platform());
  LayerRecord* record = layers_.List().Find(number);
  if (!record || !call || (mode != 0 && mode != -1)) return -1;
  return mode == 0 ? call->AttachLayer(record) : call->DetachLayer(record);
}
