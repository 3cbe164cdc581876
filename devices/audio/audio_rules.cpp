/*
 * Holds the stateless arithmetic behind the device's calls: limits for control values, the split
 * of a command word, and stream length and byte rate from a format.
 */
#include "devices/audio/audio_rules.h"

#include <algorithm>
#include <cstring>

int ClampVolume(int volume) { return std::clamp(volume, 0, 100); }
int ClampPan(int pan) { return std::clamp(pan, -100, 100); }
int ClampSpeed(int percent) { return std::clamp(percent, 50, 200); }

DecodedCommand DecodeCommand(uint32_t command) {
  switch (command & kAudioCommandMask) {
    case kAudioStop:
      return {CommandAction::Stop, 0};
    case kAudioPlay:
      return {CommandAction::Play, command >> 31};
    case kAudioPause:
      return {CommandAction::Pause, 0};
    default:
      return {CommandAction::Refused, 0};
  }
}

uint32_t TruncateToUnsigned(double value) {
  // The negated test also catches NaN, which fails every comparison. Both limits come before the
  // cast because converting a value out of range is undefined.
  if (!(value >= 0.0)) return 0;
  if (value >= 4294967295.0) return 0xFFFFFFFFu;
  return uint32_t(value);
}

uint32_t StreamLengthMs(const AudioFormat& format) {
  // 1000 blocks of 24 ms give 24000.
  const float length = format.msPerBlock * float(format.blockCount);
  return TruncateToUnsigned(length);
}

float BytesPerMillisecond(const AudioFormat& format) {
  // 16-bit stereo at 44100 gives 2 * 2 * 44100 = 176400, so 176.4 bytes per millisecond.
  const uint32_t bytesPerSecond =
      uint32_t(format.bitsPerSample >> 3) * uint32_t(format.channels) * format.sampleRate;
  return float(bytesPerSecond / 1000.0);
}

bool LayerNameFits(const char* name) { return std::strlen(name) < kAudioLayerNameSize; }
