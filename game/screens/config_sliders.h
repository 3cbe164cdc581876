#pragma once
// The configuration screen's six sliders as arithmetic: where a knob sits
// for a value, which value a dragged knob gives at a mouse x, and the
// window-density knob's arrows. The density slider works on its knob
// position p (0-200); the density itself follows from p.
#include <cstdint>

enum ConfigSlider {
  kMusicSlider = 1,      // musicVolume 1-31
  kEffectsSlider,        // effectsVolume 1-61
  kAmbientSlider,        // ambientVolume 1-31
  kVoiceSlider,          // voiceVolume 1-61
  kAnimationSpeedSlider, // animationSpeed 0-3
  kDensitySlider,        // knob position 0-200
};
inline constexpr int32_t kDensityKnobEnd = 200;

struct KnobPlace {
  int32_t x, y;
};
// The knob of a slider at a value (the knob position for density).
KnobPlace SliderKnobPlace(int slider, int32_t value);
// The value of a slider dragged to mouse x (the knob position for density).
int32_t SliderValueAtMouse(int slider, int32_t mouseX);

// windowDensity 0-255 at knob position p.
inline int32_t DensityOfKnob(int32_t p) { return p * 51 / 40; }
// The smallest knob position whose density is not below the given one.
int32_t KnobOfDensity(int32_t density);

// The knob after one click on an arrow (direction -1 left, 1 right) and after
// one frame of a held arrow; always within 0-200. The left arrow does nothing
// at density 0, the right one nothing at 255.
int32_t DensityArrowClick(int32_t p, int direction);
int32_t DensityArrowHeld(int32_t p, int direction);
