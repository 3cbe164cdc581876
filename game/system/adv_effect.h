#pragma once
// _ADV_EFFECT: a hidden full-screen image layer with a mask transition
// attached, to capture the screen and dissolve it along a rule pattern; and
// CrossDraw, which copies one image layer into another strip by strip.
// Operations answer 1 for success and 0 for failure. Without a mask extend
// there is no transition object, and the mask operations answer 0.
#include <cstdint>

#include "game/system/game_layers.h"

class _INPUTSTATE;

class _ADV_EFFECT {
 public:
  _ADV_EFFECT(int32_t order, const char* name);
  _ADV_EFFECT(const _ADV_EFFECT&) = delete;
  _ADV_EFFECT& operator=(const _ADV_EFFECT&) = delete;
  virtual ~_ADV_EFFECT();

  // Makes the transition object once and keeps it attached to the layer's
  // current number (which SwapLayers may change).
  int Bind();
  int LoadMask(const char* name);
  int SetSpeed(int32_t value);
  // The screen into the layer's picture.
  int Capture();
  // Runs the transition (direction not 0: appear) until it ends, the right
  // button or Esc is released, or the frame pump fails (0); then hides the
  // layer and resets the mask to fully shown. INPUT may be null.
  int Run(_INPUTSTATE* input, int32_t direction);
  int Release();

  _FILELAYER& Layer() { return layer_; }

  // Copies SOURCE's (sx, sy, width, height) into DESTINATION at (x, y),
  // closing in from the edges, stepsPerFrame steps a frame and pauseMs
  // between steps; 0 when the frame pump fails. Odd sides throw.
  static int CrossDraw(_FILELAYER* destination, int32_t x, int32_t y, int32_t width, int32_t height,
                       _FILELAYER* source, int32_t sx, int32_t sy, uint32_t pauseMs, int32_t stepsPerFrame);

 private:
  _FILELAYER layer_;
  void* call_ = nullptr;
  uint32_t attachedNumber_ = 0;
};

// The effect constructed last and not yet destroyed, else null.
_ADV_EFFECT* CurrentAdvEffect();
