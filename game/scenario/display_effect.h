#pragma once
// The display effects that the background and the standing characters share:
// what each effect type does to a picture, and the colour a standing
// character's layer takes from the tint, the effect and the background.
#include <cstdint>

class _FILESURFACE;

// Effect types 1..7; 0 and anything else leave the picture as it is.
inline constexpr int32_t kDisplayEffectNone = 0;
inline constexpr int32_t kDisplayEffectVeil = 7;
inline constexpr uint32_t kUntinted = 0xFFFFFF;
inline constexpr uint32_t kNightTint = 0xD0D0D0;

struct DisplayEffectStep {
  enum Kind : int32_t { kNothing, kFilter, kHsl, kWhiteVeil } kind;
  uint32_t filterFlags;   // kFilter: ColourFilter flags
  int32_t hue, saturation;  // kHsl; lightness is always kept
};

// What effect type `type` does; kNothing outside 1..7.
DisplayEffectStep DisplayEffectStepOf(int32_t type);

// The veil of type 7: white at this alpha over the picture.
inline constexpr int32_t kVeilAlpha = 128;

// Applies effect type `type` to the whole width x height picture; 0 when a
// surface operation failed. Types outside 1..7 change nothing and answer 1.
int ApplyDisplayEffect(_FILESURFACE& picture, int32_t width, int32_t height, int32_t type);

// 1 when NAME is one of the night backgrounds (compared byte for byte).
int IsNightBackground(const char* name);

// The colour of a standing character's layer: the tint while an effect or a
// tint is set or the in-game menu runs (command 4), else a darker grey over a
// night background, else untinted.
uint32_t CharacterLayerColour(uint32_t tint, int32_t type, int32_t commandId, const char* backgroundName);
