#pragma once
// The scene's effect layer "EF_BASE3": a full-screen picture above the scene
// that fades in and out, or wipes along a mask with the mask extend's
// transition object attached to it. It starts shown, opaque black, covering
// the screen until the first screen uncovers it.
#include <cstdint>

#include "game/system/game_layers.h"

class Scene;
class ScriptContext;
class _INPUTSTATE;

class ScreenEffect {
 public:
  ScreenEffect();
  ~ScreenEffect();
  ScreenEffect(const ScreenEffect&) = delete;
  ScreenEffect& operator=(const ScreenEffect&) = delete;

  // `effectShown` = flag and the layer shown or hidden.
  void Show(int32_t flag);
  // The normal order for value 0, else raised below the windows (a -1: above
  // the captured layers); the transition follows the layer. `effectOrder` =
  // value.
  void SetOrder(int32_t a, int32_t value);
  // Loads the mask; colour -1 captures the screen (raise 0: the last frame,
  // else the layers selected for capture), another colour fills the layer.
  int PrepareMask(int32_t raise, const char* mask, int32_t colour);
  // A picture (0 when it is missing) or the colour as PrepareMask does.
  int PrepareFade(const char* picture, int32_t raise, int32_t colour);

  // The layer's alpha rises (or falls) by `step` a frame until it covers (or
  // uncovers) the screen; skipping ends it at once unless forced, as do a
  // right click, Esc, the close request and F12 (`closePending` set). 0 when
  // the frame pump failed.
  int FadeIn(_INPUTSTATE& input, int32_t step, int32_t forced);
  int FadeOut(_INPUTSTATE& input, int32_t step, int32_t forced);
  // The mask wipes the covering layer away, or (reverse) in to cover the
  // screen, at `speed`; ended early as the fades are.
  int RunMaskTransition(_INPUTSTATE& input, int32_t speed, int32_t forced);
  int RunMaskTransitionReverse(_INPUTSTATE& input, int32_t speed, int32_t forced);

  // The layer's own surface filled, and its alpha.
  void Fill(uint32_t colour);
  void SetAlpha(int32_t alpha);
  _FILELAYER& Layer() { return layer_; }

  enum class FrameEnd { kNone, kSkipping, kInterrupted, kClosed, kPumpFailed };
  // One frame of a transition: input polled, early ends, the frame pumped.
  FrameEnd TransitionFrame(_INPUTSTATE& input, int32_t forced);

 private:
  // Colour -1 captures the screen (raise 0: the last frame, else the layers
  // selected for capture); another colour fills the layer unless it holds it.
  void Cover(int32_t raise, int32_t colour);
  void Control(uint32_t mode);
  bool Running();
  void Direction(int32_t appear);
  void Speed(int32_t speed);

  _FILELAYER layer_;
  void* call_ = nullptr;
  uint32_t attached_ = 0;
};

// Game commands 17 (the eyecatch wipe), 19 (a quake), 20 (flashes) and 21
// (the standing characters' display effect).
int CmdEyecatch(ScriptContext& context, Scene& scene);
int CmdQuake(ScriptContext& context, Scene& scene);
int CmdFlash(ScriptContext& context, Scene& scene);
int CmdBustupEffect(ScriptContext& context, Scene& scene);
