#pragma once
// The master volume control of the speakers: the destination line of
// component type SPEAKERS on mixer device 0. A short-lived object: the sound
// device opens one to remember the speaker volume and again to restore it.
#include <cstdint>

#include "driver/sound/mixer_api.h"

class _IMixer {
 public:
  explicit _IMixer(const MixerApi& api);
  ~_IMixer();
  _IMixer(const _IMixer&) = delete;
  _IMixer& operator=(const _IMixer&) = delete;

  // The control's value (one channel); 0xFFFF (full) when the mixer is not
  // open or any query failed, so a broken mixer never silences the program.
  uint32_t GetVolume();
  // The control's value in *out; false when the mixer is not open or a query
  // failed.
  bool ReadVolume(uint32_t* out);
  // The MMRESULT of the set; 0 and nothing done without a usable control.
  uint32_t SetVolume(uint32_t value);
  // The control's bounds; 0 and 0xFFFF without a usable control.
  uint32_t GetMinimum() const { return control_.Bounds.dwMinimum; }
  uint32_t GetMaximum() const { return control_.Bounds.dwMaximum; }

 private:
  const MixerApi& api_;
  HMIXER mixer_ = nullptr;
  MIXERCONTROLA control_;
  bool hasControl_ = false;  // the line and its volume control were found
};
