#pragma once
// The MPEG audio decoder filter's framing: packet payloads of a Layer II
// stream joined, cut into frames at their headers (resynchronising past bytes
// that are no decodable header) and decoded to 16-bit PCM.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/mp2/layer2_decoder.h"

namespace mpeg {

class Layer2Payload {
 public:
  explicit Layer2Payload(int channels) : channels_(channels) {}

  void Append(const uint8_t* data, size_t size);
  // Decodes the next whole frame into kSamplesPerFrame samples per channel;
  // false when no whole frame is buffered yet.
  bool NextFrame(int16_t* pcm);
  // A new start (after a seek): the buffered bytes and the synthesis
  // history go.
  void Reset();

  size_t Buffered() const { return pending_.size() - at_; }

 private:
  int channels_;
  mp2::Layer2Decoder decoder_;
  std::vector<uint8_t> pending_;
  size_t at_ = 0;                // first byte not yet framed
  std::vector<uint8_t> frame_ = std::vector<uint8_t>(mp2::kFrameReach);
};

}  // namespace mpeg
