/*
 * Brings a layer's derived values up to date with its requested ones, each step guarded by a dirty
 * bit. DeriveLayer runs the steps for one record; transform, colour and tone depend on the parent,
 * so they can first recurse into a parent that is still due. Transform and view leave their bit
 * set when something they need is not there yet, so a later call tries again.
 */
#include "video/layer_derivation.h"

#include "plugin/media_player.h"
#include "video/layer_list.h"
#include "video/transform/layer_transform.h"

namespace {

// The record itself counts too. An ancestor's change may not have been passed down as a bit yet,
// so the whole chain is searched.
bool TransformDue(const LayerRecord* record) {
  for (; record; record = record->parent)
    if (record->dirty & kLayerDirtyTransform) return true;
  return false;
}

// Only direct children are marked; deeper layers get the bit when their own parent is derived.
void MarkChildren(LayerRecord* record, uint32_t bit) {
  for (LayerChildNode* node = record->children; node; node = node->next) node->child->dirty |= bit;
}

// effective := parent's effective x own, component-wise, weights included.
// A parent still due and numbered higher has not been reached in list order
// yet, so it goes first.
void DeriveProduct(LayerRecord* record, uint32_t bit, float (LayerRecord::*effective)[4],
                   float (LayerRecord::*own)[4]) {
  LayerRecord* parent = record->parent;
  if (parent && (parent->dirty & bit) && parent->number > record->number)
    DeriveProduct(parent, bit, effective, own);
  // A component of 0.5 under a parent's effective 0.5 becomes 0.25; a top-level layer takes its
  // own values unchanged.
  for (int i = 0; i < 4; ++i)
    (record->*effective)[i] = parent ? (parent->*effective)[i] * (record->*own)[i] : (record->*own)[i];
  // The bit is cleared only after the product is stored, and the children are marked because
  // theirs was built on the old value. A child that a walk has already passed takes it up at its
  // next derivation.
  record->dirty &= ~bit;
  MarkChildren(record, bit);
}

}  // namespace

void DeriveTransform(LayerRecord* record, LayerPlatform& platform) {
  _IDirectGraphics* graphics = platform.Graphics();
  if (!graphics || !TransformDue(record)) return;
  LayerRecord* parent = record->parent;
  // The parent's origin, factors and rotation are read below, so they must be current first.
  if (parent && TransformDue(parent)) DeriveTransform(parent, platform);
  // Cleared up front and set again below only if the parent has some filter bit, so it does not
  // outlast the ancestor's need for it.
  record->filter &= ~kLayerFilterAncestor;

  const OwnTransform own{{record->position[0], record->position[1], record->position[2]},
                         {record->rotationPivot[0], record->rotationPivot[1], record->rotationPivot[2]},
                         {record->scalePivot[0], record->scalePivot[1], record->scalePivot[2]},
                         record->scale[0],
                         record->scale[1]};
  Placement parentPlacement{};
  if (parent) {
    parentPlacement.originX = parent->screenOrigin[0];
    parentPlacement.originY = parent->screenOrigin[1];
    parentPlacement.factorX = parent->scaleTranslation[0];
    parentPlacement.factorY = parent->scaleTranslation[5];
  }
  const Placement placement = PlaceLayer(own, parent ? &parentPlacement : nullptr);
  graphics->MatrixRotation(record->rotation, placement.rotationX, placement.rotationY,
                           record->rotationPivot[2], record->rotationAngles[0],
                           record->rotationAngles[1], record->rotationAngles[2]);
  if (parent) {
    graphics->MatrixCombine(record->rotation, record->rotation, parent->rotation, nullptr);
    if (parent->filter != 0) record->filter |= kLayerFilterAncestor;
  }

  // The screen position is stored apart from the world one, because children place themselves from
  // the parent's screenOrigin.
  record->screenOrigin[0] = placement.originX;
  record->screenOrigin[1] = placement.originY;
  record->screenOrigin[2] = record->position[2];
  float world[3] = {placement.originX, placement.originY, record->position[2]};
  // The conversion works in place, which is why it gets a copy and not screenOrigin.
  graphics->ScreenToWorld(world);
  // Only the two factors and the translation are written; the other elements of this matrix must
  // already hold their values.
  float* st = record->scaleTranslation;
  st[0] = placement.factorX;
  st[5] = placement.factorY;
  st[12] = world[0];
  st[13] = world[1];
  st[14] = world[2];
  graphics->MatrixCombine(record->world, st, record->rotation, nullptr);

  if (DiagonalScales(record->world[0], record->world[5], record->world[10]))
    record->filter |= kLayerFilterScaled;
  else
    record->filter &= ~kLayerFilterScaled;

  if (record->changeEvent) platform.SignalEvent(record->changeEvent);
  record->dirty &= ~kLayerDirtyTransform;
  for (LayerChildNode* node = record->children; node; node = node->next)
    if (node->child->number > record->number) node->child->dirty |= kLayerDirtyTransform;
}

void DeriveColour(LayerRecord* record) {
  if (record->dirty & kLayerDirtyColour)
    DeriveProduct(record, kLayerDirtyColour, &LayerRecord::effectiveColour, &LayerRecord::colour);
}

void DeriveTone(LayerRecord* record) {
  if (record->dirty & kLayerDirtyTone)
    DeriveProduct(record, kLayerDirtyTone, &LayerRecord::effectiveTone, &LayerRecord::tone);
}

void DeriveBlendMode(LayerRecord* record) {
  // A newly requested mode has no effect on blendInUse until this step runs.
  if (!(record->dirty & kLayerDirtyBlend)) return;
  record->blendInUse = record->blendRequested;
  record->dirty &= ~kLayerDirtyBlend;
}

void DeriveView(LayerRecord* record, LayerPlatform& platform) {
  if (!(record->dirty & kLayerDirtySource)) return;
  // Without a texture manager or a holder the bit stays set, and the view is tried again later.
  _ID3DTexture* textures = platform.TextureManager();
  _IVideoRes* holder = record->holder;
  if (!textures || !holder) return;
  if (_IMediaPlayer* player = MediaPlayerOf(record->shown)) {
    TextureRecord* texture = nullptr;
    if (player->AcquireTexture(&texture) != 0) return;  // again once a frame came
    player->Release();
    holder->texture = texture;
  }
  // No texture yet is treated the same way: the old view and the dirty bit both stay.
  if (!holder->texture) return;
  // The old view is destroyed and its pointer cleared before the new one is made, so the holder
  // does not keep a pointer to a destroyed view.
  if (holder->view) textures->DestroyTexture(holder->view);
  holder->view = nullptr;
  textures->CreateView(holder->texture, record->sourceRect, &holder->view);
  record->dirty &= ~kLayerDirtySource;
}

void DeriveLayer(LayerRecord* record, LayerPlatform& platform, bool withTone) {
  DeriveTransform(record, platform);
  DeriveColour(record);
  // When tone is left out its dirty bit survives, so a later call with tone still derives it.
  if (withTone) DeriveTone(record);
  DeriveBlendMode(record);
  DeriveView(record, platform);
}
