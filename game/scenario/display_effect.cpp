/*
 * Turns an effect type into one surface operation and applies it to a picture, and picks the layer
 * colour of a standing character. A table maps the type to a step, and ApplyDisplayEffect switches
 * on the step's kind. The colour rule is separate: it touches no surface and just compares its
 * arguments and the background's name.
 */
#include "game/scenario/display_effect.h"

#include <cstring>

#include "game/system/game_surfaces.h"
#include "game/system/pixel_operations.h"

namespace {

// Stands for a component that AdjustHsl leaves alone; 0 cannot serve, as the table uses it as a
// real hue and lightness-free saturation setting.
constexpr int32_t kKeep = -1;

// By effect type 1..7.
constexpr DisplayEffectStep kSteps[] = {
    {DisplayEffectStep::kFilter, kFilterCoolGrey, kKeep, kKeep},
    {DisplayEffectStep::kHsl, 0, kKeep, 0},
    {DisplayEffectStep::kFilter, kFilterWarmGrey, kKeep, kKeep},
    {DisplayEffectStep::kFilter, kFilterSepia, kKeep, kKeep},
    {DisplayEffectStep::kHsl, 0, 29, 42},
    {DisplayEffectStep::kFilter, kFilterCoolGrey | kFilterNegative, kKeep, kKeep},
    {DisplayEffectStep::kWhiteVeil, 0, kKeep, kKeep},
};
constexpr int32_t kStepCount = int32_t(sizeof kSteps / sizeof kSteps[0]);

constexpr const char* kNightBackgrounds[] = {
    "BG_01N0", "BG_01N0a", "BG_01N0b", "BG_06N0", "BG_07N0", "BG_09N0", "BG_10N0", "BG_23N1",
    "BG_24N0", "BG_25N0", "BG_26N0", "BG_27N0", "BG_28N0", "BG_29N0", "BG_31N0",
};

constexpr int32_t kMenuCommand = 4;

}  // namespace

DisplayEffectStep DisplayEffectStepOf(int32_t type) {
  if (type < 1 || type > kStepCount) return {DisplayEffectStep::kNothing, 0, kKeep, kKeep};
  // Types count from 1 and the table from 0: type 5 reads kSteps[4], hue 29 and saturation 42.
  return kSteps[type - 1];
}

int ApplyDisplayEffect(_FILESURFACE& picture, int32_t width, int32_t height, int32_t type) {
  const DisplayEffectStep step = DisplayEffectStepOf(type);
  switch (step.kind) {
    case DisplayEffectStep::kNothing:
      return 1;
    case DisplayEffectStep::kFilter:
      return picture.ColourFilter(0, 0, width, height, step.filterFlags);
    case DisplayEffectStep::kHsl:
      return picture.AdjustHsl(0, 0, width, height, step.hue, step.saturation, kKeep);
    case DisplayEffectStep::kWhiteVeil: {
      // The veil is a temporary surface of the picture's size; a failed fill or alpha step returns
      // before the picture is touched.
      _FILESURFACE veil(width, height);
      if (!veil.Fill(kUntinted) || !veil.SetAlphaRect(kVeilAlpha, 0, 0, width, height)) return 0;
      return picture.BlitBlend(0, 0, width, height, &veil, 0, 0);
    }
  }
  return 1;
}

int IsNightBackground(const char* name) {
  if (!name) return 0;
  for (const char* night : kNightBackgrounds) {
    // The whole name must match, which is why "BG_01N0a" is listed beside "BG_01N0".
    if (std::strcmp(name, night) == 0) return 1;
  }
  return 0;
}

uint32_t CharacterLayerColour(uint32_t tint, int32_t type, int32_t commandId, const char* backgroundName) {
  if (type != kDisplayEffectNone || tint != kUntinted || commandId == kMenuCommand) return tint;
  return IsNightBackground(backgroundName) ? kNightTint : kUntinted;
}
