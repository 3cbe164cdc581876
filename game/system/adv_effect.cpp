/*
 * Drives a mask transition on a hidden 800 by 600 layer and copies layers strip by strip. The mask
 * operations go through Bind first, which creates the transition object when there is none and
 * moves it if the layer's number has changed. Capture and CrossDraw work without that object. The
 * plugins answer 0 for success, which is turned into 1 here.
 */
#include "game/system/adv_effect.h"

#include <optional>

#include "game/system/cross_draw_steps.h"
#include "game/system/exception_class.h"
#include "game/system/framework_host.h"
#include "game/system/input_state.h"
#include "plugin/extend.h"

namespace {

constexpr int32_t kEffectWidth = 800;
constexpr int32_t kEffectHeight = 600;
constexpr int32_t kDefaultSpeed = 24;

// Destroying the newest effect sets this to null; it does not go back to an older effect that
// still lives.
_ADV_EFFECT* current = nullptr;

uint32_t LayerNumber(_FILELAYER& layer) {
  LayerInfo info{};
  return layer.GetInfo(&info) ? uint32_t(info.number) : 0;
}

bool Pump() { return Framework().videoLayer->Update(0) == 0; }

}  // namespace

_ADV_EFFECT* CurrentAdvEffect() { return current; }

_ADV_EFFECT::_ADV_EFFECT(int32_t order, const char* name) : layer_(kEffectWidth, kEffectHeight, order, name) {
  layer_.Show(0);
  // A failure here is not final, since each mask operation calls Bind again.
  Bind();
  current = this;
}

_ADV_EFFECT::~_ADV_EFFECT() {
  // Runs before the layer member is destroyed, so the transition object goes first.
  Release();
  if (current == this) current = nullptr;
}

int _ADV_EFFECT::Bind() {
  _IExtend* extend = Framework().extend;
  if (!extend) return 0;
  const uint32_t number = LayerNumber(layer_);
  if (!call_) {
    if (extend->Create(&call_, kMaskExtendKey) != 0 || !call_) {
      call_ = nullptr;
      return 0;
    }
    Framework().videoRenderer->AttachExtend(number, static_cast<_IExtendCall*>(call_), kExtendAttach);
    attachedNumber_ = number;
    // Set only on creation, so a speed chosen later survives a change of layer number; after
    // Release a new object starts at 24 again.
    extend->Call(call_, kMaskCommandSpeed, kDefaultSpeed);
  }
  // Right after creation both numbers are equal and this is skipped. Otherwise the old number is
  // detached before the new one is attached.
  if (number != attachedNumber_) {
    _IExtendCall* call = static_cast<_IExtendCall*>(call_);
    Framework().videoRenderer->AttachExtend(attachedNumber_, call, kExtendDetach);
    Framework().videoRenderer->AttachExtend(number, call, kExtendAttach);
    attachedNumber_ = number;
  }
  return 1;
}

int _ADV_EFFECT::LoadMask(const char* name) {
  if (!Bind()) return 0;
  return Framework().extend->Call(call_, kMaskCommandLoad, name) == 0 ? 1 : 0;
}

int _ADV_EFFECT::SetSpeed(int32_t value) {
  if (!Bind()) return 0;
  return Framework().extend->Call(call_, kMaskCommandSpeed, value) == 0 ? 1 : 0;
}

int _ADV_EFFECT::Capture() {
  return Framework().videoCapture->Capture(layer_.GetSurface().GetHandle(), 0) == 0 ? 1 : 0;
}

int _ADV_EFFECT::Run(_INPUTSTATE* input, int32_t direction) {
  if (!Bind()) return 0;
  _IExtend& extend = *Framework().extend;
  extend.Call(call_, kMaskCommandDirection, direction);
  extend.Control(call_, int(kTransitionStart));
  std::optional<_INPUTSTATE> own;
  // The local state lives outside the loop, so releases are tracked from one poll to the next.
  if (!input) input = &own.emplace();
  for (;;) {
    input->Poll();
    if (input->WasReleased(kInputRightButton) || input->WasReleased(kInputEsc)) {
      extend.Control(call_, int(kTransitionFinish));
      break;
    }
    // Leaves at once on a failed pump, without hiding the layer or resetting the mask.
    if (!Pump()) return 0;
    if (extend.IsRunning(call_, nullptr) != 0) break;  // 0 while it runs
  }
  // Hidden first, so that the reset below is not seen. Starting and at once finishing a run in
  // direction 1 leaves the mask fully shown for the next use.
  layer_.Show(0);
  extend.Call(call_, kMaskCommandDirection, 1);
  extend.Control(call_, int(kTransitionStart));
  return extend.Control(call_, int(kTransitionFinish)) == 0 ? 1 : 0;
}

int _ADV_EFFECT::Release() {
  if (call_) Framework().extend->Release(call_);
  call_ = nullptr;
  return 1;
}

int _ADV_EFFECT::CrossDraw(_FILELAYER* destination, int32_t x, int32_t y, int32_t width, int32_t height,
                           _FILELAYER* source, int32_t sx, int32_t sy, uint32_t pauseMs, int32_t stepsPerFrame) {
  if (width % 2 != 0 || height % 2 != 0) {
    throw ExceptionClass("_ADV_EFFECT::CrossDraw -> ＸサイズとＹサイズは、共に２で割り切れるサイズにして下さい。",
                         ".\\source\\system\\Adv_Effect", 204);
  }
  if (!destination || !source) return 0;
  const int32_t perFrame = CrossDrawStepsPerFrame(width, height, stepsPerFrame);
  const int32_t steps = CrossDrawStepCount(width, height);
  _FILESURFACE& to = destination->GetSurface();
  _FILESURFACE& from = source->GetSurface();
  for (int32_t step = 0; step < steps;) {
    // The second condition cuts the last frame short: 300 steps at 16 a frame make 18 full frames
    // and one of 12.
    for (int32_t i = 0; i < perFrame && step < steps; ++i, ++step) {
      for (const PixelRect& strip : CrossDrawStrips(width, height, step)) {
        to.Blit(x + strip.x, y + strip.y, strip.width, strip.height, &from, sx + strip.x, sy + strip.y);
      }
      // The pause follows each step, not each frame: 4 steps with 5 ms hold a frame back by 20 ms.
      if (pauseMs) Framework().timer->Sleep(pauseMs);
    }
    // The strips copied so far stay in the destination.
    if (!Pump()) return 0;
  }
  return 1;
}
