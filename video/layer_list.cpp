/*
 * Keeps layers in a doubly linked list sorted by number and, separately, in a parent and child
 * tree whose links are small nodes owned by the parent. A layer's hidden word combines its own
 * state with that of its ancestors, so attaching, detaching and showing or hiding recompute the
 * subtree below. The list does not own its records: unlinking frees nothing.
 */
#include "video/layer_list.h"

#include <cstring>

// Strictly less, because the terminating zero needs a place as well.
bool NameFits(const char* name) { return std::strlen(name) < kLayerNameSize; }

LayerRecord* LayerList::Find(uint32_t number) const {
  for (LayerRecord* record = head_; record; record = record->next)
    if (record->number == number) return record;
  return nullptr;
}

LayerRecord* LayerList::FindByName(const char* name) const {
  if (!NameFits(name)) return nullptr;
  for (LayerRecord* record = head_; record; record = record->next)
    if (std::strcmp(record->name, name) == 0) return record;
  return nullptr;
}

// Leaving out one record lets a caller ask whether some other layer shows the same resource; a
// null other leaves out none.
LayerRecord* LayerList::FindShowing(const _MEDIARESOURCE* shown, const LayerRecord* other) const {
  for (LayerRecord* record = head_; record; record = record->next)
    if (record->shown == shown && record != other) return record;
  return nullptr;
}

void LayerList::Insert(LayerRecord* record) {
  LayerRecord* after = nullptr;
  // Equal numbers are passed over, so a new record goes behind those already there: 3 inserted
  // into 1, 3, 5 follows the old 3.
  for (LayerRecord* walk = head_; walk && walk->number <= record->number; walk = walk->next) after = walk;
  record->previous = after;
  record->next = after ? after->next : head_;
  if (record->next) record->next->previous = record;
  if (after) after->next = record;
  else head_ = record;
}

void LayerList::Unlink(LayerRecord* record) {
  // A record without a predecessor that is not the head is in no list, and the head then stays as
  // it is.
  if (record->previous) record->previous->next = record->next;
  else if (head_ == record) head_ = record->next;
  if (record->next) record->next->previous = record->previous;
  record->previous = record->next = nullptr;
}

void LayerList::Swap(uint32_t a, uint32_t b) {
  // Both are looked up and unlinked before either number changes, since a search or a sorted
  // insert in between would meet a half-swapped order. If just one exists, it simply takes the
  // other number.
  LayerRecord* first = Find(a);
  LayerRecord* second = Find(b);
  if (first) Unlink(first);
  if (second) Unlink(second);
  if (first) {
    first->number = b;
    Insert(first);
  }
  if (second) {
    second->number = a;
    Insert(second);
  }
}

// A layer attached below itself or a descendant would close a loop, and the walks up the parents
// would never end; this test finds such a case beforehand.
bool IsSelfOrAncestor(const LayerRecord* candidate, const LayerRecord* layer) {
  for (const LayerRecord* walk = layer; walk; walk = walk->parent)
    if (walk == candidate) return true;
  return false;
}

namespace {

bool SomeAncestorHidden(const LayerRecord* record) {
  for (const LayerRecord* walk = record->parent; walk; walk = walk->parent)
    if (walk->hidden) return true;
  return false;
}

void RecomputeChildren(LayerRecord* parent) {
  for (LayerChildNode* node = parent->children; node; node = node->next)
    ApplyVisibility(node->child, kVisibilityRecompute);
}

// The child is top-level now; its subtree no longer sees the old ancestors.
void BecomeTopLevel(LayerRecord* child) {
  child->parent = nullptr;
  // Cleared by hand because a recompute leaves a layer without a parent alone. The parent link
  // goes first, so that the children's walk upwards stops at this layer.
  child->hidden &= ~kLayerHiddenByAncestor;
  child->dirty |= kLayerDirtyLook;
  RecomputeChildren(child);
}

}  // namespace

// Bit 0 of the code shows the layer and its absence hides it, touching only the layer's own bit; a
// recompute touches only the ancestor bit. A layer hidden by itself thus stays hidden when its
// parent is shown again.
void ApplyVisibility(LayerRecord* record, uint32_t code) {
  if (code & kVisibilityRecompute) {
    if (record->parent) {
      if (SomeAncestorHidden(record)) record->hidden |= kLayerHiddenByAncestor;
      else record->hidden &= ~kLayerHiddenByAncestor;
    }
  } else if (code & 1) {
    record->hidden &= ~kLayerHiddenSelf;
  } else {
    record->hidden |= kLayerHiddenSelf;
  }
  if (record->hidden == 0) record->dirty |= kLayerDirtyLook;
  record->dirty |= kLayerDirtyVisibility;
  // Runs down the whole subtree, as each descendant's ancestor bit may depend on this layer.
  RecomputeChildren(record);
}

// The new node goes to the front, so ChildAt counts from the latest child. The child must have no
// parent yet, because an earlier parent's nodes are not touched here.
void AttachChild(LayerRecord* parent, LayerRecord* child) {
  auto* node = new LayerChildNode{child, nullptr, parent->children};
  if (parent->children) parent->children->previous = node;
  parent->children = node;
  ++parent->childCount;
  child->parent = parent;
  ApplyVisibility(child, kVisibilityRecompute);
}

LayerRecord* FindChild(const LayerRecord* parent, uint32_t childNumber) {
  for (LayerChildNode* node = parent->children; node; node = node->next)
    if (node->child->number == childNumber) return node->child;
  return nullptr;
}

void DetachChild(LayerRecord* parent, LayerRecord* child) {
  LayerChildNode* node = parent->children;
  while (node && node->child != child) node = node->next;
  // A layer that is not a child of this parent is left unchanged.
  if (!node) return;
  if (node->previous) node->previous->next = node->next;
  else parent->children = node->next;
  if (node->next) node->next->previous = node->previous;
  --parent->childCount;
  BecomeTopLevel(node->child);
  delete node;
}

void DetachAllChildren(LayerRecord* parent) {
  while (LayerChildNode* node = parent->children) {
    // The list moves past the node before it is deleted, so the loop does not read freed memory.
    parent->children = node->next;
    --parent->childCount;
    BecomeTopLevel(node->child);
    delete node;
  }
}

// A negative index or one past the last child gives null.
LayerRecord* ChildAt(const LayerRecord* parent, int32_t index) {
  if (index < 0) return nullptr;
  LayerChildNode* node = parent->children;
  for (; node && index > 0; --index) node = node->next;
  return node ? node->child : nullptr;
}
