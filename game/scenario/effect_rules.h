#pragma once
// Rules of the screen effects that need no video device: the effect and temp
// layers' orders, the quake's motion and the flash's timing.
#include <cstdint>

inline constexpr int32_t kEffectOrderNormal = 1110001;   // above the windows
inline constexpr int32_t kEffectOrderRaised = 10001;     // below the windows
inline constexpr int32_t kEffectOrderCaptured = 40001;   // over captured layers

// Value 0 the normal order; otherwise raised, for a captured picture
// (a = -1) above the background and characters.
int32_t EffectLayerOrder(int32_t a, int32_t value);

inline constexpr int32_t kTempLayerOrders = 6;
bool IsTempLayerIndex(int32_t index);
// The order of index 0..5.
int32_t TempLayerOrder(int32_t index);

// The quake's position at each frame. Kinds 1, 2, 5, 6 swing by 32 px in
// 100 ms periods, calming by 8 px a period from the count-th on, and end
// after count + 2 periods; kinds 3 and 4 walk eight places 20 px around the
// centre, one every 16 ms (3 clockwise from the top right, 4 back from the
// top), and end after count turns.
class QuakeMotion {
 public:
  static bool ValidKind(int32_t kind) { return kind >= 1 && kind <= 6; }

  QuakeMotion(int32_t kind, int32_t count, uint32_t now);

  // The position at `now`; false once the quake has ended.
  bool Step(uint32_t now, int32_t* x, int32_t* y);

 private:
  bool Circles() const { return kind_ == 3 || kind_ == 4; }

  int32_t kind_;
  int32_t count_;
  int32_t counter_ = 0;
  int32_t calm_ = 0;   // kinds 1, 2, 5, 6: the swing's shrink
  int32_t phase_;      // kinds 3, 4: the place 0..7
  int32_t stepped_ = 0;
  uint32_t last_;
};

// A flash: lit for the first half of each period (166 of 333 ms slow, 66 of
// 133 fast), counted when it goes dark.
class FlashTimer {
 public:
  FlashTimer(int32_t slow, uint32_t now);
  // The brightness for this frame, then the timer advanced to `now`.
  int32_t Brightness() const { return lit_ ? 170 : 100; }
  void Step(uint32_t now);
  int32_t Flashes() const { return flashes_; }

 private:
  uint32_t period_;
  uint32_t litFor_;
  uint32_t start_;
  bool lit_ = false;
  int32_t flashes_ = 0;
};

// 0xRRGGBB as the video device takes it (0x00BBGGRR).
uint32_t DeviceColour(uint32_t rgb);
