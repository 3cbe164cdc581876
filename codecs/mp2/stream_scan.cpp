/*
 * Hops from header to header by frame length, without decoding, to count the frames and find the
 * bit-rate range; the first frame alone sets the format.
 */
#include "codecs/mp2/stream_scan.h"

#include <algorithm>

#include "codecs/mp2/frame_header.h"

namespace mp2 {

namespace {

// The length is 1152 samples over the rate: 1152 / 48000 is 24 ms, and 32000 gives the default of
// 36.
float MsPerFrame(uint32_t sampleRate) {
  switch (sampleRate) {
    case 44100: return 26.122f;
    case 48000: return 24.0f;
    default: return 36.0f;
  }
}

}  // namespace

bool ScanStream(PieceBuffer& input, StreamInfo* info) {
  *info = {};
  const uint32_t size = input.Size();
  uint32_t offset = 0;
  while (uint64_t(offset) + 4 <= size) {
    const FrameHeader header = FrameHeader::FromBytes(input.At(offset, 4));
    if (!header.HasSync()) {
      offset += 2;
      continue;
    }
    if (!header.IsDecodable()) return false;
    const uint32_t bitRate = header.BitRateKbps() * 1024;
    if (info->frameCount == 0) {
      info->msPerFrame = MsPerFrame(header.SampleRate());
      info->sampleRate = header.SampleRate();
      info->channels = header.Channels();
      info->bytesPerFrame = header.Channels() == 1 ? 2304 : 4608;
      info->firstFrame = offset;
      info->minBitRate = info->maxBitRate = bitRate;
    }
    ++info->frameCount;
    info->minBitRate = std::min(info->minBitRate, bitRate);
    info->maxBitRate = std::max(info->maxBitRate, bitRate);
    const uint32_t length = header.FrameBytes();
    // A last frame that is cut short has been counted already. Comparing with the bytes left also
    // keeps the offset from wrapping.
    if (length >= size - offset) break;
    offset += length;
  }
  return info->frameCount != 0;
}

}  // namespace mp2
