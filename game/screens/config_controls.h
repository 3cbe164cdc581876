#pragma once
// The configuration screen's 57 click-map regions as rules: where each
// control is drawn, whether the region under the mouse would change anything
// (only then is its help shown and its click taken), what a click on a
// switch does to the settings, the help texts and the voice sample.
#include <cstdint>

#include "game/screens/game_records.h"

inline constexpr int kConfigRegions = 57;

// Regions of "conf_clm".
enum ConfigRegion {
  kCfgMusicOn = 1,
  kCfgMusicOff,
  kCfgMusicBar,
  kCfgEffectsOn,
  kCfgEffectsOff,
  kCfgEffectsBar,
  kCfgAmbientOn,
  kCfgAmbientOff,
  kCfgAmbientBar,
  kCfgVoiceOn,
  kCfgVoiceOff,
  kCfgVoiceBar,
  kCfgFirstSpeaker = 13,
  kCfgLastSpeaker = 29,
  kCfgInfoOn = 30,
  kCfgInfoOff,
  kCfgFullScreen,
  kCfgWindowed,
  kCfgAnimationOn,
  kCfgAnimationOff,
  kCfgAnimationBar,
  kCfgSkipAll,
  kCfgSkipRead,
  kCfgDramaOn,
  kCfgDramaOff,
  kCfgFirstSpeed = 41,
  kCfgLastSpeed = 44,
  kCfgDensityLeft = 45,
  kCfgDensityBar,
  kCfgDensityRight,
  kCfgFirstCursor = 48,
  kCfgLastCursor = 52,
  kCfgClose = 53,
  kCfgTitle,
  kCfgQuit,
  kCfgCursorOn = 56,
  kCfgCursorOff,
};

struct ConfigRect {
  int32_t x, y, w, h;
};
// Where a region's control lies on the screen; the click map is drawn to
// the same rectangles. Zero size for a region outside 1-57.
ConfigRect ConfigRegionRect(int region);

// The slider (1-6, as config_sliders.h) a bar region starts, 0 for others.
int ConfigSliderOfRegion(int region);
// The bar region of a slider.
int ConfigRegionOfSlider(int slider);

// What the regions are judged by besides the settings.
struct ConfigSituation {
  int32_t autoMode;      // MessageState autoMode
  bool screenModeFixed;  // the host answers -2 for the screen mode
  int32_t fullScreen;    // the host's current mode
};

// Whether a click on the region would change something: the switch half
// that is not the current state, a speed or cursor that is not chosen, a bar
// whose switch is on, the buttons. Such a region shows its help.
bool ConfigRegionLive(const ConfigRecord& config, const ConfigSituation& situation, int region);

// A click on a live switch region (1, 2, 4, 5, 7, 8, 10, 11, 13-31, 34, 35,
// 37-44, 48-52, 56, 57) applied to the settings and autoMode; false when the
// region is no such switch or is not live.
bool ApplyConfigSwitch(ConfigRecord& config, int32_t& autoMode, const ConfigSituation& situation, int region);

// The help text of a region, empty for regions outside 1-57.
void ConfigHelpText(int region, char (&out)[192]);

// The heroine's line (heroine 1-15, secondVariant for the eighth) that the
// voice slider plays; "SY03511B.wav" for any other heroine.
const char* ConfigSampleVoice(int heroine, bool secondVariant);
