/*
 * Reduces a stretch of a sample ring to one loudness figure: MeasureLevel walks the frames, takes
 * each one's distance from silence through Sample, and puts the mean on a logarithmic scale.
 */
#include "devices/audio/level_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A sample read byte by byte, so that one that straddles the ring's end wraps.
int Sample(const uint8_t* ring, uint32_t size, uint32_t offset, uint32_t bits) {
  const uint8_t low = ring[offset % size];
  // 8-bit samples are unsigned with silence at 128, so 0 gives 128 and 255 gives 127.
  if (bits == 8) return std::abs(int(low) - 128);
  const uint8_t high = ring[(offset + 1) % size];
  return std::abs(int(int16_t(uint16_t(low | high << 8))));
}

}  // namespace

uint32_t MeterFrames(uint32_t sampleRate) { return sampleRate == 22050 ? 2048 : 4096; }

int MeasureLevel(const uint8_t* ring, uint32_t size, uint32_t start, uint32_t frames, uint32_t bits,
                 uint32_t channels) {
  if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || size == 0 || frames == 0) return 0;
  const uint32_t sampleBytes = bits / 8;
  const uint32_t frameBytes = sampleBytes * channels;
  const float step = 1.0f / float(frames);
  // Starting at 1 keeps the logarithm defined for silence: a 16-bit ring of zeros ends with
  // log10(1) and reads 0.
  float sum = 1.0f;
  uint32_t offset = start % size;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    int magnitude = Sample(ring, size, offset, bits);
    if (channels == 2) magnitude = std::max(magnitude, Sample(ring, size, offset + sampleBytes, bits));
    sum = sum + float(magnitude) * step;
    offset = (offset + frameBytes) % size;
  }
  const float scaled = bits == 8 ? sum * 256.0f : sum;
  return int(20.0f * std::log10(scaled) * 100.0f);
}
