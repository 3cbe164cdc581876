#include "driver/media/layer2_payload.h"

#include <algorithm>

#include "codecs/mp2/frame_header.h"

namespace mpeg {

void Layer2Payload::Append(const uint8_t* data, size_t size) {
  // Drops what was framed before, so the buffer holds at most one frame and
  // the last payload.
  pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(at_));
  at_ = 0;
  pending_.insert(pending_.end(), data, data + size);
}

bool Layer2Payload::NextFrame(int16_t* pcm) {
  while (at_ + 4 <= pending_.size()) {
    const mp2::FrameHeader header = mp2::FrameHeader::FromBytes(&pending_[at_]);
    if (!header.IsDecodable()) {
      ++at_;
      continue;
    }
    const size_t bytes = header.FrameBytes();
    if (at_ + bytes > pending_.size()) return false;
    // The decoder may read up to kFrameReach bytes from the header on: it
    // reads a zero-padded copy of the frame.
    std::fill(frame_.begin(), frame_.end(), uint8_t(0));
    std::copy(pending_.begin() + ptrdiff_t(at_), pending_.begin() + ptrdiff_t(at_ + bytes),
              frame_.begin());
    decoder_.DecodeFrame(frame_.data(), channels_, pcm);
    at_ += bytes;
    return true;
  }
  return false;
}

void Layer2Payload::Reset() {
  pending_.clear();
  at_ = 0;
  decoder_.Reset();
}

}  // namespace mpeg
