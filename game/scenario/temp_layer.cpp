/*
 * Wraps one 800 by 600 layer that starts hidden at depth index 0. Load fills its surface, SetOrder
 * changes its depth and Show makes it visible; these steps are separate, so loading does not
 * reveal the layer. Reset restores the look but keeps the current depth.
 */
#include "game/scenario/temp_layer.h"

#include "game/scenario/effect_rules.h"
#include "game/system/file_names.h"
#include "game/system/framework_host.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

}  // namespace

TempLayer::TempLayer() : layer_(kWidth, kHeight, TempLayerOrder(0), "EF_TEMPLAYER") { layer_.Show(0); }

void TempLayer::Reset() {
  _FILESURFACE& surface = layer_.GetSurface();
  surface.SetAlphaAll(1);
  surface.Fill(0);
  surface.ReleaseMca();
  layer_.Show(0);
  layer_.SetAlpha(255);
  layer_.SetPosition(0, 0);
  const SurfaceRect whole{0, 0, kWidth, kHeight};
  layer_.SetSourceRect(&whole);
  layer_.SetScale(kWidth / 2, kHeight / 2, 100, 100);
  layer_.SetRotation(kWidth / 2, kHeight / 2, 0, 0, 0, 0);
}

int TempLayer::Load(int32_t colour, const char* picture) {
  _FILESURFACE& surface = layer_.GetSurface();
  if (!picture) {
    return colour == -1 ? surface.CaptureScreen(kCaptureLastFrame) : surface.Fill(uint32_t(colour));
  }
  FrameworkName file;
  if (!AppendUnlessPresent(picture, ".MCG", file)) return 0;
  // FindFile gives 0 for a file that was found. A missing picture returns before the surface is
  // touched.
  if (Framework().search->FindFile(file, nullptr, kSearchEverywhere) != 0) return 0;
  return surface.LoadInto(file);
}

int TempLayer::SetOrder(int32_t index) {
  if (!IsTempLayerIndex(index) || index == index_) return 0;
  layer_.SwapOrder(TempLayerOrder(index));
  // The index must change together with the layer's order, since the test above relies on it to
  // skip needless swaps.
  index_ = index;
  return 1;
}

void TempLayer::Show(int32_t alpha) {
  layer_.SetAlpha(alpha);
  layer_.Show(1);
}
