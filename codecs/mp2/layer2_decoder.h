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
    // The last 16 transformed vectors, a ring from `newest` on.
    float vectors[16][64];
    int newest;
  };

  static constexpr int kSlots = 36;  // subband samples per frame

  // A frame's subband samples ([subband][time slot]) in, 1152 output samples
  // on the 16-bit scale out.
  void Synthesise(Synthesis& state, const float (*subbands)[kSlots], float* out);

  Synthesis synthesis_[2];
};

}  // namespace mp2
