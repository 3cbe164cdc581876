/*
 * Makes, finds and deletes layer records, and ties each to the surface or media player it shows.
 * CreateLayer picks a record; Bind attaches the picture, takes a reference and shares or makes the
 * texture, and DeleteRecord undoes this. A record whose shown is null is a placeholder: AddChild
 * makes it so that a group can be built before its layers, and a later CreateLayer fills it.
 * Public calls touch list_ and settings_ under a LayerListGuard, which the private helpers leave
 * to their callers.
 */
#include "video/video_layers.h"

#include <cstring>

#include "video/layer_info.h"
#include "video/texture_format.h"
#include "video/texture_holder.h"

namespace {

constexpr uint32_t kShownKinds = kMediaPicture | kMediaMovie;

bool HasName(const char* name) { return name && *name; }

void SetIdentity(float* matrix) {
  // The diagonal of a 4 by 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i) matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// Surfaces and media players share the surface object's layout.
SurfaceObject* PictureOf(const _MEDIARESOURCE* shown) {
  return static_cast<SurfaceObject*>(shown->picture);
}

}  // namespace

LayerRecord* VideoLayers::NewRecord(uint32_t number) {
  auto* record = new LayerRecord{};
  record->number = number;
  record->holder = new TextureHolder(platform_);
  list_.Insert(record);
  return record;
}

// Null means that the number already shows something. A placeholder is given back as it is, so the
// layer made from it keeps its place in its group.
LayerRecord* VideoLayers::FindOrCreate(uint32_t number) {
  if (LayerRecord* record = list_.Find(number)) return record->shown ? nullptr : record;
  return NewRecord(number);
}

// Unlinking comes first, so the list no longer leads to a record that is being taken apart. The
// caller's pointer is dead afterwards.
void VideoLayers::DeleteRecord(LayerRecord* record) {
  list_.Unlink(record);
  // The extend lets go of the texture's mask before the texture goes.
  if (record->extendCount != 0 && record->extendCall) record->extendCall->DetachLayer(record);
  // Gives up this layer's share only; the texture lives on while another layer uses the same
  // holder.
  if (record->holder) record->holder->Release();
  if (record->shown) SurfaceSlots(record->shown->picture)->Release();
  if (record->parent) DetachChild(record->parent, record);
  if (record->changeEvent) platform_.CloseEvent(record->changeEvent);
  // Children are detached and not deleted: they stay in the list as layers without a parent.
  DetachAllChildren(record);
  delete record;
}

int VideoLayers::Bind(LayerRecord* record, _MEDIARESOURCE* shown, const char* name) {
  // An empty name leaves the record's name alone. The copy has no length check of its own and
  // relies on CreateLayer having tested NameFits.
  if (HasName(name)) std::strcpy(record->name, name);
  record->holder->kind = shown->kind;
  record->shown = shown;
  // Matched by the Release in DeleteRecord. As shown is set by now, the failure path below gives
  // this reference back too.
  SurfaceSlots(shown->picture)->AddRef();

  SurfaceObject* picture = PictureOf(shown);
  // Another layer that shows the same handle already has the texture. The
  // surface's count cannot tell: the last snapshot holds references too.
  if (LayerRecord* other = list_.FindShowing(shown, record)) {
    // The record's own holder is dropped for the other layer's, so one picture has one texture
    // however many layers show it.
    record->holder->Release();
    record->holder = other->holder;
    record->holder->AddRef();
  } else if (!(shown->kind & kMediaMovie) && picture->flags != kSurfaceNoStore) {
    _ID3DTexture* textures = platform_.TextureManager();
    if (!textures || textures->CreateTexture(&record->holder->texture, picture->header.width,
                                             picture->height, LayerTextureFormat(*picture)) != 0) {
      // Cleared so that the holder, when it is destroyed by the next line, does not hand back a
      // texture that was never made.
      record->holder->texture = nullptr;
      DeleteRecord(record);
      return -2;
    }
    // The first frame uploads every pixel.
    picture->dirty = SurfaceRect{0, 0, picture->width, picture->height};
    // Goes with the dirty rectangle just set: the picture now has pixels waiting for upload.
    if (picture->cleanEvent) platform_.ResetEvent(picture->cleanEvent);
  }

  record->blendInUse = kBlendNormal;
  record->sourceRect[0] = record->sourceRect[1] = 0.0f;
  record->sourceRect[2] = float(picture->width);
  record->sourceRect[3] = float(picture->height);
  std::memset(record->rotationRequest, 0, sizeof record->rotationRequest);
  std::memset(record->rotationPivot, 0, sizeof record->rotationPivot);
  std::memset(record->scalePivot, 0, sizeof record->scalePivot);
  record->scale[0] = record->scale[1] = 1.0f;
  if (_IDirectGraphics* graphics = platform_.Graphics())
    graphics->MatrixTranslation(record->scaleTranslation, 0.0f, 0.0f, 0.0f);
  SetIdentity(record->rotation);
  for (int i = 0; i < 4; ++i) record->colour[i] = record->effectiveColour[i] = 1.0f;
  std::memset(record->effectiveTone, 0, sizeof record->effectiveTone);
  // Added to the bits already there, since a placeholder may carry changes that are still to be
  // handled.
  record->dirty |= kLayerDirtyTransform;
  if (record->changeEvent) platform_.CloseEvent(record->changeEvent);
  record->changeEvent = platform_.CreateChangeEvent();
  return 0;
}

// A name that is already known decides the record and the number is then not used; if that layer
// shows something, the call fails. Otherwise the number must be free or belong to a placeholder.
int VideoLayers::CreateLayer(uint32_t number, _MEDIARESOURCE* shown, const char* name) {
  LayerListGuard guard(platform_);
  if (!deviceReady_ || number == 0 || (name && !NameFits(name)) || !shown ||
      !(shown->kind & kShownKinds) || !shown->picture)
    return -1;
  LayerRecord* record = HasName(name) ? list_.FindByName(name) : nullptr;
  if (record) {
    if (record->shown) return -1;
  } else {
    record = FindOrCreate(number);
    if (!record) return -1;
  }
  return Bind(record, shown, name);
}

int VideoLayers::DeleteLayer(uint32_t number) {
  LayerListGuard guard(platform_);
  if (LayerRecord* record = list_.Find(number)) DeleteRecord(record);
  return 0;
}

// Checks only the numbers themselves; the answer is 0 whatever the list makes of them.
int VideoLayers::SwapLayers(uint32_t a, uint32_t b) {
  if (a == 0 || b == 0 || a == b) return -1;
  LayerListGuard guard(platform_);
  list_.Swap(a, b);
  return 0;
}

namespace {

int Answer(const LayerRecord* record, LayerInfo* out) {
  if (!record) return -1;
  // A null out is allowed, which lets a caller just ask whether the layer exists.
  if (out) FillLayerInfo(*record, out);
  return 0;
}

}  // namespace

int VideoLayers::GetLayerInfoBySurface(const _MEDIARESOURCE* shown, LayerInfo* out) {
  LayerListGuard guard(platform_);
  // Null is answered before the search because placeholders have a null shown as well.
  return Answer(shown ? list_.FindShowing(shown) : nullptr, out);
}

int VideoLayers::GetLayerInfoByName(const char* name, LayerInfo* out) {
  LayerListGuard guard(platform_);
  return Answer(name ? list_.FindByName(name) : nullptr, out);
}

int VideoLayers::GetLayerInfo(uint32_t number, LayerInfo* out) {
  LayerListGuard guard(platform_);
  return Answer(list_.Find(number), out);
}

int VideoLayers::SetBrightness(int32_t level, uint32_t colour, uint32_t threshold) {
  LayerListGuard guard(platform_);
  // All three are set under one guard, so that a reader holding it does not find a new level with
  // an old colour.
  settings_.brightnessLevel = level;
  settings_.brightnessColour = colour;
  settings_.brightnessThreshold = threshold;
  return 0;
}

int VideoLayers::SetClearFrame(int32_t flag) {
  LayerListGuard guard(platform_);
  settings_.clearFrame = flag;
  return 0;
}

// If 7 is already a child of 5, then AddChild(7, 5) is refused because 5 is an ancestor of 7. A
// child has one parent at most and must be removed from its group before it can join another.
int VideoLayers::AddChild(uint32_t parent, uint32_t child) {
  if (parent == child) return -1;
  LayerListGuard guard(platform_);
  // Existing layers are used as they are; only free numbers get placeholders.
  LayerRecord* parentRecord = list_.Find(parent);
  if (!parentRecord) parentRecord = NewRecord(parent);
  LayerRecord* childRecord = list_.Find(child);
  if (!childRecord) childRecord = NewRecord(child);
  // A child inside a group, or one of the parent's own ancestors, is refused:
  // the transform and visibility walks must stay finite.
  if (childRecord->parent || IsSelfOrAncestor(childRecord, parentRecord)) return -1;
  AttachChild(parentRecord, childRecord);
  return 0;
}

int VideoLayers::RemoveChild(uint32_t parent, uint32_t child) {
  LayerListGuard guard(platform_);
  if (LayerRecord* parentRecord = list_.Find(parent))
    if (LayerRecord* childRecord = FindChild(parentRecord, child)) DetachChild(parentRecord, childRecord);
  return 0;
}

int VideoLayers::GetChildInfo(uint32_t parent, int32_t index, LayerInfo* out) {
  LayerListGuard guard(platform_);
  LayerRecord* parentRecord = list_.Find(parent);
  return Answer(parentRecord ? ChildAt(parentRecord, index) : nullptr, out);
}

// Several layers can show the same handle, so the search is repeated until it finds none; each
// deletion unlinks its record, which brings the loop to an end.
void VideoLayers::DeleteShowing(const _MEDIARESOURCE* shown) {
  if (!shown) return;
  LayerListGuard guard(platform_);
  while (LayerRecord* record = list_.FindShowing(shown)) DeleteRecord(record);
}

// Starts again from the head each time, because the record just deleted cannot lead to the next
// one.
void VideoLayers::DeleteAll() {
  LayerListGuard guard(platform_);
  while (LayerRecord* record = list_.Head()) DeleteRecord(record);
}
