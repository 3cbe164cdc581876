/*
 * Sets a layer's capture mark from its visibility and, on request, descends through its children.
 */
#include "video/capture_selection.h"

void SelectForCapture(const LayerList& list, LayerRecord* record, uint32_t flags) {
  const uint32_t hiddenMask =
      (flags & kSelectChildren) ? kLayerHiddenSelf | kLayerHiddenByAncestor : kLayerHiddenSelf;
  record->selectedForCapture = !(flags & kSelectVisibleOnly) || (record->hidden & hiddenMask) == 0;
  // Below a layer that is left out, the children keep the marks they already had.
  if (!(flags & kSelectChildren) || !record->selectedForCapture) return;
  for (LayerChildNode* node = record->children; node; node = node->next)
    if (LayerRecord* child = list.Find(node->child->number)) SelectForCapture(list, child, flags);
}
