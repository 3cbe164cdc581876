/*
 * Computes layer orders, quake offsets, flash timing and device colours from numbers alone, with
 * the clock passed in by the caller. QuakeMotion and FlashTimer keep the time of their last change
 * and are stepped once a frame. Elapsed time is an unsigned difference, so it stays right when the
 * 32-bit clock wraps.
 */
#include "game/scenario/effect_rules.h"

namespace {

constexpr uint32_t kSwingPeriodMs = 100;
constexpr uint32_t kSwingHalfMs = 50;
constexpr int32_t kSwing = 32;
constexpr int32_t kCalmStep = 8;
constexpr uint32_t kPlaceMs = 16;
constexpr int32_t kPlaces = 8;
constexpr int32_t kPlace[kPlaces][2] = {{20, -20}, {20, 0},   {20, 20},  {0, 20},
                                        {-20, 20}, {-20, 0}, {-20, -20}, {0, -20}};

}  // namespace

int32_t EffectLayerOrder(int32_t a, int32_t value) {
  if (value == 0) return kEffectOrderNormal;
  return a == -1 ? kEffectOrderCaptured : kEffectOrderRaised;
}

bool IsTempLayerIndex(int32_t index) { return index >= 0 && index < kTempLayerOrders; }

int32_t TempLayerOrder(int32_t index) {
  static const int32_t kOrders[kTempLayerOrders] = {10003, 200001, 901, 600001, 500001, 3000001};
  return IsTempLayerIndex(index) ? kOrders[index] : kOrders[0];
}

// Kind 4 starts at place 7, the top, and walks the table backwards.
QuakeMotion::QuakeMotion(int32_t kind, int32_t count, uint32_t now)
    : kind_(kind), count_(count), phase_(kind == 4 ? kPlaces - 1 : 0), last_(now) {}

bool QuakeMotion::Step(uint32_t now, int32_t* x, int32_t* y) {
  if (!ValidKind(kind_) || count_ < 1) return false;
  if (Circles()) {
    if (now - last_ >= kPlaceMs) {
      last_ = now;
      phase_ = kind_ == 3 ? (phase_ + 1) % kPlaces : (phase_ + kPlaces - 1) % kPlaces;
      // Eight steps make one turn, which is what count measures for these kinds.
      if (++stepped_ % kPlaces == 0) ++counter_;
    }
    if (counter_ >= count_) return false;
    *x = kPlace[phase_][0];
    *y = kPlace[phase_][1];
    return true;
  }
  if (now - last_ >= kSwingPeriodMs) {
    last_ = now;
    // With a count of 1 the swing is 32 px, then 24, then 16, and the third period's end stops it.
    if (++counter_ >= count_) calm_ += kCalmStep;
  }
  if (counter_ >= count_ + 2) return false;
  const int32_t offset = now - last_ < kSwingHalfMs ? calm_ - kSwing : kSwing - calm_;
  switch (kind_) {
    case 1: *x = 0, *y = offset; break;
    case 2: *x = -offset, *y = 0; break;
    case 5: *x = -offset, *y = offset; break;
    default: *x = offset, *y = offset; break;
  }
  return true;
}

FlashTimer::FlashTimer(int32_t slow, uint32_t now)
    : period_(slow ? 333 : 133), litFor_(slow ? 166 : 66), start_(now) {}

void FlashTimer::Step(uint32_t now) {
  const uint32_t d = now - start_;
  if (d < litFor_) {
    lit_ = true;
    return;
  }
  // Clearing lit_ straight after makes one lit stretch count once.
  if (lit_) ++flashes_;
  lit_ = false;
  if (d > period_) start_ = now;
}

uint32_t DeviceColour(uint32_t rgb) {
  // Swaps the outer bytes and drops the top one: 0xFF8000 becomes 0x0080FF.
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}
