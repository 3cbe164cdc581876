#pragma once
// The layer list and its groups: LayerRecords in ascending unsigned number
// order, parent/child links and the hidden-by-ancestor rule. Pure list work:
// the caller holds the layer-list lock and owns what the records show.
#include <cstdint>

#include "plugin/video.h"

// A node of a parent's child list; new children are pushed at its head.
struct LayerChildNode {
  LayerRecord* child;
  LayerChildNode* previous;
  LayerChildNode* next;
};

class LayerList {
 public:
  LayerRecord* Head() const { return head_; }
  bool Empty() const { return head_ == nullptr; }

  // The first record with the number, the name (case-sensitive; a name of
  // more than 15 characters finds nothing) or the shown handle.
  LayerRecord* Find(uint32_t number) const;
  LayerRecord* FindByName(const char* name) const;
  LayerRecord* FindShowing(const _MEDIARESOURCE* shown, const LayerRecord* other = nullptr) const;

  // After the last record numbered at most the record's number.
  void Insert(LayerRecord* record);
  void Unlink(LayerRecord* record);

  // The record numbered a takes b and the one numbered b takes a; either
  // may be missing.
  void Swap(uint32_t a, uint32_t b);

 private:
  LayerRecord* head_ = nullptr;
};

bool NameFits(const char* name);

// Whether candidate is layer itself or one of its ancestors.
bool IsSelfOrAncestor(const LayerRecord* candidate, const LayerRecord* layer);

// Visibility codes: odd shows, even hides, bit 31 recomputes the
// hidden-by-ancestor bit only. Every descendant is recomputed.
inline constexpr uint32_t kVisibilityRecompute = 0x80000000u;
void ApplyVisibility(LayerRecord* record, uint32_t code);

// Pushes child at the head of parent's child list and recomputes its
// visibility. The caller has refused a child with a parent and a cycle.
void AttachChild(LayerRecord* parent, LayerRecord* child);

// The child of parent numbered childNumber, or null.
LayerRecord* FindChild(const LayerRecord* parent, uint32_t childNumber);

// Removes child from parent's list: it becomes top-level with its look
// marked dirty, and its descendants' hidden-by-ancestor bits are recomputed.
void DetachChild(LayerRecord* parent, LayerRecord* child);

// Detaches every child of parent the same way.
void DetachAllChildren(LayerRecord* parent);

// The index-th child (0: added last), or null.
LayerRecord* ChildAt(const LayerRecord* parent, int32_t index);
