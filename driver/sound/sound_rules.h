#pragma once
// The sound device's arithmetic: volumes in hundredths of a decibel, pans,
// the speaker percent and the PCM layout of a stream.
#include <cstdint>

inline constexpr int32_t kSilentVolume = -10000;  // DSBVOLUME_MIN
inline constexpr int32_t kPanLeft = -10000;
inline constexpr int32_t kPanRight = 10000;

// Volume 0..100 (clamped) to a buffer volume: 0 is silent, else
// 2000 × log10(volume / 100) truncated (50 gives -602).
int32_t DecibelFromVolume(int32_t volume);

// Pan -100..100 to a buffer pan in hundredths; beyond the range, full left or
// full right.
int32_t BufferPanFromPan(int32_t pan);

// The speaker volume as a percent of the mixer's maximum, by integer division.
// A maximum of 0 reads as full (100).
int32_t SpeakerPercent(uint32_t speakerVolume, uint32_t maximum);

// The master volume 0..100 scaled by the speaker percent, before the decibel
// rule.
int32_t ScaleBySpeakerPercent(int32_t volume, int32_t speakerPercent);

// Playback frequency for a speed in percent, clamped to 50..200.
uint32_t FrequencyForSpeed(uint32_t sampleRate, uint32_t percent);

// The byte a locked half is cleared with: 0 for 16-bit samples, else 128.
uint8_t SilenceByte(uint32_t bitsPerSample);

struct PcmLayout {
  uint16_t blockAlign;     // bytes per frame
  uint32_t bytesPerSecond;
};
// Block align is computed in 16 bits, as the wave format holds it.
PcmLayout PcmLayoutFor(uint32_t sampleRate, uint32_t bitsPerSample, uint32_t channels);
