#pragma once
// Decodes a Layer II stream frame after frame from its first frame on.
#include <cstdint>

#include "codecs/mp2/byte_source.h"
#include "codecs/mp2/layer2_decoder.h"

namespace mp2 {

class FrameWalker {
 public:
  // outputChannels: the stream's channel count, which every frame is given.
  FrameWalker(PieceBuffer& input, int outputChannels) : input_(input), channels_(outputChannels) {}

  // Back to the first frame, with a clear synthesis history.
  void Restart(uint32_t firstFrame);

  // Finds the next frame from the byte after the last one's fields and
  // decodes it into 1152 samples per channel; false at the end of the input.
  bool DecodeNext(int16_t* pcm);

 private:
  PieceBuffer& input_;
  int channels_;
  uint32_t position_ = 0;
  Layer2Decoder decoder_;
};

}  // namespace mp2
