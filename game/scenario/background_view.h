#pragma once
// The full-screen background picture behind the standing characters, with
// the display effect last applied to it. The current name and whether it is
// shown live in BackgroundRecord, so that they are saved with the game.
#include <cstdint>

#include "game/system/game_layers.h"

inline constexpr int32_t kBackgroundWidth = 800;
inline constexpr int32_t kBackgroundHeight = 600;

class BackgroundView {
 public:
  BackgroundView();
  BackgroundView(const BackgroundView&) = delete;
  BackgroundView& operator=(const BackgroundView&) = delete;

  // Stores both in BackgroundRecord; a name that does not fit is refused (0).
  int SetName(const char* name, int32_t shown);
  // 1 when a shown background was hidden, else 0.
  int Hide();
  // Records `type` and applies it to the picture.
  void ApplyEffect(int32_t type);
  // Shows picture NAME with the current display effect and tint; 0 when it
  // is not found or its name does not fit. The shown picture is decoded again
  // only when the effect changed.
  int Show(const char* name);
  // The shown background's layer selected for screen capture.
  void SelectForCapture();
  // With `on` and a background shown: effect `type` and layer colour
  // `colour`; without `on`, a shown background's colour back to untinted.
  void ApplyEffectMode(int32_t on, int32_t type, uint32_t colour);
  // Before the title: a shown picture decoded again without the display
  // effect when one is set, and untinted.
  void ClearEffect();

  int32_t EffectType() const { return effectType_; }
  _FILELAYER& Layer() { return layer_; }

 private:
  int Decode(const char* name);

  int32_t effectType_ = 0;
  _FILELAYER layer_;
};
