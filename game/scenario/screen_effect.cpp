/*
 * Drives one full-screen layer that hides the scene and uncovers it again, either by stepping its
 * alpha or by letting the attached transition object wipe it. A Prepare call first puts the
 * content and stacking order in place; the fade or wipe then runs its own frame loop and returns
 * when it has ended. TransitionFrame does the work of one pass for all four loops and tells them
 * why to stop. Colour, order and visibility are mirrored in the shared message record, and Cover
 * trusts that colour to decide whether a fill is needed.
 */
#include "game/scenario/screen_effect.h"

#include <algorithm>

#include "game/scenario/effect_rules.h"
#include "game/scenario/game_phases.h"
#include "game/scenario/loop_rules.h"
#include "game/screens/game_records.h"
#include "game/system/file_names.h"
#include "game/system/framework_host.h"
#include "game/system/input_state.h"
#include "plugin/extend.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

bool Skipping(const _INPUTSTATE& input) {
  const MessageState& message = *Records().message;
  return SkippingInEffect(message.skipState, message.messageRead) || input.IsDown(kInputCtrl);
}

}  // namespace

ScreenEffect::ScreenEffect() : layer_(kWidth, kHeight, kEffectOrderNormal, "EF_BASE3") {
  // Opaque black whatever the device starts a surface with: the colour
  // `effectColour` names.
  layer_.GetSurface().SetAlphaAll(1);
  layer_.GetSurface().Fill(0);
  layer_.SetAlpha(255);
  layer_.Show(1);
  MessageState& message = *Records().message;
  // Cover compares against this value, so it has to match the fill above.
  message.effectColour = 0;
  message.effectOrder = 0;
  message.effectShown = 1;
  FrameworkHost& host = Framework();
  // Without a transition object call_ stays null: the mask helpers do nothing and Running is
  // false, so a wipe ends without a single frame.
  if (host.extend && host.extend->Create(&call_, kMaskExtendKey) == 0 && call_) {
    attached_ = uint32_t(kEffectOrderNormal);
    host.videoRenderer->AttachExtend(attached_, static_cast<_IExtendCall*>(call_), kExtendAttach);
  } else {
    call_ = nullptr;
  }
}

ScreenEffect::~ScreenEffect() {
  if (call_) Framework().extend->Release(call_);
}

void ScreenEffect::Show(int32_t flag) {
  Records().message->effectShown = flag;
  layer_.Show(flag ? 1 : 0);
}

// The transition is attached by layer number, which the swap can change, so it is detached from
// the old number and attached to the new one. When GetInfo fails the number counts as 0 and the
// attachment stays as it was.
void ScreenEffect::SetOrder(int32_t a, int32_t value) {
  layer_.SwapOrder(EffectLayerOrder(a, value));
  LayerInfo info{};
  const uint32_t number = layer_.GetInfo(&info) ? uint32_t(info.number) : 0;
  if (call_ && number && number != attached_) {
    _IExtendCall* call = static_cast<_IExtendCall*>(call_);
    Framework().videoRenderer->AttachExtend(attached_, call, kExtendDetach);
    Framework().videoRenderer->AttachExtend(number, call, kExtendAttach);
    attached_ = number;
  }
  Records().message->effectOrder = value;
}

// A capture leaves effectColour alone although the surface no longer holds that colour. FadeOut
// and RunMaskTransition refill the surface when they hide the layer, which makes the comparison
// valid again.
void ScreenEffect::Cover(int32_t raise, int32_t colour) {
  MessageState& message = *Records().message;
  if (colour == -1) {
    Framework().videoCapture->Capture(layer_.GetSurface().GetHandle(), raise == 0 ? kCaptureLastFrame : 0);
  } else if (colour != message.effectColour) {
    Fill(uint32_t(colour));
    message.effectColour = colour;
  }
}

int ScreenEffect::PrepareMask(int32_t raise, const char* mask, int32_t colour) {
  if (call_ && mask) Framework().extend->Call(call_, kMaskCommandLoad, mask);
  Cover(raise, colour);
  // The colour doubles as the first order argument: -1 both captures the screen and selects the
  // place above the captured layers when raise is not 0.
  SetOrder(colour, raise);
  return 1;
}

int ScreenEffect::PrepareFade(const char* picture, int32_t raise, int32_t colour) {
  if (picture) {
    FrameworkName file;
    // FindFile answers 0 for a file it found. A missing picture returns before the surface or the
    // order is touched.
    if (!AppendUnlessPresent(picture, ".MCG", file) ||
        Framework().search->FindFile(file, nullptr, kSearchEverywhere) != 0) {
      return 0;
    }
    layer_.GetSurface().LoadInto(file);
  } else {
    Cover(raise, colour);
  }
  SetOrder(colour, raise);
  return 1;
}

