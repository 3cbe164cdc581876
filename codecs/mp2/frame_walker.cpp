#include "codecs/mp2/frame_walker.h"

namespace mp2 {

void FrameWalker::Restart(uint32_t firstFrame) {
  position_ = firstFrame;
  decoder_.Reset();
}

bool FrameWalker::DecodeNext(int16_t* pcm) {
  const uint32_t size = input_.Size();
  // The sync word at a byte boundary; a sync whose header cannot be decoded
  // is taken as other data and passed.
  while (uint64_t(position_) + 4 <= size) {
    const uint8_t* bytes = input_.At(position_, 4);
    if (bytes[0] == 0xFF && (bytes[1] & 0xF0) == 0xF0 && FrameHeader::FromBytes(bytes).IsDecodable()) {
      position_ += decoder_.DecodeFrame(input_.At(position_, kFrameReach), channels_, pcm);
      return true;
    }
    ++position_;
  }
  return false;
}

}  // namespace mp2
