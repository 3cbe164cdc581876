/*
 * Animates a dialog's base layer by setting scale and alpha and then pumping one video frame per
 * step, so the call blocks until the zoom is over. A failed pump ends the loop early, but the
 * layer is still put into its final state.
 */
#include "game/system/dialog_zoom.h"

#include <algorithm>

#include "game/system/framework_host.h"

namespace {

void SetLook(_SURFACELAYER& base, int32_t scale, int32_t alpha) {
  base.SetAlpha(alpha);
  base.SetScale(kDialogPivotX, kDialogPivotY, float(scale), float(scale));
}

}  // namespace

bool DialogFramePumped() { return Framework().videoLayer->Update(0) == 0; }

int DialogZoom(int open, _SURFACELAYER& base) {
  bool pumped = true;
  if (open) {
    base.Show(1);
    // Ten frames: scale 55 to 100 while alpha goes from 111 to 111 + 9 * 16 = 255, so the last
    // step is already the full look.
    for (int32_t scale = 55, alpha = 95 + 16; scale <= 100 && pumped; scale += 5, alpha = std::min(alpha + 16, 255)) {
      SetLook(base, scale, alpha);
      pumped = DialogFramePumped();
    }
    SetLook(base, 100, 255);
    return pumped ? 1 : 0;
  }
  for (int32_t scale = 95, alpha = 255 - 16; scale >= 50 && pumped; scale -= 5, alpha = std::max(alpha - 16, 0)) {
    SetLook(base, scale, alpha);
    pumped = DialogFramePumped();
  }
  base.Show(0);
  SetLook(base, 0, 0);
  // The pump stands first so that the hidden state gets its frame even when an earlier one failed.
  return DialogFramePumped() && pumped ? 1 : 0;
}
