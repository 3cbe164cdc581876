#pragma once
// The walk over a whole Layer II file that describes it before decoding.
#include <cstdint>

#include "codecs/mp2/byte_source.h"

namespace mp2 {

struct StreamInfo {
  float msPerFrame = 0;
  uint32_t sampleRate = 0;
  int channels = 0;
  uint32_t bytesPerFrame = 0;  // 16-bit PCM of one frame
  uint32_t firstFrame = 0;     // offset of the first header
  uint32_t frameCount = 0;
  uint32_t minBitRate = 0;     // kbit/s x 1024
  uint32_t maxBitRate = 0;
};

// Follows the frames from offset 0 by their lengths. Fails when the stream
// holds no frame, or a header that is not Layer II or has no frame length
// (free format, bit-rate index 15, the reserved sampling frequency).
bool ScanStream(PieceBuffer& input, StreamInfo* info);

}  // namespace mp2
