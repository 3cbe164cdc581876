#pragma once
// Decoding of one Layer II frame into 16-bit PCM: bit allocation, scale
// factors, requantisation and the polyphase synthesis filterbank.
#include <cstdint>

#include "codecs/mp2/frame_header.h"

namespace mp2 {

inline constexpr int kSamplesPerFrame = 1152;
// Bytes a frame's fields can reach from its header, whatever the bit rate.
inline constexpr uint32_t kFrameReach = 4608;

class Layer2Decoder {
 public:
  Layer2Decoder();

  // Clears the synthesis history (a new start of the stream).
  void Reset();

  // Decodes the frame whose decodable header starts data; kFrameReach bytes
  // from data must be readable. Writes 1152 samples per output channel,
  // interleaved; a stereo frame in a mono stream gives its left channel, a
  // mono frame in a stereo stream both. Answers the bytes the frame's fields
  // took, rounded up.
  uint32_t DecodeFrame(const uint8_t* data, int outputChannels, int16_t* pcm);

 private:
  struct Synthesis {
    // The last 16 transformed vectors, each stored twice so that the window
    // reads 16 of them in a row from `newest`.
    alignas(32) float vectors[32][64];
    int newest;
  };

  // 32 subband samples in, 32 PCM samples out (every step-th of pcm).
  void Synthesise(Synthesis& state, const float* subbands, int16_t* pcm, int step);

  Synthesis synthesis_[2];
};

}  // namespace mp2
