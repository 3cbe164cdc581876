/*
 * Converts between a slider's value, its knob's place and the mouse position with integer
 * arithmetic and no state of its own. Mouse positions are clamped to the track, so a drag beyond
 * either end gives the end value.
 */
#include "game/screens/config_sliders.h"

namespace {

constexpr int32_t kVolumeKnobX = 180;  // at value 1
// The track starts 5 pixels right of the first knob position, half a knob's width, so the knob is
// centred on the mouse.
constexpr int32_t kVolumeTrackX = 185;
constexpr int32_t kVolumeTrackWidth = 150;
constexpr int32_t kSpeedKnobX = 564;
constexpr int32_t kSpeedStepWidth = 50;
constexpr int32_t kSpeedFirstStepX = 594;
constexpr int32_t kDensityKnobX = 487;
constexpr int32_t kDensityTrackX = 492;
constexpr int32_t kDensityClickStep = 4;
constexpr int32_t kDensityHeldStep = 2;

// Indexed by slider number; entry 0 only fills the gap before slider 1.
constexpr int32_t kKnobY[] = {0, 128, 200, 272, 344, 128, 368};

int32_t Clamped(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// Music and ambient move 5 pixels a step over 1-31; effects and voice 2.5
// over 1-61.
bool IsFineVolume(int slider) { return slider == kEffectsSlider || slider == kVoiceSlider; }

// Steps the knob, not the density, so one step of 4 changes the density by about 5.
int32_t DensityStep(int32_t p, int direction, int32_t step) {
  const int32_t density = DensityOfKnob(p);
  if ((direction < 0 && density == 0) || (direction > 0 && density == 255)) return p;
  return Clamped(p + (direction < 0 ? -step : step), 0, kDensityKnobEnd);
}

}  // namespace

KnobPlace SliderKnobPlace(int slider, int32_t value) {
  const int32_t y = slider >= kMusicSlider && slider <= kDensitySlider ? kKnobY[slider] : 0;
  switch (slider) {
    case kMusicSlider:
    case kAmbientSlider:
      return {kVolumeKnobX + 5 * (value - 1), y};
    case kEffectsSlider:
    case kVoiceSlider:
      // Multiplying before halving keeps the half pixels: value 2 sits at 182, value 3 at 185, and
      // value 61 at 330, the same end as music at 31.
      return {kVolumeKnobX + 5 * (value - 1) / 2, y};
    case kAnimationSpeedSlider:
      return {kSpeedKnobX + kSpeedStepWidth * value, y};
    case kDensitySlider:
      return {kDensityKnobX + value, y};
    default:
      return {0, 0};
  }
}

int32_t SliderValueAtMouse(int slider, int32_t mouseX) {
  switch (slider) {
    case kMusicSlider:
    case kEffectsSlider:
    case kAmbientSlider:
    case kVoiceSlider: {
      const int32_t along = Clamped(mouseX - kVolumeTrackX, 0, kVolumeTrackWidth);
      // The full 150 pixels give 1 + 30 = 31, or 1 + 60 = 61 for the fine sliders.
      return 1 + (IsFineVolume(slider) ? along * 2 / 5 : along / 5);
    }
    case kAnimationSpeedSlider:
      return mouseX < kSpeedFirstStepX ? 0 : Clamped(1 + (mouseX - kSpeedFirstStepX) / kSpeedStepWidth, 1, 3);
    case kDensitySlider:
      return Clamped(mouseX - kDensityTrackX, 0, kDensityKnobEnd);
    default:
      return 0;
  }
}

// Adding 50 before dividing by 51 rounds up: density 128 gives 5170 / 51 = 101.
int32_t KnobOfDensity(int32_t density) { return Clamped((Clamped(density, 0, 255) * 40 + 50) / 51, 0, 200); }

int32_t DensityArrowClick(int32_t p, int direction) { return DensityStep(p, direction, kDensityClickStep); }

int32_t DensityArrowHeld(int32_t p, int direction) { return DensityStep(p, direction, kDensityHeldStep); }