// `forced` blocks only skipping; a right click, Esc, F12 or a close request still ends the
// transition. An early end returns before the pump, so that pass shows no frame.
ScreenEffect::FrameEnd ScreenEffect::TransitionFrame(_INPUTSTATE& input, int32_t forced) {
  input.Poll();
  if (!forced && Skipping(input)) return FrameEnd::kSkipping;
  if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) {
    input.Reset();
    input.Poll();
    return FrameEnd::kInterrupted;
  }
  if (Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12)) {
    Records().state->closePending = 1;
    return FrameEnd::kClosed;
  }
  return PumpFrame(0) ? FrameEnd::kNone : FrameEnd::kPumpFailed;
}

int ScreenEffect::FadeIn(_INPUTSTATE& input, int32_t step, int32_t forced) {
  // A step below 1 would never arrive: it covers at once.
  step = std::max(step, 1);
  layer_.SetAlpha(0);
  Show(1);
  FrameEnd end = FrameEnd::kNone;
  // The bound of 255 + step guarantees a last frame at full cover: step 100 gives 0, 100, 200 and
  // 300, the last clamped to 255.
  for (int32_t alpha = 0; alpha < 255 + step && end == FrameEnd::kNone; alpha += step) {
    layer_.SetAlpha(std::min(alpha, 255));
    end = TransitionFrame(input, forced);
  }
  layer_.SetAlpha(255);
  // An interrupted or closed fade also returns 1, so a caller learns of a close request from
  // closePending, not from this result.
  return end == FrameEnd::kPumpFailed ? 0 : 1;
}

int ScreenEffect::FadeOut(_INPUTSTATE& input, int32_t step, int32_t forced) {
  step = std::max(step, 1);
  layer_.SetAlpha(255);
  Show(1);
  FrameEnd end = FrameEnd::kNone;
  // Mirrors FadeIn: step 100 gives 255, 155, 55 and -45, the last clamped to 0.
  for (int32_t alpha = 255; alpha > -step && end == FrameEnd::kNone; alpha -= step) {
    layer_.SetAlpha(std::max(alpha, 0));
    end = TransitionFrame(input, forced);
  }
  layer_.SetAlpha(0);
  Show(0);
  Fill(uint32_t(Records().message->effectColour));
  return end == FrameEnd::kPumpFailed ? 0 : 1;
}

void ScreenEffect::Control(uint32_t mode) {
  if (call_) Framework().extend->Control(call_, int(mode));
}

// IsRunning answers 0 while the transition is still under way.
bool ScreenEffect::Running() { return call_ && Framework().extend->IsRunning(call_, nullptr) == 0; }

void ScreenEffect::Direction(int32_t appear) {
  if (call_) Framework().extend->Call(call_, kMaskCommandDirection, appear);
}

void ScreenEffect::Speed(int32_t speed) {
  if (call_) Framework().extend->Call(call_, kMaskCommandSpeed, speed);
}

int ScreenEffect::RunMaskTransition(_INPUTSTATE& input, int32_t speed, int32_t forced) {
  layer_.SetAlpha(255);
  Show(1);
  Direction(0);
  Speed(speed);
  if (forced || !Skipping(input)) Control(kTransitionStart);
  FrameEnd end = FrameEnd::kNone;
  while (end == FrameEnd::kNone && Running()) {
    end = TransitionFrame(input, forced);
    // A skip needs no finish here, because the reset after the loop starts and finishes the object
    // anyway.
    if (end == FrameEnd::kInterrupted || end == FrameEnd::kClosed) Control(kTransitionFinish);
  }
  // Wiped away: hidden, and the mask reset to show the layer whole next time.
  Show(0);
  Fill(uint32_t(Records().message->effectColour));
  Direction(1);
  Control(kTransitionStart);
  Control(kTransitionFinish);
  return end == FrameEnd::kPumpFailed ? 0 : 1;
}

// Unlike the forward wipe, this leaves the layer shown and its content in place, since it now
// covers the screen.
int ScreenEffect::RunMaskTransitionReverse(_INPUTSTATE& input, int32_t speed, int32_t forced) {
  Direction(1);
  Speed(speed);
  layer_.SetAlpha(255);
  Show(1);
  const bool skipping = !forced && Skipping(input);
  if (!skipping) Control(kTransitionStart);
  FrameEnd end = skipping ? FrameEnd::kSkipping : FrameEnd::kNone;
  while (end == FrameEnd::kNone && Running()) {
    end = TransitionFrame(input, forced);
    if (end == FrameEnd::kInterrupted || end == FrameEnd::kClosed) Control(kTransitionFinish);
  }
  // A skip jumps the mask to its end state, so the layer covers the screen whole; an interrupt or
  // close was already finished inside the loop.
  if (end == FrameEnd::kSkipping) {
    Direction(1);
    Control(kTransitionStart);
    Control(kTransitionFinish);
  }
  return end == FrameEnd::kPumpFailed ? 0 : 1;
}

// Does not update effectColour: a caller filling with a new colour must record it, as Cover does,
// or a later Cover may skip its fill.
void ScreenEffect::Fill(uint32_t colour) { layer_.GetSurface().Fill(colour); }

void ScreenEffect::SetAlpha(int32_t alpha) { layer_.SetAlpha(alpha); }
