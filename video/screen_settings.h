#pragma once
// The screen-wide brightness and clear settings that every frame copies.
#include <cstdint>

inline constexpr int32_t kBrightnessUnchanged = 100;

struct ScreenSettings {
  int32_t clearFrame = 1;
  int32_t brightnessLevel = kBrightnessUnchanged;  // 0..200
  uint32_t brightnessColour = 0;                   // 0x00BBGGRR that levels above 100 move toward
  uint32_t brightnessThreshold = 0;                // 0: every layer takes the level
};

// The level a layer is drawn at: layers numbered above a non-zero threshold
// (unsigned) keep 100.
inline int32_t BrightnessFor(const ScreenSettings& settings, uint32_t layerNumber) {
  return settings.brightnessThreshold != 0 && layerNumber > settings.brightnessThreshold
             ? kBrightnessUnchanged
             : settings.brightnessLevel;
}
