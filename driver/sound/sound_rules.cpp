/*
 * Stateless conversions from percentages and stream formats to the units DirectSound takes,
 * truncating fractions and widening the percentage products to 64 bits so that they cannot
 * overflow.
 */
#include "driver/sound/sound_rules.h"

#include <algorithm>
#include <cmath>

int32_t DecibelFromVolume(int32_t volume) {
  volume = std::clamp(volume, 0, 100);
  // log10(0) has no finite value, so zero must leave before the formula.
  if (volume == 0) return kSilentVolume;
  // log10(v) - 2 rather than log10(v / 100): 10 and 1 stay exact (-2000,
  // -4000), where 0.1 and 0.01 would land a hair above them and truncate up.
  return int32_t(2000.0 * (std::log10(double(volume)) - 2.0));
}

int32_t BufferPanFromPan(int32_t pan) {
  if (pan < -100) return kPanLeft;
  if (pan > 100) return kPanRight;
  return pan * 100;
}

int32_t SpeakerPercent(uint32_t speakerVolume, uint32_t maximum) {
  if (maximum == 0) return 100;
  // 32768 of 65535 gives 3276800 / 65535, truncated to 50.
  return int32_t(uint64_t(speakerVolume) * 100 / maximum);
}

int32_t ScaleBySpeakerPercent(int32_t volume, int32_t speakerPercent) {
  return int32_t(int64_t(volume) * speakerPercent / 100);
}

uint32_t FrequencyForSpeed(uint32_t sampleRate, uint32_t percent) {
  percent = std::clamp(percent, 50u, 200u);
  return uint32_t(uint64_t(sampleRate) * percent / 100);
}

// 16-bit PCM is signed around 0, 8-bit PCM unsigned around 128.
uint8_t SilenceByte(uint32_t bitsPerSample) { return bitsPerSample == 16 ? 0 : 128; }

PcmLayout PcmLayoutFor(uint32_t sampleRate, uint32_t bitsPerSample, uint32_t channels) {
  // 16-bit stereo gives 2 * 2 = 4 bytes a frame; at 44100 Hz that is 176400 bytes a second.
  const uint16_t blockAlign = uint16_t(uint16_t(bitsPerSample / 8) * uint16_t(channels));
  return {blockAlign, uint32_t(blockAlign) * sampleRate};
}
